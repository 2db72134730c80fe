#pragma once

#include <QPixmap>
#include <QString>

namespace tovella {

// The picture of an application's desktop-entry icon at size by size points:
// an absolute path names an image file, anything else a name in the icon
// theme. Null when there is none to be found.
QPixmap appIconPixmap(const QString &icon, int size, qreal devicePixelRatio = 1.0);

} // namespace tovella
