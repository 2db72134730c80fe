#include "ClipboardInsertion.h"

#include "model/TextOutput.h"

namespace tovella {

ClipboardInsertion::ClipboardInsertion(
    TextOutput *output, std::function<bool(const QString &)> insertViaAccessibility, QObject *parent)
    : QObject(parent)
    , m_output(output)
    , m_insertViaAccessibility(std::move(insertViaAccessibility))
{ }

void ClipboardInsertion::insertTranscript(const QString &text)
{
    if (text.isEmpty())
        return;
    if (m_insertViaAccessibility && m_insertViaAccessibility(text))
        return;
    // Every format of the user's clipboard comes back, not only plain text,
    // and a second transcript within the half second gives back the first
    // one's saved content rather than the first transcript.
    m_output->pasteTemporarily(text, transcriptRestoreDelayMs);
}

} // namespace tovella
