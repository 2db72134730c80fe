/*
 * Draws a check box as a sliding switch while the inherited QCheckBox keeps the checked state.
 * Each paint derives the geometry from the widget's current rectangle, so a new tint needs just a
 * repaint.
 */
#include "ToggleSwitch.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace tovella {

ToggleSwitch::ToggleSwitch(QWidget *parent)
    : QCheckBox(parent)
    , m_tint(QColor(0, 122, 255))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToggleSwitch::setTint(const QColor &tint)
{
    m_tint = tint;
    update();
}

QSize ToggleSwitch::sizeHint() const
{
    return {38, 22};
}

bool ToggleSwitch::hitButton(const QPoint &pos) const
{
    // The whole rectangle takes the click, not just the area the style would give a check box.
    return rect().contains(pos);
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    QColor off = palette().color(QPalette::Mid);
    if (!isEnabled())
        off.setAlpha(120);
    QColor on = m_tint;
    if (!isEnabled())
        on.setAlpha(120);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? on : off);
    p.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 4;
    // At 38 by 22 the track is 36 by 20 and the knob 16 across, its left edge at 3 when off and 19
    // when on.
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        QPen ring(palette().color(QPalette::Highlight), 1.5);
        p.setPen(ring);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-0.5, -0.5, 0.5, 0.5), radius, radius);
    }
}

} // namespace tovella
