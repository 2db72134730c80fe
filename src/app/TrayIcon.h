#pragma once

#include <QIcon>

namespace tovella {

// The status item's icon, drawn so it reads on light and dark panels.
QIcon makeTrayIcon();

} // namespace tovella
