#pragma once

#include <QIcon>

namespace tovella {

// The status item's icon, drawn so it reads on light and dark panels.
QIcon makeTrayIcon();

// The status item's spinner while Tovella works: frame n of a turn of
// trayBusyFrameCount frames, any n. The same frame is the same icon every time.
inline constexpr int trayBusyFrameCount = 12;
QIcon trayBusyFrame(int frame);

} // namespace tovella
