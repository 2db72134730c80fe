#pragma once

#include <QColor>
#include <QGradientStops>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;
class QPainterPath;
class QScrollBar;

namespace tovella {

// The translucent look of the agent's panel: named colours, the two
// materials, the hairline and symbols filled with a gradient. Blur is not
// available to an X11 client, so a material is a mostly opaque fill in the
// window colour.
namespace GlassStyle {

QColor blue();
QColor purple();
QColor cyan();
QColor orange();
QColor yellow();
QColor green();
QColor mint();
QColor red();
QColor gray();
// The colour of highlights and edges: white, or black on a light window.
QColor sheen();
// The colour at the opacity.
QColor alpha(QColor color, qreal opacity);

enum class Material { thin, ultraThin };
// Fills the path with the material, at the opacity.
void fillMaterial(QPainter &painter, const QPainterPath &path, Material material, qreal opacity = 1.0);
// Strokes a border of the width inside the rounded rectangle's outline.
void strokeInnerBorder(QPainter &painter, const QRectF &rect, qreal radius, const QBrush &brush, qreal width);
// A gradient running from the point (given in fractions of the rectangle, so
// (0, 0) is top-leading) to the other, its colours evenly spaced.
QLinearGradient gradient(const QRectF &rect, QPointF from, QPointF to, const QList<QColor> &colors);
// The named symbol filled with the gradient (fractions of the square, as above).
QPixmap gradientSymbol(const QString &name, int size, QPointF from, QPointF to, const QList<QColor> &colors,
    qreal devicePixelRatio);

// Gives a scroll bar the panel's look: a thin, rounded, translucent handle
// without arrows on a clear track.
void styleScrollBar(QScrollBar *bar);

// Cuts a top-level window to its rounded panel: without a compositor the
// transparent corners would be drawn black over the windows below.
void cutToRoundedShape(QWidget *window, const QRectF &shape, qreal radius);

} // namespace GlassStyle

// The one-pixel divider of the agent's panel: a leading-to-trailing gradient
// of white 15 %, 5 % and 15 %.
class GlassHairline : public QWidget
{
public:
    explicit GlassHairline(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tovella
