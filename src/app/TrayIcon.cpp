#include "TrayIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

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

QIcon trayBusyFrame(int frame)
{
    // Drawn once for the whole run and shown in turn: the tray keeps each
    // picture it is given in the pixmap cache, so a new drawing every turn
    // would pile up with every rewrite. Never freed, so that no picture
    // outlives the application at exit.
    static const auto *frames = [] {
        auto *drawn = new std::array<QIcon, trayBusyFrameCount>;
        for (int turn = 0; turn < trayBusyFrameCount; ++turn) {
            QPixmap pixmap(22, 22);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            p.translate(11, 11);
            p.rotate(turn * 360.0 / trayBusyFrameCount);
            for (int i = 0; i < 12; ++i) {
                QColor c(0x3a, 0x6e, 0xe8);
                c.setAlphaF(0.15 + 0.85 * i / 11.0);
                p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(0, -5), QPointF(0, -9));
                p.rotate(30);
            }
            p.end();
            (*drawn)[turn] = QIcon(pixmap);
        }
        return drawn;
    }();
    return (*frames)[((frame % trayBusyFrameCount) + trayBusyFrameCount) % trayBusyFrameCount];
}

} // namespace tovella
