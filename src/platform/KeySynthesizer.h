#pragma once

namespace tovella {

// Posts keystrokes to whatever application has the keyboard focus.
class KeySynthesizer
{
public:
    enum class Key { C, V, Right, Return };

    virtual ~KeySynthesizer();
    // Presses and releases key, with Control held when withControl is set
    // (Control is the shortcut modifier of Linux desktops: Control+C copies,
    // Control+V pastes). pauseMs is the time between press and release. False
    // when the keystroke could not be posted.
    virtual bool post(Key key, bool withControl, int pauseMs = 0) = 0;
};

} // namespace tovella
