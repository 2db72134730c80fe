#include "XTestKeySynthesizer.h"

#include "X11Display.h"
#include "X11PostedKeystrokes.h"
#include "platform/Clock.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tovella {

namespace {

KeySym keysymOf(KeySynthesizer::Key key)
{
    switch (key) {
    case KeySynthesizer::Key::C:
        return XK_c;
    case KeySynthesizer::Key::V:
        return XK_v;
    case KeySynthesizer::Key::Right:
        return XK_Right;
    case KeySynthesizer::Key::Return:
        return XK_Return;
    case KeySynthesizer::Key::Insert:
        return XK_Insert;
    }
    return NoSymbol;
}

} // namespace

struct XTestKeySynthesizer::Keystroke
{
    QList<X11PostedKeystrokes::Event> releases;
    bool pressed = false;
    Done done;
};

XTestKeySynthesizer::XTestKeySynthesizer(Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock ? clock : Clock::system())
{ }

XTestKeySynthesizer::~XTestKeySynthesizer()
{
    if (m_current) {
        m_current->done = {};
        release();
    }
}

bool XTestKeySynthesizer::connect()
{
    if (m_display)
        return true;
    auto display = std::make_unique<X11Display>();
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!display->open() || !XTestQueryExtension(display->get(), &event, &error, &major, &minor))
        return false;
    // Keystrokes must reach the focused window even while another client grabs the server.
    XTestGrabControl(display->get(), True);
    m_display = std::move(display);
    return true;
}

namespace {

// Posts one batch of events, synced, with the monitors of this process
// settling around it so they can tell it is ours.
bool postBatch(X11Display &display, const QList<X11PostedKeystrokes::Event> &events)
{
    auto &registry = X11PostedKeystrokes::shared();
    registry.aboutToPost();
    Display *dpy = display.get();
    const bool sent = display.checked([&] {
        for (const auto &event : events)
            XTestFakeKeyEvent(dpy, unsigned(event.keycode), event.press ? True : False, CurrentTime);
    });
    registry.posted(events);
    return sent;
}

} // namespace

void XTestKeySynthesizer::post(Chord chord, int pauseMs, Done done)
{
    m_queue.push_back({chord, pauseMs, std::move(done)});
    if (!m_current && !m_starting)
        startNext();
}

void XTestKeySynthesizer::startNext()
{
    // Keystrokes without a pause finish here, and their done may post again:
    // the loop takes those in turn instead of recursing.
    m_starting = true;
    while (!m_current && !m_queue.empty()) {
        Pending next = std::move(m_queue.front());
        m_queue.pop_front();
        if (!connect()) {
            if (next.done)
                next.done(false);
            continue;
        }
        Display *dpy = m_display->get();
        // The mapping may have changed since the last keystroke; Xlib keeps it
        // current only for connections that read their events.
        XEvent event;
        while (XCheckTypedEvent(dpy, MappingNotify, &event))
            XRefreshKeyboardMapping(&event.xmapping);
        const int keycode = XKeysymToKeycode(dpy, keysymOf(next.chord.key));
        const bool withControl = next.chord.modifiers & KeySynthesizer::control;
        const bool withShift = next.chord.modifiers & KeySynthesizer::shift;
        const int controlKey = withControl ? XKeysymToKeycode(dpy, XK_Control_L) : 0;
        const int shiftKey = withShift ? XKeysymToKeycode(dpy, XK_Shift_L) : 0;
        if (keycode == 0 || (withControl && controlKey == 0) || (withShift && shiftKey == 0)) {
            if (next.done)
                next.done(false);
            continue;
        }

        QList<X11PostedKeystrokes::Event> presses;
        auto keystroke = std::make_unique<Keystroke>();
        for (const int modifier : {controlKey, shiftKey})
            if (modifier)
                presses.append({modifier, true});
        presses.append({keycode, true});
        for (auto it = presses.crbegin(); it != presses.crend(); ++it)
            keystroke->releases.append({it->keycode, false});
        keystroke->done = std::move(next.done);
        keystroke->pressed = postBatch(*m_display, presses);
        m_current = std::move(keystroke);
        if (next.pauseMs <= 0) {
            release();
            continue;
        }
        if (!m_releaseTimer) {
            m_releaseTimer = m_clock->createTimer(this);
            QObject::connect(m_releaseTimer.get(), &Timer::timeout, this, [this] {
                release();
                startNext();
            });
        }
        m_releaseTimer->start(next.pauseMs);
    }
    m_starting = false;
}

void XTestKeySynthesizer::release()
{
    if (m_releaseTimer)
        m_releaseTimer->stop();
    const std::unique_ptr<Keystroke> keystroke = std::move(m_current);
    if (!keystroke)
        return;
    // Released even when a press failed, so no key is left down.
    const bool released = postBatch(*m_display, keystroke->releases);
    if (keystroke->done)
        keystroke->done(keystroke->pressed && released);
}

} // namespace tovella
