#pragma once

class QWidget;

namespace tovella::X11WindowHints {

// Puts a top-level window on every virtual desktop (_NET_WM_DESKTOP
// 0xFFFFFFFF): set on the window before it is mapped, asked of the window
// manager once it is. Does nothing outside X11.
void showOnAllDesktops(QWidget *window);

} // namespace tovella::X11WindowHints
