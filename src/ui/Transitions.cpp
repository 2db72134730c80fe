/*
 * Animates a widget's opacity from 0 to 1 through a temporary graphics effect, with one animation
 * value driving both the opacity and the caller's step.
 */
#include "Transitions.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

namespace tovella {

void fadeIn(QWidget *widget, int durationMs, std::function<void(qreal progress)> step)
{
    auto *fade = new QGraphicsOpacityEffect(widget);
    // Set before the effect is installed, so the widget doesn't flash at full opacity first.
    fade->setOpacity(0);
    widget->setGraphicsEffect(fade);
    auto *motion = new QVariantAnimation(widget);
    motion->setStartValue(0.0);
    motion->setEndValue(1.0);
    motion->setDuration(durationMs);
    motion->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(motion, &QVariantAnimation::valueChanged, widget,
        [fade, step = std::move(step)](const QVariant &value) {
            const qreal t = value.toReal();
            fade->setOpacity(t);
            if (step)
                step(t);
        });
    // Clearing the effect also deletes it.
    QObject::connect(
        motion, &QVariantAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    motion->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace tovella
