/*
 * Adjusts top-level widgets in ways that plain QWidget calls do not: one function pins a window to
 * all desktops through xcb on Qt's own connection, the other hides it and clears Qt's focus in the
 * same call.
 */
#include "X11WindowHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <xcb/xcb.h>

#include <cstring>

namespace tovella::X11WindowHints {

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    // The 0 asks the server to create a missing atom, so getting none back means the request
    // failed.
    auto cookie = xcb_intern_atom(c, 0, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

void showOnAllDesktops(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window)
        return;
    xcb_connection_t *c = x11->connection();
    if (!c)
        return;
    const xcb_atom_t desktop = internAtom(c, "_NET_WM_DESKTOP");
    if (desktop == XCB_ATOM_NONE)
        return;
    // winId() creates the native window if there is none yet, so the property can be set before
    // the first show.
    const auto id = xcb_window_t(window->winId());
    const uint32_t all = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    if (window->isVisible()) {
        // A mapped window's desktop belongs to the window manager: it is asked.
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        if (screen) {
            xcb_client_message_event_t message {};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = id;
            message.type = desktop;
            message.data.data32[0] = all;
            message.data.data32[1] = 1; // from a normal application
            xcb_send_event(c, 0, screen->root,
                XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                reinterpret_cast<const char *>(&message));
        }
    }
    // xcb buffers requests; without a flush they could wait until something else sends them.
    xcb_flush(c);
}

void hideAndRelease(QWidget *window)
{
    if (!window)
        return;
    window->hide();
    // Checked so that another window's focus is not cleared. Synchronous delivery makes Qt handle
    // the change before this returns, ahead of a show that may follow directly.
    if (QWindow *handle = window->windowHandle(); handle && QGuiApplication::focusWindow() == handle)
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            nullptr, Qt::ActiveWindowFocusReason);
}

} // namespace tovella::X11WindowHints
