#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace tovella {

// The picture of an application's desktop-entry icon at size by size points:
// an absolute path names an image file, anything else a name in the icon
// theme. Null when there is none to be found.
QPixmap appIconPixmap(const QString &icon, int size, qreal devicePixelRatio = 1.0);

// What stands for an application without an icon: a gray rounded tile with
// the app symbol on it.
QPixmap appPlaceholderPixmap(int size, const QColor &symbolTint, qreal devicePixelRatio = 1.0);

} // namespace tovella
