#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace tovella {

// The few named symbols drawn as pictures rather than font glyphs
// ("checkmark.circle.fill", "xmark.circle.fill", "wand.and.sparkles", ...);
// white parts stay white whatever the tint. An unknown name gives a null
// pixmap.
QPixmap symbolPixmap(const QString &name, int size, const QColor &tint, qreal devicePixelRatio = 1.0);

} // namespace tovella
