#include "Symbols.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace tovella {

namespace {

using Painter = std::function<void(QPainter &p, qreal s, const QColor &tint)>;

// The settings window's list symbols, drawn with lines rather than glyphs so
// they look the same whatever fonts the desktop has.
const QHash<QString, Painter> &linePainters()
{
    static const QHash<QString, Painter> painters = {
        {QStringLiteral("chevron.right"),
            [](QPainter &p, qreal s, const QColor &tint) {
                p.setPen(QPen(tint, s * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPolyline(QPolygonF(
                    {QPointF(s * 0.38, s * 0.2), QPointF(s * 0.66, s * 0.5), QPointF(s * 0.38, s * 0.8)}));
            }},
        {QStringLiteral("magnifyingglass"),
            [](QPainter &p, qreal s, const QColor &tint) {
                p.setPen(QPen(tint, s * 0.1, Qt::SolidLine, Qt::RoundCap));
                p.drawEllipse(QRectF(s * 0.14, s * 0.14, s * 0.5, s * 0.5));
                p.drawLine(QPointF(s * 0.56, s * 0.56), QPointF(s * 0.86, s * 0.86));
            }},
        {QStringLiteral("plus.circle.fill"),
            [](QPainter &p, qreal s, const QColor &tint) {
                p.setPen(Qt::NoPen);
                p.setBrush(tint);
                p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
                p.setPen(QPen(Qt::white, s * 0.1, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(s * 0.5, s * 0.28), QPointF(s * 0.5, s * 0.72));
                p.drawLine(QPointF(s * 0.28, s * 0.5), QPointF(s * 0.72, s * 0.5));
            }},
        {QStringLiteral("xmark.circle.fill"),
            [](QPainter &p, qreal s, const QColor &tint) {
                p.setPen(Qt::NoPen);
                p.setBrush(tint);
                p.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
                p.setPen(QPen(Qt::white, s * 0.1, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(s * 0.34, s * 0.34), QPointF(s * 0.66, s * 0.66));
                p.drawLine(QPointF(s * 0.66, s * 0.34), QPointF(s * 0.34, s * 0.66));
            }},
        {QStringLiteral("trash"),
            [](QPainter &p, qreal s, const QColor &tint) {
                p.setPen(QPen(tint, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawLine(QPointF(s * 0.14, s * 0.24), QPointF(s * 0.86, s * 0.24));
                p.drawLine(QPointF(s * 0.4, s * 0.12), QPointF(s * 0.6, s * 0.12));
                p.drawPolyline(QPolygonF({QPointF(s * 0.24, s * 0.3), QPointF(s * 0.3, s * 0.9),
                    QPointF(s * 0.7, s * 0.9), QPointF(s * 0.76, s * 0.3)}));
                p.drawLine(QPointF(s * 0.43, s * 0.4), QPointF(s * 0.43, s * 0.78));
                p.drawLine(QPointF(s * 0.57, s * 0.4), QPointF(s * 0.57, s * 0.78));
            }},
        {QStringLiteral("text.badge.plus"),
            [](QPainter &p, qreal s, const QColor &tint) {
                p.setPen(QPen(tint, s * 0.08, Qt::SolidLine, Qt::RoundCap));
                for (const qreal y : {0.25, 0.45, 0.65})
                    p.drawLine(QPointF(s * 0.08, s * y), QPointF(s * (y < 0.5 ? 0.7 : 0.45), s * y));
                p.drawLine(QPointF(s * 0.75, s * 0.55), QPointF(s * 0.75, s * 0.91));
                p.drawLine(QPointF(s * 0.57, s * 0.73), QPointF(s * 0.93, s * 0.73));
            }},
    };
    return painters;
}

} // namespace

QPixmap symbolPixmap(const QString &name, int size, const QColor &tint, qreal devicePixelRatio)
{
    if (const auto painter = linePainters().constFind(name); painter != linePainters().cend()) {
        QPixmap pixmap(QSize(size, size) * devicePixelRatio);
        pixmap.setDevicePixelRatio(devicePixelRatio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        (*painter)(p, size, tint);
        return pixmap;
    }
    const bool check = name == u"checkmark.circle.fill";
    const bool wand = name == u"wand.and.sparkles";
    const bool clipboard = name == u"doc.on.clipboard";
    if (!check && !wand && !clipboard)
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
