#include "ClipboardInsertion.h"

#include "platform/Clock.h"
#include "platform/KeySynthesizer.h"

namespace tovella {

ClipboardInsertion::ClipboardInsertion(Pasteboard *pasteboard, KeySynthesizer *keys, Clock *clock,
    std::function<bool(const QString &)> insertViaAccessibility, QObject *parent)
    : QObject(parent)
    , m_pasteboard(pasteboard)
    , m_keys(keys)
    , m_clock(clock)
    , m_insertViaAccessibility(std::move(insertViaAccessibility))
{ }

void ClipboardInsertion::pasteText(const QString &text)
{
    m_pasteboard->clearContents();
    m_pasteboard->setString(text);
    m_clock->singleShot(pasteDelayMs, this, [this] { postPasteKeystroke(); });
}

void ClipboardInsertion::postPasteKeystroke()
{
    m_keys->postShortcut(KeySynthesizer::Shortcut::paste);
}

void ClipboardInsertion::insertTranscript(const QString &text)
{
    if (text.isEmpty())
        return;
    if (m_insertViaAccessibility && m_insertViaAccessibility(text))
        return;
    // Every format is kept, not only plain text, and a restore still pending
    // from an earlier transcript keeps the user's own content.
    if (!m_pendingRestore)
        m_pendingRestore = m_pasteboard->save();
    ++m_pendingRestores;
    m_pasteboard->clearContents();
    m_pasteboard->setString(text);
    postPasteKeystroke();
    m_clock->singleShot(transcriptRestoreDelayMs, this, [this] {
        if (--m_pendingRestores > 0)
            return; // a later transcript's paste still needs its text on the clipboard
        m_pasteboard->restore(*m_pendingRestore);
        m_pendingRestore.reset();
    });
}

} // namespace tovella
