/*
 * Asks the window manager to add or remove the skip states of top-level windows. A change of
 * policy goes at once to the visible windows; the application-wide event filter catches windows
 * exposed later while the policy is Accessory.
 */
#include "X11ActivationPolicy.h"

#include "X11WindowHints.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

namespace tovella {

using X11WindowHints::internAtom;

X11ActivationPolicy::X11ActivationPolicy(QObject *parent)
    : QObject(parent)
{
    qGuiApp->installEventFilter(this);
}

void X11ActivationPolicy::setPolicy(Policy policy)
{
    m_policy = policy;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window->isVisible())
            apply(window);
}

bool X11ActivationPolicy::eventFilter(QObject *watched, QEvent *event)
{
    // A window can be exposed many times; adding a state it already has changes nothing, so no
    // record of handled windows is kept.
    if (event->type() == QEvent::Expose && m_policy == Policy::Accessory) {
        if (auto *window = qobject_cast<QWindow *>(watched); window && !window->parent())
            apply(window);
    }
    // The event is only observed; returning true would keep it from the window.
    return false;
}

void X11ActivationPolicy::apply(QWindow *window) const
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // There is no X11 interface on other platforms, and winId() below would create a native window
    // for one that has none yet.
    if (!x11 || !window->handle())
        return;
    xcb_connection_t *c = x11->connection();
    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = internAtom(c, "_NET_WM_STATE_SKIP_PAGER");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen || state == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = state;
    message.data.data32[0] = m_policy == Policy::Accessory ? 1 : 0; // _NET_WM_STATE_ADD : _REMOVE
    message.data.data32[1] = skipTaskbar;
    message.data.data32[2] = skipPager;
    message.data.data32[3] = 1; // from a normal application
    // The request goes to the root window with the substructure masks, where the window manager
    // listens; it, not the client, changes the state of a mapped window.
    xcb_send_event(c, 0, screen->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

} // namespace tovella
