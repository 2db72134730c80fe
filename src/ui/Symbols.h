#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace tovella {

// The named symbols the views draw ("checkmark.circle.fill", "sparkles",
// "trash.circle.fill", ...), painted in the tint. An unknown name gives a
// null pixmap.
QPixmap symbolPixmap(const QString &name, int size, const QColor &tint, qreal devicePixelRatio = 1.0);

} // namespace tovella
