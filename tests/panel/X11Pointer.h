#pragma once

// The real pointer of the X display, moved and clicked through XTest as a
// person moves a mouse: the server sends the application the same motion,
// crossing and button events it sends for a hand on the device.

#include <QPoint>
#include <QTest>

#include <atomic>
#include <optional>
#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace tovella::test {

// Moves the pointer to the point in steps of at most stepPx, each one handled
// by the application before the next.
inline bool movePointerTo(QPoint to, int stepPx = 6)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Window root = 0, child = 0;
    int x = 0, y = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &winX, &winY, &mask);
    const QPoint from(x, y);
    const int steps = std::max(1, int((to - from).manhattanLength() / std::max(1, stepPx)));
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
        XSync(display, False);
        QTest::qWait(5);
    }
    XCloseDisplay(display);
    return true;
}

// A click held down as a person does: where the pointer is, or at a point the
// pointer jumps to first. The events are sent from another thread, so the
// application goes on handling its own while the button is down.
inline bool clickAt(std::optional<QPoint> point)
{
    std::atomic<bool> done = false;
    bool sent = false;
    std::thread clicker([&] {
        if (Display *display = XOpenDisplay(nullptr)) {
            if (point)
                XTestFakeMotionEvent(display, -1, point->x(), point->y(), CurrentTime);
            XTestFakeButtonEvent(display, 1, True, 20);
            XTestFakeButtonEvent(display, 1, False, 100);
            XSync(display, False);
            XCloseDisplay(display);
            sent = true;
        }
        done = true;
    });
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, 5000);
    clicker.join();
    return finished && sent;
}

// A quick click at a point, as a quick hand makes it: press and release
// a few milliseconds apart, sent at once, from a connection of its own.
inline bool quickClickAt(QPoint point)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XTestFakeMotionEvent(display, -1, point.x(), point.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, 4);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

inline bool clickHere()
{
    return clickAt(std::nullopt);
}

} // namespace tovella::test
