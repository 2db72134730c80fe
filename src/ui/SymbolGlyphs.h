#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace tovella {

// A stand-in picture for a named symbol of the release notes, the setup
// window and the agent's panel: a glyph of the system font that comes close to the symbol's meaning
// (a generic mark for names without one), drawn in the tint.
QPixmap glyphSymbol(const QString &name, int size, const QColor &tint, qreal devicePixelRatio = 1.0);

} // namespace tovella
