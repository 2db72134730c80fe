#pragma once

#include <QCoreApplication>

#include <qcoro/qcorotask.h>

class QMessageBox;

namespace tovella {

// The one-time offer to download the speech model, as a window-modal alert
// that does not block the caller's event loop.
class ModelDownloadPrompt
{
    Q_DECLARE_TR_FUNCTIONS(tovella::ModelDownloadPrompt)
public:
    // The alert, not yet shown; "Download" is its accept button.
    static QMessageBox *create();
    // Shows the alert and answers true when "Download" was chosen.
    static QCoro::Task<bool> ask();
};

} // namespace tovella
