#pragma once

#include "platform/Workspace.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tovella {

class TextOutput;

// Takes a panel's result back to the application it came from, through the
// text output: Copy, Replace over the selection, Insert below it, and the
// context panel's Replace in the window it was opened over. Without a text
// output those steps are skipped. Its delays are the controller's.
class PanelOutput : public QObject
{
    Q_OBJECT
public:
    explicit PanelOutput(TextOutput *output, QObject *parent = nullptr);

    void setOutput(TextOutput *output) { m_output = output; }

    void copy(const QString &text);
    // The source application kept the focus, and its selection is still there.
    void replaceSelection(const QString &text);
    void insertBelowSelection(const QString &text);
    // Brings app back to the front and pastes text there; nothing is pasted
    // when it is gone.
    void replaceInApplication(const QString &text, const std::optional<FrontmostApplication> &app);

private:
    TextOutput *m_output;
};

} // namespace tovella
