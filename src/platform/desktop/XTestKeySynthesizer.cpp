#include "XTestKeySynthesizer.h"

#include "X11Display.h"
#include "X11PostedKeystrokes.h"

#include <QThread>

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
    }
    return NoSymbol;
}

} // namespace

XTestKeySynthesizer::XTestKeySynthesizer() = default;
XTestKeySynthesizer::~XTestKeySynthesizer() = default;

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

bool XTestKeySynthesizer::post(Key key, bool withControl, int pauseMs)
{
    if (!connect())
        return false;
    Display *dpy = m_display->get();
    // The mapping may have changed since the last keystroke; Xlib keeps it
    // current only for connections that read their events.
    XEvent event;
    while (XCheckTypedEvent(dpy, MappingNotify, &event))
        XRefreshKeyboardMapping(&event.xmapping);
    const int keycode = XKeysymToKeycode(dpy, keysymOf(key));
    const int control = withControl ? XKeysymToKeycode(dpy, XK_Control_L) : 0;
    if (keycode == 0 || (withControl && control == 0))
        return false;

    // Each batch is synced, and the monitors of this process settle around it.
    auto &registry = X11PostedKeystrokes::shared();
    const auto postBatch = [&](const QList<X11PostedKeystrokes::Event> &events) {
        registry.aboutToPost();
        const bool sent = m_display->checked([&] {
            for (const auto &event : events)
                XTestFakeKeyEvent(dpy, unsigned(event.keycode), event.press ? True : False, CurrentTime);
        });
        registry.posted(events);
        return sent;
    };
    QList<X11PostedKeystrokes::Event> presses;
    QList<X11PostedKeystrokes::Event> releases;
    if (control)
        presses.append({control, true});
    presses.append({keycode, true});
    releases.append({keycode, false});
    if (control)
        releases.append({control, false});

    bool ok = postBatch(presses);
    if (pauseMs > 0)
        QThread::msleep(unsigned(pauseMs));
    // Released even when a press failed, so no key is left down.
    ok = postBatch(releases) && ok;
    return ok;
}

} // namespace tovella
