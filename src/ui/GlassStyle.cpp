/*
 * Supplies the colours, fills, borders, gradients and window mask that a translucent panel is
 * painted with, as functions that keep no state. The sheen and the material colour are read from
 * the application palette at each call, so a repaint picks up a changed palette. Gradients are
 * given in fractions of a rectangle, and both gradientSymbol and the hairline widget build on that
 * one function.
 */
#include "GlassStyle.h"

#include "ui/SymbolGlyphs.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QScrollBar>

namespace tovella {

namespace GlassStyle {

QColor blue()
{
    return QColor(0, 122, 255);
}

QColor purple()
{
    return QColor(175, 82, 222);
}

QColor cyan()
{
    return QColor(50, 173, 230);
}

QColor orange()
{
    return QColor(255, 149, 0);
}

QColor yellow()
{
    return QColor(255, 204, 0);
}

QColor green()
{
    return QColor(52, 199, 89);
}

QColor mint()
{
    return QColor(0, 199, 190);
}

QColor red()
{
    return QColor(255, 59, 48);
}

QColor gray()
{
    return QColor(142, 142, 147);
}

QColor sheen()
{
    // White edges vanish on a light window: there they are drawn dark.
    return QApplication::palette().color(QPalette::Window).lightness() < 128 ? QColor(Qt::white)
                                                                             : QColor(Qt::black);
}

// Multiplies the opacity the colour already has instead of replacing it: a colour at 0.5 passed
// with 0.5 comes out at 0.25.
QColor alpha(QColor color, qreal opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

void fillMaterial(QPainter &painter, const QPainterPath &path, Material material, qreal opacity)
{
    QColor base = QApplication::palette().color(QPalette::Window);
    // The caller's opacity scales the material's own: thin at 0.5 gives 0.45.
    base.setAlphaF(float((material == Material::thin ? 0.9 : 0.82) * opacity));
    painter.fillPath(path, base);
}

void strokeInnerBorder(QPainter &painter, const QRectF &rect, qreal radius, const QBrush &brush, qreal width)
{
    // A pen is centred on its path, so the path moves in by half the width to keep the stroke
    // inside the rectangle. The radius shrinks by the same amount to keep the corners concentric:
    // width 1 and radius 8 give 7.5.
    const qreal inset = width / 2;
    const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
    painter.save();
    painter.setPen(QPen(brush, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(r, qMax(0.0, radius - inset), qMax(0.0, radius - inset));
    painter.restore();
}

QLinearGradient gradient(const QRectF &rect, QPointF from, QPointF to, const QList<QColor> &colors)
{
    QLinearGradient g(rect.x() + from.x() * rect.width(), rect.y() + from.y() * rect.height(),
        rect.x() + to.x() * rect.width(), rect.y() + to.y() * rect.height());
    const qsizetype n = colors.size();
    // Three colours land at 0, 0.5 and 1. A single colour is placed at 0, which avoids dividing by
    // zero.
    for (qsizetype i = 0; i < n; ++i)
        g.setColorAt(n == 1 ? 0.0 : qreal(i) / qreal(n - 1), colors[i]);
    return g;
}

QPixmap gradientSymbol(const QString &name, int size, QPointF from, QPointF to, const QList<QColor> &colors,
    qreal devicePixelRatio)
{
    // Drawn in black, the symbol's own white parts (the tick inside a
    // filled circle) tell themselves apart: they stay white, the rest takes
    // the gradient.
    const QImage shape = glyphSymbol(name, size, Qt::black, devicePixelRatio)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    // This image has a pixel ratio of 1, so the gradient is laid out in raw pixels over the whole
    // shape; the real ratio is set on the finished pixmap.
    QImage fill(shape.size(), QImage::Format_ARGB32);
    fill.fill(Qt::transparent);
    {
        // The block ends the painter before the image's rows are read below.
        QPainter p(&fill);
        const QRectF square(0, 0, shape.width(), shape.height());
        p.fillRect(square, gradient(square, from, to, colors));
    }
    // A new image has undefined pixels, so the loop has to write every one, the clear ones too.
    QImage out(shape.size(), QImage::Format_ARGB32);
    for (int y = 0; y < shape.height(); ++y) {
        const QRgb *s = reinterpret_cast<const QRgb *>(shape.constScanLine(y));
        const QRgb *g = reinterpret_cast<const QRgb *>(fill.constScanLine(y));
        QRgb *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < shape.width(); ++x) {
            const int a = qAlpha(s[x]);
            if (a == 0) {
                o[x] = 0;
                continue;
            }
            // Unpremultiplied lightness of the drawn pixel: 0 for the body, 1 for white parts.
            const qreal light = qBound(0.0, qGray(s[x]) / 255.0, 1.0);
            // Moves a channel towards white by the lightness: 100 stays 100 at 0, becomes 177 at
            // 0.5 and 255 at 1.
            const auto mix = [light](int c) { return int(c + (255 - c) * light); };
            o[x] = qRgba(mix(qRed(g[x])), mix(qGreen(g[x])), mix(qBlue(g[x])), a * qAlpha(g[x]) / 255);
        }
    }
    QPixmap pixmap = QPixmap::fromImage(out);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

void styleScrollBar(QScrollBar *bar)
{
    // The rules are written for a vertical bar; giving the line buttons no height removes the
    // arrows.
    bar->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 1px; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 115); border-radius: 3px; min-height: "
        "24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
}

// The shape is in the window's own coordinates. The mask is a fixed region that does not follow a
// resize, so a new size needs a new call.
void cutToRoundedShape(QWidget *window, const QRectF &shape, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(shape, radius, radius);
    window->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

} // namespace GlassStyle

GlassHairline::GlassHairline(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlassHairline::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Despite its name this is black on a light window.
    const QColor white = GlassStyle::sheen();
    p.fillRect(rect(),
        GlassStyle::gradient(rect(), {0, 0.5}, {1, 0.5},
            {GlassStyle::alpha(white, 0.15), GlassStyle::alpha(white, 0.05),
                GlassStyle::alpha(white, 0.15)}));
}

} // namespace tovella
