#include "TrayIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tovella {

QIcon makeTrayIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x3a, 0x6e, 0xe8));
        p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.22, s * 0.22);
        // A quill-like stroke: the mark of a writing tool.
        QPainterPath stroke;
        stroke.moveTo(s * 0.28, s * 0.74);
        stroke.cubicTo(s * 0.40, s * 0.40, s * 0.58, s * 0.26, s * 0.76, s * 0.22);
        stroke.cubicTo(s * 0.66, s * 0.42, s * 0.52, s * 0.58, s * 0.28, s * 0.74);
        p.setBrush(Qt::white);
        p.drawPath(stroke);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace tovella
