#pragma once

#include "platform/Pasteboard.h"

#include <QObject>

#include <functional>
#include <optional>

namespace tovella {

class Clock;
class KeySynthesizer;

// Puts text into the frontmost application through the clipboard and a
// synthetic paste shortcut (Control+V, or Control+Shift+V in a terminal), and
// voice transcripts through the accessibility interface first.
class ClipboardInsertion : public QObject
{
    Q_OBJECT
public:
    static constexpr int pasteDelayMs = 50;
    static constexpr int transcriptRestoreDelayMs = 500;

    // insertViaAccessibility: writes text into the focused element, answering
    // whether it went in.
    ClipboardInsertion(Pasteboard *pasteboard, KeySynthesizer *keys, Clock *clock,
        std::function<bool(const QString &)> insertViaAccessibility, QObject *parent = nullptr);

    // The quick rewrite's paste: the text goes onto the clipboard, and the
    // paste shortcut follows 50 ms later. The text stays on the clipboard.
    void pasteText(const QString &text);
    void postPasteKeystroke();
    // A voice transcript: into the focused element when it accepts it, else
    // pasted, with the clipboard put back 0.5 s later.
    void insertTranscript(const QString &text);

private:
    Pasteboard *m_pasteboard;
    KeySynthesizer *m_keys;
    Clock *m_clock;
    std::function<bool(const QString &)> m_insertViaAccessibility;
    // The user's clipboard while a transcript paste waits to put it back; a
    // second transcript in that time keeps this first snapshot.
    std::optional<Pasteboard::Snapshot> m_pendingRestore;
    int m_pendingRestores = 0;
};

} // namespace tovella
