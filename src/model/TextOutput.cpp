/*
 * Moves text to and from the application in front through the clipboard and posted keys. Waits run
 * as callbacks on the clock or after a key post, so a call may return before its work is done.
 * Roads that borrow the clipboard share one saved snapshot, counted by holds and stamped with a
 * generation; each hold is ended by one release or abandon carrying the generation it returned.
 * The paste roads meet in postPaste, which chooses the keys, and postSteps, which sends them one
 * after another.
 */
#include "TextOutput.h"

#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "platform/Workspace.h"

namespace tovella {

using Key = KeySynthesizer::Key;

TextOutput::TextOutput(Pasteboard *pasteboard, KeySynthesizer *keys, Clock *clock,
    RunningApplications *running, Accessibility *accessibility, QObject *parent)
    : QObject(parent)
    , m_pasteboard(pasteboard)
    , m_keys(keys)
    , m_clock(clock ? clock : Clock::system())
    , m_running(running)
    , m_accessibility(accessibility)
{ }

TextOutput::Target TextOutput::targetFor(
    const std::optional<FrontmostApplication> &frontmost, Accessibility *accessibility)
{
    if (frontmost && frontmost->isTerminal)
        return Target::terminal;
    // A terminal we know by neither its entry nor its class still shows its
    // role on the accessibility bus.
    if (accessibility) {
        const AXElementRef system = accessibility->systemWide();
        const AXElementRef focused
            = system ? system->attribute(AXAttribute::focusedUIElement).element() : AXElementRef();
        if (focused && focused->attribute(AXAttribute::subrole).string() == AXSubrole::terminal)
            return Target::terminal;
    }
    // Also the answer when nothing could be read, so an unknown window gets the Control chords.
    return Target::application;
}

TextOutput::Target TextOutput::target() const
{
    return targetFor(m_running ? m_running->frontmostApplication() : std::nullopt, m_accessibility);
}

KeySynthesizer::Chord TextOutput::copyChord()
{
    return {Key::C, KeySynthesizer::control};
}

KeySynthesizer::Chord TextOutput::pasteChord(Target target)
{
    if (target == Target::terminal)
        return {Key::Insert, KeySynthesizer::shift};
    return {Key::V, KeySynthesizer::control};
}

int TextOutput::hold()
{
    // Only the first hold saves: a later one would save what a running road has put on the
    // clipboard, not the user's own content.
    if (m_holds++ == 0)
        m_saved = m_pasteboard->save();
    return m_generation;
}

void TextOutput::release(int generation)
{
    // A hold taken at generation 0 and ended after restoreClipboard() has moved on to 1 is ignored
    // here, so it cannot use up a newer hold.
    if (generation != m_generation || m_holds == 0)
        return;
    if (--m_holds > 0)
        return; // a later copy or paste still needs the clipboard as it is
    // m_saved has a value whenever m_holds is above zero, which is what makes this dereference
    // valid.
    m_pasteboard->restore(*m_saved);
    m_saved.reset();
}

void TextOutput::abandon(int generation)
{
    if (generation != m_generation || m_holds == 0)
        return;
    // While another road still holds the clipboard the snapshot stays, and that road's release
    // restores it.
    if (--m_holds == 0)
        m_saved.reset();
}

void TextOutput::restoreClipboard()
{
    if (m_holds == 0)
        return;
    m_holds = 0;
    // Makes the releases still pending stale; without it they would count against holds taken
    // later.
    ++m_generation;
    m_pasteboard->restore(*m_saved);
    m_saved.reset();
}

void TextOutput::copySelection(CopySteps steps, QObject *context, Copied then)
{
    // Two lifetimes are watched: guard for the caller that wants the answer, self for this object,
    // which owes the clipboard back even when the caller is gone.
    const QPointer<QObject> guard(context);
    const QPointer<TextOutput> self(this);
    if (target() == Target::terminal) {
        m_clock->singleShot(steps.readDelayMs, this, [self, guard, then = std::move(then)] {
            const std::optional<QString> text = self->m_pasteboard->selectionString();
            if (guard)
                then(text);
        });
        return;
    }

    // The whole clipboard is kept, every format, so a copied image or file
    // list survives the copy that reads the selection.
    const int generation = hold();
    // Emptied so that text from before the copy cannot be read as the selection.
    m_pasteboard->clearContents();
    // The copy is read once its key is released; nothing waits in between.
    m_keys->post(copyChord(), steps.keyPauseMs,
        [self, guard, generation, readDelayMs = steps.readDelayMs, then = std::move(then)](bool posted) {
            if (!self)
                return;
            // A failed key is reported, but the read still follows, so that then gets its call and
            // the hold is released.
            if (!posted)
                Q_EMIT self->keystrokeFailed();
            self->m_clock->singleShot(readDelayMs, self, [self, guard, generation, then] {
                // After restoreClipboard() the clipboard is the user's again, and reading it would
                // pass off their content as the selection.
                if (generation == self->m_generation) {
                    const std::optional<QString> text = self->m_pasteboard->string();
                    if (guard)
                        then(text);
                }
                self->release(generation);
            });
        });
}

void TextOutput::setText(const QString &text)
{
    m_pasteboard->clearContents();
    m_pasteboard->setString(text);
}

void TextOutput::pasteText(const QString &text, int delayMs, PasteKeys keys)
{
    setText(text);
    // Without a delay the keys are posted within this call, not by way of the clock.
    if (delayMs <= 0) {
        postPasteKeys(text, keys);
        return;
    }
    m_clock->singleShot(delayMs, this, [this, text, keys] { postPasteKeys(text, keys); });
}

void TextOutput::postPasteKeys(const QString &text, PasteKeys keys)
{
    postPaste(text, keys, {});
}

void TextOutput::postPaste(const QString &text, PasteKeys keys, Posted done)
{
    // The target is told when the keys go out: a road may bring another
    // window to the front between putting the text down and pasting it.
    const Target where = target();
    if (where == Target::terminal)
        m_pasteboard->setSelectionString(text);
    // Right moves off the selection first, so the paste does not replace it. insertBelow sends
    // Right, Return, paste; append sends Right, paste; replace sends the paste alone.
    QList<Step> steps;
    if (keys.placement != Placement::replace)
        steps.append({{Key::Right, KeySynthesizer::noModifier}, keys.movePauseMs});
    if (keys.placement == Placement::insertBelow)
        steps.append({{Key::Return, KeySynthesizer::noModifier}, keys.movePauseMs});
    steps.append({pasteChord(where), keys.pastePauseMs});
    postSteps(steps, keys.gapMs, true, std::move(done));
}

bool TextOutput::isInFront(const FrontmostApplication &application) const
{
    // Needs m_running; callers test it before they come here.
    const auto front = m_running->frontmostApplication();
    return front && front->window == application.window;
}

void TextOutput::pasteIntoSource(const QString &text, const std::optional<FrontmostApplication> &source,
    SourcePaste steps, QObject *context, Pasted then)
{
    const QPointer<QObject> guard(context);
    // Wrapped once, so the steps below can call done without checking the context or an empty
    // then.
    const Pasted done = [guard, then = std::move(then)](bool pasted) {
        if (guard && then)
            then(pasted);
    };
    if (steps.activateDelayMs <= 0) {
        bringBackAndPaste(text, source, steps.pasteDelayMs, done);
        return;
    }
    // Whatever comes of the paste, the text is on the clipboard while it waits.
    setText(text);
    m_clock->singleShot(steps.activateDelayMs, this,
        [this, text, source, steps, done] { bringBackAndPaste(text, source, steps.pasteDelayMs, done); });
}

void TextOutput::bringBackAndPaste(const QString &text, const std::optional<FrontmostApplication> &source,
    int pasteDelayMs, const Pasted &done)
{
    // The text waits on the clipboard while the window comes back.
    if (source && source->window && m_running && !isInFront(*source))
        setText(text);
    // The context is this object, as the caller's own context is already checked inside done.
    bringSourceToFront(source, this, [this, text, pasteDelayMs, done](bool inFront) {
        if (!inFront) {
            done(false);
            return;
        }
        // Put down again: the user may have copied something while it waited.
        pasteText(text, pasteDelayMs);
        // Told once the paste is under way; with a positive pasteDelayMs the key itself goes out
        // later.
        done(true);
    });
}

void TextOutput::bringSourceToFront(
    const std::optional<FrontmostApplication> &source, QObject *context, Fronted then)
{
    const QPointer<QObject> guard(context);
    const Fronted done = [guard, then = std::move(then)](bool inFront) {
        if (guard && then)
            then(inFront);
    };
    // No known source window counts as in front, so the caller carries on with whatever window has
    // the keys.
    if (!source || !source->window || !m_running || isInFront(*source)) {
        done(true);
        return;
    }
    if (!m_running->activate(*source)) {
        done(false);
        return;
    }
    awaitInFront(*source, 0, done);
}

void TextOutput::awaitInFront(const FrontmostApplication &source, int pauses, const Fronted &done)
{
    if (isInFront(source)) {
        done(true);
        return;
    }
    // Checked after the window test, so the last pause still counts: with 20 pauses of 50 ms the
    // window is tested up to 21 times over about a second.
    if (pauses == sourceActivationPauses) {
        done(false);
        return;
    }
    m_clock->singleShot(sourceActivationPauseMs, this,
        [this, source, pauses, done] { awaitInFront(source, pauses + 1, done); });
}

void TextOutput::pasteTemporarily(const QString &text, int restoreAfterMs, QObject *context, Pasted then)
{
    const QPointer<QObject> guard(context);
    // Without a context then is not called at all, even if one was given.
    const bool told = context != nullptr && then;
    const int generation = hold();
    setText(text);
    const QPointer<TextOutput> self(this);
    postPaste(text, PasteKeys(), [self, generation, restoreAfterMs, guard, told, then](bool posted) {
        if (!self)
            return;
        if (!posted) {
            // Nothing was pasted: the text stays for the user to paste by hand.
            self->abandon(generation);
            if (told && guard)
                then(false);
            return;
        }
        self->m_clock->singleShot(restoreAfterMs, self, [self, generation, guard, told, then] {
            // Released before then runs, so the user's clipboard is back by that time unless
            // another road still holds it.
            self->release(generation);
            if (told && guard)
                then(true);
        });
    });
}

void TextOutput::postSteps(QList<Step> steps, int gapMs, bool posted, Posted done)
{
    if (steps.isEmpty()) {
        if (done)
            done(posted);
        return;
    }
    // steps is this call's own copy; the callback carries the shortened list on to the next call.
    const Step step = steps.takeFirst();
    const QPointer<TextOutput> self(this);
    m_keys->post(step.chord, step.pauseMs, [self, steps, gapMs, posted, done = std::move(done)](bool sent) {
        if (!self)
            return;
        if (!sent)
            Q_EMIT self->keystrokeFailed();
        // A failed key does not stop the ones after it, but it makes the final answer false: if
        // Right fails and the paste goes out, done still gets false.
        const bool all = posted && sent;
        // With no steps left the next call only reports, so no gap is waited after the last key.
        if (steps.isEmpty() || gapMs <= 0) {
            self->postSteps(steps, gapMs, all, done);
            return;
        }
        self->m_clock->singleShot(
            gapMs, self, [self, steps, gapMs, all, done] { self->postSteps(steps, gapMs, all, done); });
    });
}

} // namespace tovella
