#include "Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace tovella {

QPixmap symbolPixmap(const QString &name, int size, const QColor &tint, qreal devicePixelRatio)
{
    const bool check = name == u"checkmark.circle.fill";
    const bool wand = name == u"wand.and.sparkles";
    const bool clipboard = name == u"doc.on.clipboard";
    const bool xmark = name == u"xmark.circle.fill";
    const bool warning = name == u"exclamationmark.triangle.fill";
    const bool bell = name == u"bell.fill";
    if (!check && !wand && !clipboard && !xmark && !warning && !bell)
        return {};
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    if (check) {
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(QRectF(1, 1, s - 2, s - 2));
        QPen pen(Qt::white, s * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        QPainterPath tick;
        tick.moveTo(s * 0.28, s * 0.52);
        tick.lineTo(s * 0.44, s * 0.68);
        tick.lineTo(s * 0.73, s * 0.36);
        p.drawPath(tick);
    } else if (xmark) {
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(QRectF(1, 1, s - 2, s - 2));
        p.setPen(QPen(Qt::white, s * 0.1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.35, s * 0.35), QPointF(s * 0.65, s * 0.65));
        p.drawLine(QPointF(s * 0.65, s * 0.35), QPointF(s * 0.35, s * 0.65));
    } else if (warning) {
        QPainterPath triangle;
        triangle.moveTo(s * 0.5, s * 0.08);
        triangle.lineTo(s * 0.96, s * 0.88);
        triangle.lineTo(s * 0.04, s * 0.88);
        triangle.closeSubpath();
        p.setPen(QPen(tint, s * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(tint);
        p.drawPath(triangle);
        p.setPen(QPen(Qt::white, s * 0.1, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.5, s * 0.36), QPointF(s * 0.5, s * 0.58));
        p.drawPoint(QPointF(s * 0.5, s * 0.74));
    } else if (bell) {
        QPainterPath body;
        body.moveTo(s * 0.18, s * 0.74);
        body.cubicTo(s * 0.3, s * 0.6, s * 0.22, s * 0.16, s * 0.5, s * 0.14);
        body.cubicTo(s * 0.78, s * 0.16, s * 0.7, s * 0.6, s * 0.82, s * 0.74);
        body.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawPath(body);
        p.drawEllipse(QPointF(s * 0.5, s * 0.82), s * 0.1, s * 0.08);
    } else if (clipboard) {
        p.setPen(QPen(tint, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(s * 0.2, s * 0.16, s * 0.6, s * 0.74), s * 0.08, s * 0.08);
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(s * 0.36, s * 0.08, s * 0.28, s * 0.16), s * 0.04, s * 0.04);
        for (const qreal y : {0.45, 0.6, 0.75})
            p.drawLine(QPointF(s * 0.34, s * y), QPointF(s * 0.66, s * y));
    } else {
        QPen pen(tint, s * 0.1, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(s * 0.2, s * 0.8), QPointF(s * 0.62, s * 0.38));
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        for (const QPointF &c :
            {QPointF(s * 0.75, s * 0.22), QPointF(s * 0.4, s * 0.18), QPointF(s * 0.82, s * 0.55)})
            p.drawEllipse(c, s * 0.07, s * 0.07);
    }
    return pixmap;
}

} // namespace tovella
