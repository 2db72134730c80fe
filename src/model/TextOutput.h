#pragma once

#include "platform/KeySynthesizer.h"
#include "platform/Pasteboard.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace tovella {

class Accessibility;
class Clock;
class RunningApplications;
struct FrontmostApplication;

// The one way text goes between Tovella and the application in front: the
// selection comes in by a copy, results go out by a paste, and the user's
// clipboard is put back where a road promises it.
//
// Terminals get no Control chord at all: in xterm both Control+C and
// Control+Shift+C interrupt the running command, and other terminals differ
// on every Control chord. Every X terminal sets the PRIMARY selection when
// text is selected, so the copy reads that and posts nothing; the paste puts
// the text on both CLIPBOARD and PRIMARY and posts Shift+Insert, which pastes
// PRIMARY in xterm and CLIPBOARD in the VTE, Qt and lxterminal families.
//
// Each road keeps its own delays; they come in as values.
class TextOutput : public QObject
{
    Q_OBJECT
public:
    enum class Target { application, terminal };

    // What goes around the paste key: over the selection; after it on a new
    // line (Right, Return, paste); or after it on the same line (Right, paste).
    enum class Placement { replace, insertBelow, append };

    struct CopySteps
    {
        // Press to release of the copy key.
        int keyPauseMs = 0;
        // From the release to reading what was copied.
        int readDelayMs = 0;
    };

    struct PasteKeys
    {
        Placement placement = Placement::replace;
        // Press to release of the paste key, and of Right and Return.
        int pastePauseMs = 0;
        int movePauseMs = 0;
        // From one key's release to the next key's press.
        int gapMs = 0;
    };

    // How a result goes back into the window its text came from.
    struct SourcePaste
    {
        // From the call to bringing the window back.
        int activateDelayMs = 0;
        // From the window being in front to the paste key.
        int pasteDelayMs = 0;
    };
    // When the window has to be brought back, its activation is awaited in
    // these steps before the paste goes to it.
    static constexpr int sourceActivationPauseMs = 50;
    static constexpr int sourceActivationPauses = 20;

    // accessibility and running may be null: the target is then told by
    // whichever of them is there, else an ordinary application.
    TextOutput(Pasteboard *pasteboard, KeySynthesizer *keys, Clock *clock, RunningApplications *running,
        Accessibility *accessibility, QObject *parent = nullptr);

    // Where keys go now: a terminal when the desktop reports the frontmost
    // window as one (by its desktop entry or its window class), or the focused
    // element is a terminal's text.
    Target target() const;
    static Target targetFor(
        const std::optional<FrontmostApplication> &frontmost, Accessibility *accessibility);
    static KeySynthesizer::Chord copyChord();
    static KeySynthesizer::Chord pasteChord(Target target);

    using Copied = std::function<void(const std::optional<QString> &text)>;
    // Takes the selection of the application in front. In an application:
    // saves the clipboard, clears it, posts the copy and reads the clipboard
    // back once the read delay has passed; then gives the saved clipboard
    // back, after then has run. In a terminal: reads PRIMARY after the read
    // delay, posts no key and leaves the clipboard alone. then does not run
    // once context is gone, or when restoreClipboard() came first; the
    // clipboard is given back either way.
    void copySelection(CopySteps steps, QObject *context, Copied then);
    // Puts back at once whatever a running copy or a temporary paste saved;
    // those then give nothing back when they end. For quitting.
    void restoreClipboard();
    bool holdsSavedClipboard() const { return m_holds > 0; }

    // The text on the clipboard, as the user's Copy does.
    void setText(const QString &text);
    // Puts the text on the clipboard now and posts the paste keys after delayMs.
    // The text stays on the clipboard.
    void pasteText(const QString &text, int delayMs, PasteKeys keys);
    void pasteText(const QString &text, int delayMs) { pasteText(text, delayMs, PasteKeys()); }
    // The paste keys alone, from now on, for the application in front by
    // then; in a terminal the text goes onto PRIMARY first.
    void postPasteKeys(const QString &text, PasteKeys keys);
    void postPasteKeys(const QString &text) { postPasteKeys(text, PasteKeys()); }
    // Pastes at once and puts the user's clipboard back restoreAfterMs after
    // the paste key; pastes that overlap give back what the first one saved.
    // When the paste key cannot be posted, the text stays on the clipboard
    // for the user to paste. then learns, once the clipboard is back or the
    // key failed, whether the paste went out; it does not run once context
    // is gone.
    using Pasted = std::function<void(bool pasted)>;
    void pasteTemporarily(
        const QString &text, int restoreAfterMs, QObject *context = nullptr, Pasted then = {});

    // The source-window rule, for every road that pastes a result into the
    // window its text came from: the text goes onto the clipboard at once;
    // when the user has moved to another window meanwhile, source's window is
    // brought back and the paste waits until it is in front. When that window
    // is gone or does not come back, nothing is pasted (a paste would land in
    // whatever window is in front) and the text stays on the clipboard.
    // Without a known source window the paste goes to the window in front.
    // then learns whether the paste went ahead; it does not run once context
    // is gone.
    void pasteIntoSource(const QString &text, const std::optional<FrontmostApplication> &source,
        SourcePaste steps, QObject *context, Pasted then);

    // The source-window rule without the paste, for a road that has more to
    // try once the window is back: then learns whether source's window is in
    // front (at once when it is already, or when no source window is known).
    // It does not run once context is gone.
    using Fronted = std::function<void(bool inFront)>;
    void bringSourceToFront(
        const std::optional<FrontmostApplication> &source, QObject *context, Fronted then);

Q_SIGNALS:
    // A copy or paste keystroke could not be posted.
    void keystrokeFailed();

private:
    struct Step
    {
        KeySynthesizer::Chord chord;
        int pauseMs = 0;
    };
    // Holding the saved clipboard: the first hold saves it, the last release
    // restores it. A release from before restoreClipboard() counts for nothing.
    int hold();
    void release(int generation);
    // Lets go of a hold without giving the clipboard back: what was put
    // there stays.
    void abandon(int generation);
    // done learns whether every key went out.
    using Posted = std::function<void(bool posted)>;
    void postPaste(const QString &text, PasteKeys keys, Posted done);
    void postSteps(QList<Step> steps, int gapMs, bool posted, Posted done);
    bool isInFront(const FrontmostApplication &application) const;
    void bringBackAndPaste(const QString &text, const std::optional<FrontmostApplication> &source,
        int pasteDelayMs, const Pasted &done);
    void awaitInFront(const FrontmostApplication &source, int pauses, const Fronted &done);

    Pasteboard *m_pasteboard;
    KeySynthesizer *m_keys;
    Clock *m_clock;
    RunningApplications *m_running;
    Accessibility *m_accessibility;
    std::optional<Pasteboard::Snapshot> m_saved;
    int m_holds = 0;
    int m_generation = 0;
};

} // namespace tovella
