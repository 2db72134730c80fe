/*
 * Paints a three-quarter arc whose starting angle a timer advances, with the timer running only
 * between show and hide.
 */
#include "BusyIndicator.h"

#include "ui/ScreenStyle.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace tovella {

BusyIndicator::BusyIndicator(QWidget *parent, int diameter, QColor color)
    : QWidget(parent)
    , m_timer(new QTimer(this))
    , m_diameter(diameter)
    , m_color(color.isValid() ? color : ScreenStyle::secondaryColor())
{
    setFixedSize(diameter, diameter);
    setAccessibleName(tr("Loading..."));
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees at 80 ms make one turn in 960 ms.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = std::max(2.0, m_diameter / 9.0);
    p.setPen(QPen(m_color, pen, Qt::SolidLine, Qt::RoundCap));
    // Inset by the pen width so the stroke is not clipped at the edges.
    const QRectF r = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    // Qt counts sixteenths of a degree, anticlockwise, so the negated angle turns clockwise.
    p.drawArc(r, -m_angle * 16, 270 * 16);
}

void BusyIndicator::showEvent(QShowEvent *)
{
    m_timer->start();
}

void BusyIndicator::hideEvent(QHideEvent *)
{
    m_timer->stop();
}

} // namespace tovella
