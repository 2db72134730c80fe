#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace tovella {

// The few named symbols the shell draws ("checkmark.circle.fill",
// "wand.and.sparkles"). An unknown name gives a null pixmap.
QPixmap symbolPixmap(const QString &name, int size, const QColor &tint, qreal devicePixelRatio = 1.0);

} // namespace tovella
