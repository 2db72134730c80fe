/*
 * Animates three dots through one progress value each, from 0 to 1 and back. The constructor
 * builds an animation chain per dot, whose steps write the progress and ask for a repaint;
 * painting only reads it. Showing the widget resets and starts the chains, and hiding it stops
 * them, so nothing runs out of sight.
 */
#include "GlassDots.h"

#include "ui/GlassStyle.h"

#include <QPainter>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

namespace tovella {

GlassDots::GlassDots(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int i = 0; i < 3; ++i) {
        // After its delay each dot runs to full and back, ease-in-out both
        // ways, for ever.
        auto *pulse = new QSequentialAnimationGroup(this);
        for (const auto &[from, to] : {std::pair {0.0, 1.0}, std::pair {1.0, 0.0}}) {
            auto *half = new QVariantAnimation(pulse);
            half->setStartValue(from);
            half->setEndValue(to);
            half->setDuration(pulseMs);
            half->setEasingCurve(QEasingCurve::InOutSine);
            // The index is captured by value, so each chain keeps writing to its own dot.
            connect(half, &QVariantAnimation::valueChanged, this, [this, i](const QVariant &value) {
                m_progress[size_t(i)] = value.toReal();
                update();
            });
            pulse->addAnimation(half);
        }
        // Only the inner group loops, so the pause in the outer one is taken once: the dots start
        // at 0, 200 and 400 ms and keep that distance through their 1200 ms cycles.
        pulse->setLoopCount(-1);
        auto *run = new QSequentialAnimationGroup(this);
        run->addPause(i * staggerMs);
        run->addAnimation(pulse);
        m_animations[size_t(i)] = run;
    }
}

void GlassDots::reset()
{
    m_animating = false;
    for (QAbstractAnimation *animation : m_animations)
        animation->stop();
    // Stopping an animation leaves its last value in place, so the progress is cleared by hand.
    m_progress.fill(0.0);
    update();
}

void GlassDots::showEvent(QShowEvent *event)
{
    reset();
    m_animating = true;
    for (QAbstractAnimation *animation : m_animations)
        animation->start();
    QWidget::showEvent(event);
}

void GlassDots::hideEvent(QHideEvent *event)
{
    reset();
    QWidget::hideEvent(event);
}

void GlassDots::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        const qreal t = m_progress[size_t(i)];
        const qreal scale = 0.5 + 0.5 * t;
        const qreal opacity = 0.3 + 0.7 * t;
        // The centres lie at 3, 12 and 21 in a widget 24 wide. A dot grows around its centre: at
        // progress 0.5 it is 4.5 across at opacity 0.65.
        const QPointF center(i * (dotSize + spacing) + dotSize / 2.0, dotSize / 2.0);
        const qreal d = dotSize * scale;
        const QRectF dot(center.x() - d / 2, center.y() - d / 2, d, d);
        p.setOpacity(opacity);
        p.setBrush(GlassStyle::gradient(dot, {0.5, 0}, {0.5, 1},
            {GlassStyle::alpha(GlassStyle::purple(), 0.5), GlassStyle::alpha(GlassStyle::blue(), 0.3)}));
        p.drawEllipse(dot);
    }
}

} // namespace tovella
