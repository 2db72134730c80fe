#pragma once

#include <xcb/xproto.h>

class QWidget;

namespace tovella::X11WindowHints {

// The atom of that name on the connection, XCB_ATOM_NONE when the server
// does not answer.
xcb_atom_t internAtom(xcb_connection_t *c, const char *name);

// Puts a top-level window on every virtual desktop (_NET_WM_DESKTOP
// 0xFFFFFFFF): set on the window before it is mapped, asked of the window
// manager once it is. Does nothing outside X11.
void showOnAllDesktops(QWidget *window);

// Hides a top-level window that may have the keyboard, and lets go of the
// keyboard at once. Qt on X11 keeps a hidden window as the one with the
// keyboard for a moment, in case the focus comes straight back; shown again
// within that moment, the window would get the keyboard from the desktop
// while its widgets were never told, and typing would reach no field.
void hideAndRelease(QWidget *window);

} // namespace tovella::X11WindowHints
