#pragma once

#include "platform/KeySynthesizer.h"

#include <QObject>

#include <deque>
#include <memory>

namespace tovella {

class Clock;
class Timer;
class X11Display;

// Posts keystrokes through the XTest extension on a connection of its own.
// The X server delivers them like typed keys to the window with the keyboard
// focus. Key codes come from the current keyboard mapping, so Control+C is the
// key that types "c" whatever the layout puts where. Every posted event is
// announced to X11PostedKeystrokes first, so our own input monitor ignores it.
//
// The presses go out at once; the release follows from a timer of the clock,
// so the calling thread never sleeps. One keystroke is under way at a time:
// later ones wait in order, so their modifiers never mix.
class XTestKeySynthesizer final : public QObject, public KeySynthesizer
{
    Q_OBJECT
public:
    explicit XTestKeySynthesizer(Clock *clock = nullptr, QObject *parent = nullptr);
    // A keystroke still waiting for its release is released now, so no key
    // is left down.
    ~XTestKeySynthesizer() override;

    void post(Chord chord, int pauseMs = 0, Done done = {}) override;

private:
    struct Pending
    {
        Chord chord;
        int pauseMs = 0;
        Done done;
    };
    struct Keystroke;

    bool connect();
    void startNext();
    void release();

    Clock *m_clock;
    std::unique_ptr<X11Display> m_display;
    std::unique_ptr<Timer> m_releaseTimer;
    std::deque<Pending> m_queue;
    // The keystroke whose release is due, if any.
    std::unique_ptr<Keystroke> m_current;
    bool m_starting = false;
};

} // namespace tovella
