#pragma once

#include <functional>

namespace tovella {

// Posts keystrokes to whatever application has the keyboard focus. Which
// keys copy and paste in the application in front is not decided here: the
// text output in model/ chooses them.
class KeySynthesizer
{
public:
    enum class Key { C, V, Right, Return, Insert };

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
};

} // namespace tovella
