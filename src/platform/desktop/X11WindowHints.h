#pragma once

class QWidget;

namespace tovella::X11WindowHints {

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
