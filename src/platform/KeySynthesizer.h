#pragma once

#include <functional>

namespace tovella {

// Posts keystrokes to whatever application has the keyboard focus.
class KeySynthesizer
{
public:
    enum class Key { C, V, Right, Return };

    // Modifiers held while a key is pressed.
    enum Modifier : unsigned {
        noModifier = 0,
        control = 1,
        shift = 2,
    };

    struct Chord
    {
        Key key = Key::C;
        unsigned modifiers = noModifier;
        bool operator==(const Chord &) const = default;
    };

    // What kind of application the copy and paste shortcuts go to. Linux
    // applications copy with Control+C and paste with Control+V, but in a
    // terminal emulator Control+C interrupts the running program and
    // Control+V types a control character: terminals take Control+Shift+C
    // and Control+Shift+V.
    enum class Target { application, terminal };
    enum class Shortcut { copy, paste };

    static Chord chordFor(Shortcut shortcut, Target target);

    // Called once the release of a keystroke was posted; false when it could
    // not be posted.
    using Done = std::function<void(bool posted)>;

    virtual ~KeySynthesizer();

    // Presses the chord's modifiers and key, and releases them pauseMs later.
    // Nothing waits for the release: it is posted from a timer, and done (if
    // given) runs after it; without a pause, before post returns. Keystrokes
    // asked for while an earlier one still waits for its release follow it,
    // in order.
    virtual void post(Chord chord, int pauseMs = 0, Done done = {}) = 0;

    // Posts the copy or paste shortcut of the application in front, as the
    // target source tells its kind (an ordinary application without one).
    void postShortcut(Shortcut shortcut, int pauseMs = 0, Done done = {});
    void setTargetSource(std::function<Target()> source) { m_targetSource = std::move(source); }
    // Told whenever a copy or paste shortcut could not be posted.
    void setFailureObserver(std::function<void()> observer) { m_failureObserver = std::move(observer); }

private:
    std::function<Target()> m_targetSource;
    std::function<void()> m_failureObserver;
};

} // namespace tovella
