/*
 * Queues left Control presses and releases on a private X connection.
 */
#include "XTestTaps.h"

#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tovella::test {

void tapControl(int times)
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    const ::KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    for (int i = 0; i < times; ++i) {
        // Two taps wait 0, 40, 80 and 40 ms, 160 in all.
        XTestFakeKeyEvent(display, control, True, i == 0 ? CurrentTime : 80);
        XTestFakeKeyEvent(display, control, False, 40);
    }
    XSync(display, False);
    XCloseDisplay(display);
}

} // namespace tovella::test
