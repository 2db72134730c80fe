/*
 * Draws named symbols as vector pictures in a given tint. symbolPixmap looks the name up in a
 * table of drawing functions, prepares a transparent pixmap and a painter, and lets the function
 * found paint on it; a name without an entry gives a null pixmap. The functions share one
 * convention: s is the side of the square in logical units, and nearly all positions and widths
 * are fractions of it. Each call has a fresh painter, so a function may leave pen, brush, clip or
 * font changed, and some rely on its initial empty brush.
 */
#include "Symbols.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace tovella {

namespace {

using Draw = std::function<void(QPainter &, qreal, const QColor &)>;

// Round caps and joins soften the ends and corners of the strokes, and make a single point drawn
// with this pen a round dot.
QPen roundPen(const QColor &tint, qreal width)
{
    return QPen(tint, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A filled disc with a white mark cut into it, as the ".circle.fill" symbols are.
void disc(QPainter &p, qreal s, const QColor &tint)
{
    // Callers inherit this state: no pen and a tint brush. They must set a pen before stroking a
    // mark, and reset the brush if a path should not be filled.
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    // The margin of one unit keeps the smoothed edge inside the pixmap: at size 16 the disc runs
    // from 1 to 15.
    p.drawEllipse(QRectF(1, 1, s - 2, s - 2));
}

void checkmarkCircle(QPainter &p, qreal s, const QColor &tint)
{
    disc(p, s, tint);
    p.setPen(roundPen(Qt::white, s * 0.1));
    QPainterPath tick;
    tick.moveTo(s * 0.28, s * 0.52);
    tick.lineTo(s * 0.44, s * 0.68);
    tick.lineTo(s * 0.73, s * 0.36);
    // The brush left by disc also fills the area the open tick spans, but in the disc's own
    // colour, so with an opaque tint only the white stroke shows.
    p.drawPath(tick);
}

void wand(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(roundPen(tint, s * 0.1));
    p.drawLine(QPointF(s * 0.2, s * 0.8), QPointF(s * 0.62, s * 0.38));
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    // Three dots stand around the upper end of the stick, which stops at (0.62, 0.38) to leave
    // them room.
    for (const QPointF &c :
        {QPointF(s * 0.75, s * 0.22), QPointF(s * 0.4, s * 0.18), QPointF(s * 0.82, s * 0.55)})
        p.drawEllipse(c, s * 0.07, s * 0.07);
}

void clipboard(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(roundPen(tint, s * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(s * 0.2, s * 0.16, s * 0.6, s * 0.74), s * 0.08, s * 0.08);
    p.setBrush(tint);
    // The clip spans 0.08 to 0.24 in height, so its middle lies on the board's top edge at 0.16.
    // Drawn after the board, it covers that part of the outline.
    p.drawRoundedRect(QRectF(s * 0.36, s * 0.08, s * 0.28, s * 0.16), s * 0.04, s * 0.04);
    for (const qreal y : {0.45, 0.6, 0.75})
        p.drawLine(QPointF(s * 0.34, s * y), QPointF(s * 0.66, s * y));
}

// A four-pointed star centred at c with the given radius.
QPainterPath star(QPointF c, qreal r)
{
    QPainterPath path;
    // The control points of all four curves sit close to the centre, 0.28 * 0.4 = 0.112 of the
    // radius away on each axis, which pulls the sides inwards. With r = 10 the first curve passes
    // (3.06, -3.06) from the centre halfway along, where a straight side would pass (5, -5).
    const qreal w = r * 0.28;
    path.moveTo(c.x(), c.y() - r);
    path.quadTo(c.x() + w * 0.4, c.y() - w * 0.4, c.x() + r, c.y());
    path.quadTo(c.x() + w * 0.4, c.y() + w * 0.4, c.x(), c.y() + r);
    path.quadTo(c.x() - w * 0.4, c.y() + w * 0.4, c.x() - r, c.y());
    path.quadTo(c.x() - w * 0.4, c.y() - w * 0.4, c.x(), c.y() - r);
    return path;
}

void sparkles(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    // The squares around the large star and the two small ones overlap, but the hollow sides keep
    // the stars themselves apart.
    p.drawPath(star(QPointF(s * 0.42, s * 0.58), s * 0.36));
    p.drawPath(star(QPointF(s * 0.8, s * 0.2), s * 0.17));
    p.drawPath(star(QPointF(s * 0.82, s * 0.82), s * 0.12));
}

void sparklesStack(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(roundPen(tint, s * 0.06));
    p.setBrush(Qt::NoBrush);
    // Two flat bars widen downwards, 0.52 then 0.72, towards the card of 0.88, which reads as
    // cards stacked behind one another.
    p.drawRoundedRect(QRectF(s * 0.24, s * 0.06, s * 0.52, s * 0.08), s * 0.04, s * 0.04);
    p.drawRoundedRect(QRectF(s * 0.14, s * 0.2, s * 0.72, s * 0.08), s * 0.04, s * 0.04);
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.34, s * 0.88, s * 0.6), s * 0.1, s * 0.1);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    // The star is centred on the card: 0.34 + 0.6 / 2 = 0.64.
    p.drawPath(star(QPointF(s * 0.5, s * 0.64), s * 0.2));
}

void plusCircle(QPainter &p, qreal s, const QColor &tint)
{
    disc(p, s, tint);
    p.setPen(roundPen(Qt::white, s * 0.1));
    // Both strokes are 0.44 long and cross at the centre of the disc.
    p.drawLine(QPointF(s * 0.5, s * 0.28), QPointF(s * 0.5, s * 0.72));
    p.drawLine(QPointF(s * 0.28, s * 0.5), QPointF(s * 0.72, s * 0.5));
}

void xmarkCircle(QPainter &p, qreal s, const QColor &tint)
{
    disc(p, s, tint);
    p.setPen(roundPen(Qt::white, s * 0.1));
    // The diagonals run between 0.34 and 0.66 on both axes, so they cross at the centre too.
    p.drawLine(QPointF(s * 0.34, s * 0.34), QPointF(s * 0.66, s * 0.66));
    p.drawLine(QPointF(s * 0.66, s * 0.34), QPointF(s * 0.34, s * 0.66));
}

void pencilCircle(QPainter &p, qreal s, const QColor &tint)
{
    disc(p, s, tint);
    p.setPen(roundPen(Qt::white, s * 0.11));
    p.drawLine(QPointF(s * 0.33, s * 0.67), QPointF(s * 0.64, s * 0.36));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath tip;
    // The triangle's point continues the line of the shaft, and its back edge, about 0.14 long, is
    // a little wider than the 0.11 stroke, so it hides the shaft's round lower end.
    tip.moveTo(s * 0.27, s * 0.73);
    tip.lineTo(s * 0.3, s * 0.6);
    tip.lineTo(s * 0.4, s * 0.7);
    tip.closeSubpath();
    p.drawPath(tip);
}

void trashCircle(QPainter &p, qreal s, const QColor &tint)
{
    disc(p, s, tint);
    p.setPen(roundPen(Qt::white, s * 0.07));
    p.drawLine(QPointF(s * 0.3, s * 0.33), QPointF(s * 0.7, s * 0.33));
    p.drawLine(QPointF(s * 0.44, s * 0.27), QPointF(s * 0.56, s * 0.27));
    // Takes away the tint brush left by disc, so the can is drawn as a stroke only.
    p.setBrush(Qt::NoBrush);
    QPainterPath can;
    // The path stays open at the top, where the lid drawn above at 0.33 closes the shape to the
    // eye.
    can.moveTo(s * 0.35, s * 0.39);
    can.lineTo(s * 0.38, s * 0.72);
    can.lineTo(s * 0.62, s * 0.72);
    can.lineTo(s * 0.65, s * 0.39);
    p.drawPath(can);
}

void appTile(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8), s * 0.2, s * 0.2);
}

void appQuestion(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(roundPen(tint, s * 0.06));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(s * 0.08, s * 0.16, s * 0.7, s * 0.7), s * 0.16, s * 0.16);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    // The filled badge covers the tile's upper right corner, since it is drawn after the outline.
    p.drawEllipse(QRectF(s * 0.6, s * 0.04, s * 0.36, s * 0.36));
    QFont font = p.font();
    // The conversion cuts off the fraction, so size 16 gives 4 pixels. Below size 4 it would give
    // 0, which Qt does not accept as a pixel size, hence the lower bound of 1.
    font.setPixelSize(qMax(1, int(s * 0.3)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(s * 0.6, s * 0.04, s * 0.36, s * 0.36), Qt::AlignCenter, QStringLiteral("?"));
}

void magnifier(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(roundPen(tint, s * 0.11));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(s * 0.12, s * 0.12, s * 0.52, s * 0.52));
    // The lens has its centre at 0.38 and a radius of 0.26, so its edge on the diagonal is at
    // about 0.56. The handle starts at 0.58, and the width of both strokes closes the small gap.
    p.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s * 0.86, s * 0.86));
}

void checkmark(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(roundPen(tint, s * 0.12));
    QPainterPath tick;
    tick.moveTo(s * 0.18, s * 0.52);
    tick.lineTo(s * 0.4, s * 0.76);
    tick.lineTo(s * 0.82, s * 0.26);
    // The painter's initial empty brush keeps this open path from being filled.
    p.drawPath(tick);
}

void chevrons(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(roundPen(tint, s * 0.12));
    // The two arrowheads mirror each other about the middle: 0.4 and 0.18 above, 0.6 and 0.82
    // below. They are separate paths, so nothing joins them.
    QPainterPath up;
    up.moveTo(s * 0.28, s * 0.4);
    up.lineTo(s * 0.5, s * 0.18);
    up.lineTo(s * 0.72, s * 0.4);
    QPainterPath down;
    down.moveTo(s * 0.28, s * 0.6);
    down.lineTo(s * 0.5, s * 0.82);
    down.lineTo(s * 0.72, s * 0.6);
    p.drawPath(up);
    p.drawPath(down);
}

void textBadgeCheck(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(roundPen(tint, s * 0.09));
    // The lines get shorter downwards, ending at 0.62, 0.5 and 0.36, to make room for the tick
    // that starts at 0.52.
    p.drawLine(QPointF(s * 0.08, s * 0.24), QPointF(s * 0.62, s * 0.24));
    p.drawLine(QPointF(s * 0.08, s * 0.46), QPointF(s * 0.5, s * 0.46));
    p.drawLine(QPointF(s * 0.08, s * 0.68), QPointF(s * 0.36, s * 0.68));
    QPainterPath tick;
    tick.moveTo(s * 0.52, s * 0.7);
    tick.lineTo(s * 0.66, s * 0.84);
    tick.lineTo(s * 0.92, s * 0.52);
    p.drawPath(tick);
}

void smilingFace(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(roundPen(tint, s * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
    // Angles are in sixteenths of a degree and run counterclockwise from the right: from 200
    // through 270, the lowest point, to 340, which makes a smile.
    p.drawArc(QRectF(s * 0.3, s * 0.34, s * 0.4, s * 0.34), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(QPointF(s * 0.37, s * 0.38), s * 0.055, s * 0.07);
    p.drawEllipse(QPointF(s * 0.63, s * 0.38), s * 0.055, s * 0.07);
}

void cpu(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(roundPen(tint, s * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(s * 0.22, s * 0.22, s * 0.56, s * 0.56), s * 0.08, s * 0.08);
    p.drawRect(QRectF(s * 0.38, s * 0.38, s * 0.24, s * 0.24));
    // Each offset places one pin on each of the four sides, twelve in all. The pins stop at 0.2
    // and 0.8, where half the pen's width makes them touch the body's outline at 0.22 and 0.78.
    for (const qreal t : {0.36, 0.5, 0.64}) {
        p.drawLine(QPointF(s * t, s * 0.06), QPointF(s * t, s * 0.2));
        p.drawLine(QPointF(s * t, s * 0.8), QPointF(s * t, s * 0.94));
        p.drawLine(QPointF(s * 0.06, s * t), QPointF(s * 0.2, s * t));
        p.drawLine(QPointF(s * 0.8, s * t), QPointF(s * 0.94, s * t));
    }
}

void chevronRight(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(roundPen(tint, s * 0.12));
    // A polyline is neither closed nor filled, whatever the brush.
    p.drawPolyline(
        QPolygonF({QPointF(s * 0.38, s * 0.2), QPointF(s * 0.66, s * 0.5), QPointF(s * 0.38, s * 0.8)}));
}

void trash(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(roundPen(tint, s * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(s * 0.14, s * 0.24), QPointF(s * 0.86, s * 0.24));
    p.drawLine(QPointF(s * 0.4, s * 0.12), QPointF(s * 0.6, s * 0.12));
    // The can is left open at the top, beneath the lid at 0.24; being a polyline it gets no
    // closing stroke.
    p.drawPolyline(QPolygonF({QPointF(s * 0.24, s * 0.3), QPointF(s * 0.3, s * 0.9),
        QPointF(s * 0.7, s * 0.9), QPointF(s * 0.76, s * 0.3)}));
    p.drawLine(QPointF(s * 0.43, s * 0.4), QPointF(s * 0.43, s * 0.78));
    p.drawLine(QPointF(s * 0.57, s * 0.4), QPointF(s * 0.57, s * 0.78));
}

void textBadgePlus(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(roundPen(tint, s * 0.08));
    p.drawLine(QPointF(s * 0.08, s * 0.25), QPointF(s * 0.7, s * 0.25));
    p.drawLine(QPointF(s * 0.08, s * 0.45), QPointF(s * 0.7, s * 0.45));
    // The last line stops at 0.45 to stay clear of the plus, whose centre is (0.75, 0.73) and
    // whose arms are 0.18 long.
    p.drawLine(QPointF(s * 0.08, s * 0.65), QPointF(s * 0.45, s * 0.65));
    p.drawLine(QPointF(s * 0.75, s * 0.55), QPointF(s * 0.75, s * 0.91));
    p.drawLine(QPointF(s * 0.57, s * 0.73), QPointF(s * 0.93, s * 0.73));
}

void warningTriangle(QPainter &p, qreal s, const QColor &tint)
{
    QPainterPath triangle;
    triangle.moveTo(s * 0.5, s * 0.08);
    triangle.lineTo(s * 0.96, s * 0.88);
    triangle.lineTo(s * 0.04, s * 0.88);
    triangle.closeSubpath();
    // Stroking the outline in the fill colour with round joins rounds off the triangle's corners,
    // and widens it by half the pen, 0.03, on each side.
    p.setPen(roundPen(tint, s * 0.06));
    p.setBrush(tint);
    p.drawPath(triangle);
    p.setPen(roundPen(Qt::white, s * 0.1));
    p.drawLine(QPointF(s * 0.5, s * 0.36), QPointF(s * 0.5, s * 0.58));
    // A point drawn with a round-capped pen is a dot as wide as the pen, here the dot of the
    // exclamation mark.
    p.drawPoint(QPointF(s * 0.5, s * 0.74));
}

void bell(QPainter &p, qreal s, const QColor &tint)
{
    QPainterPath body;
    body.moveTo(s * 0.18, s * 0.74);
    // The second curve mirrors the first about x = 0.5, so a change to one side needs the matching
    // change to the other: 0.3 pairs with 0.7, 0.22 with 0.78.
    body.cubicTo(s * 0.3, s * 0.6, s * 0.22, s * 0.16, s * 0.5, s * 0.14);
    body.cubicTo(s * 0.78, s * 0.16, s * 0.7, s * 0.6, s * 0.82, s * 0.74);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawPath(body);
    // The clapper's top, 0.82 - 0.08 = 0.74, meets the lower edge of the body.
    p.drawEllipse(QPointF(s * 0.5, s * 0.82), s * 0.1, s * 0.08);
}

// A head over a pair of shoulders (the upper half of an ellipse standing on the rectangle's bottom).
QPainterPath figure(QPointF head, qreal radius, const QRectF &shoulders)
{
    QPainterPath path;
    path.addEllipse(head, radius, radius);
    QPainterPath body;
    body.moveTo(shoulders.bottomLeft());
    // Doubling the height puts the ellipse's centre on the rectangle's bottom: a top of 0.5 and a
    // height of 0.3 give an ellipse from 0.5 to 1.1 with its centre at 0.8. The negative sweep
    // runs clockwise from the left end over the top to the right end.
    body.arcTo(
        QRectF(shoulders.left(), shoulders.top(), shoulders.width(), shoulders.height() * 2), 180, -180);
    body.closeSubpath();
    path.addPath(body);
    return path;
}

// Three people: one in front, two behind it, set apart by a clear outline;
// filled, or drawn as outlines.
void threePeople(QPainter &p, qreal s, const QColor &tint, bool filled)
{
    // The same pen and brush serve the two figures behind and the front one, so both are kept for
    // use after the erasing step.
    const QPen pen = filled ? QPen(Qt::NoPen) : roundPen(tint, s * 0.06);
    const QBrush brush = filled ? QBrush(tint) : QBrush(Qt::NoBrush);
    p.setPen(pen);
    p.setBrush(brush);
    p.drawPath(figure(QPointF(s * 0.2, s * 0.34), s * 0.1, QRectF(s * 0.03, s * 0.5, s * 0.34, s * 0.3)));
    p.drawPath(figure(QPointF(s * 0.8, s * 0.34), s * 0.1, QRectF(s * 0.63, s * 0.5, s * 0.34, s * 0.3)));
    const QPainterPath front
        = figure(QPointF(s * 0.5, s * 0.3), s * 0.14, QRectF(s * 0.24, s * 0.52, s * 0.52, s * 0.38));
    // Erases the front figure's shape and a margin of half the pen, 0.06, from the two already
    // drawn, so the order of these steps matters. Black only marks what to erase. In the outlined
    // form this also keeps the rear outlines from showing through the front figure.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, s * 0.12));
    p.setBrush(Qt::black);
    p.drawPath(front);
    // Without the return to normal mode, the front figure would be erased again instead of drawn.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(pen);
    p.setBrush(brush);
    p.drawPath(front);
}

void people(QPainter &p, qreal s, const QColor &tint)
{
    threePeople(p, s, tint, true);
}

void peopleOutline(QPainter &p, qreal s, const QColor &tint)
{
    threePeople(p, s, tint, false);
}

// A person cut white into a filled disc.
void personCircle(QPainter &p, qreal s, const QColor &tint)
{
    disc(p, s, tint);
    QPainterPath inside;
    inside.addEllipse(QRectF(1, 1, s - 2, s - 2));
    // The shoulders reach down to 0.64 + 0.4 = 1.04, past the disc; clipping to the disc's own
    // circle cuts them along its edge. At size 100 they would end at 104, while the disc ends at
    // 99.
    p.setClipPath(inside);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(figure(QPointF(s * 0.5, s * 0.38), s * 0.17, QRectF(s * 0.2, s * 0.64, s * 0.6, s * 0.4)));
}

// One person with a plus beside the head: someone joining.
void personPlus(QPainter &p, qreal s, const QColor &tint)
{
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawPath(figure(QPointF(s * 0.36, s * 0.3), s * 0.15, QRectF(s * 0.06, s * 0.54, s * 0.6, s * 0.36)));
    p.setPen(roundPen(tint, s * 0.09));
    // The plus has its centre at (0.8, 0.45) with arms of 0.17, to the right of the head and above
    // the shoulders.
    p.drawLine(QPointF(s * 0.8, s * 0.28), QPointF(s * 0.8, s * 0.62));
    p.drawLine(QPointF(s * 0.63, s * 0.45), QPointF(s * 0.97, s * 0.45));
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. A new symbol needs a drawing function and an entry here.
const QHash<QString, Draw> &symbols()
{
    static const QHash<QString, Draw> table = {
        {QStringLiteral("checkmark.circle.fill"), checkmarkCircle},
        {QStringLiteral("wand.and.sparkles"), wand},
        {QStringLiteral("doc.on.clipboard"), clipboard},
        {QStringLiteral("sparkles"), sparkles},
        {QStringLiteral("sparkles.rectangle.stack"), sparklesStack},
        {QStringLiteral("plus.circle.fill"), plusCircle},
        {QStringLiteral("xmark.circle.fill"), xmarkCircle},
        {QStringLiteral("pencil.circle.fill"), pencilCircle},
        {QStringLiteral("trash.circle.fill"), trashCircle},
        {QStringLiteral("app.fill"), appTile},
        {QStringLiteral("app.badge.questionmark"), appQuestion},
        {QStringLiteral("magnifyingglass"), magnifier},
        {QStringLiteral("checkmark"), checkmark},
        {QStringLiteral("chevron.up.chevron.down"), chevrons},
        {QStringLiteral("text.badge.checkmark"), textBadgeCheck},
        {QStringLiteral("face.smiling"), smilingFace},
        {QStringLiteral("cpu"), cpu},
        {QStringLiteral("chevron.right"), chevronRight},
        {QStringLiteral("trash"), trash},
        {QStringLiteral("text.badge.plus"), textBadgePlus},
        {QStringLiteral("exclamationmark.triangle.fill"), warningTriangle},
        {QStringLiteral("bell.fill"), bell},
        {QStringLiteral("person.3.fill"), people},
        {QStringLiteral("person.3"), peopleOutline},
        {QStringLiteral("person.circle.fill"), personCircle},
        {QStringLiteral("person.badge.plus"), personPlus},
    };
    return table;
}

} // namespace

QPixmap symbolPixmap(const QString &name, int size, const QColor &tint, qreal devicePixelRatio)
{
    // Names must match exactly. glyphSymbol relies on the null pixmap for an unknown name to go on
    // to its own shapes and characters.
    const auto draw = symbols().constFind(name);
    if (draw == symbols().cend())
        return {};
    // The pixmap has size times ratio device pixels, while the functions still draw in logical
    // units: size 20 at ratio 1.5 allocates 30 by 30 and passes s = 20.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // The parts a symbol leaves bare must be transparent, and threePeople also erases back to this
    // state.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    (*draw)(p, qreal(size), tint);
    return pixmap;
}

} // namespace tovella
