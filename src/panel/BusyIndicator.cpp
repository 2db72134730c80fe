/*
 * Draws a faint ring with a quarter arc running round it. An endless animation started in the
 * constructor updates the angle and requests a repaint, and paintEvent() draws from that angle
 * alone.
 */
#include "BusyIndicator.h"

#include "PanelStyle.h"

#include <QPainter>
#include <QVariantAnimation>

namespace tovella {

BusyIndicator::BusyIndicator(int diameter, QWidget *parent)
    : QWidget(parent)
    , m_turn(new QVariantAnimation(this))
{
    setFixedSize(diameter, diameter);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(900);
    // A loop count of -1 repeats without end; 360 degrees looks the same as 0, so the restart does
    // not show.
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toReal();
        update();
    });
    m_turn->start();
}

void BusyIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = std::max(2.0, width() / 10.0);
    // A stroke is centred on its outline, so the inset keeps its outer half inside the widget.
    const QRectF box = QRectF(rect()).adjusted(pen, pen, -pen, -pen);
    QColor track = PanelStyle::secondaryText();
    track.setAlphaF(0.2);
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(box);
    painter.setPen(QPen(PanelStyle::secondaryText(), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt measures arcs in sixteenths of a degree, counter-clockwise; the minus sign turns the arc
    // clockwise.
    painter.drawArc(box, int(-m_angle * 16), 90 * 16);
}

} // namespace tovella
