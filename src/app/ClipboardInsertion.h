#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace tovella {

class TextOutput;

// Puts a voice transcript into the frontmost application: through the
// accessibility interface when the focused element takes it, else pasted,
// with the user's clipboard put back half a second later.
class ClipboardInsertion : public QObject
{
    Q_OBJECT
public:
    static constexpr int transcriptRestoreDelayMs = 500;

    // insertViaAccessibility: writes text into the focused element, answering
    // whether it went in.
    ClipboardInsertion(TextOutput *output, std::function<bool(const QString &)> insertViaAccessibility,
        QObject *parent = nullptr);

    void insertTranscript(const QString &text);

private:
    TextOutput *m_output;
    std::function<bool(const QString &)> m_insertViaAccessibility;
};

} // namespace tovella
