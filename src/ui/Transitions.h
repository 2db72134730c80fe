#pragma once

#include <QtGlobal>

#include <functional>

class QWidget;

namespace tovella {

// Fades a widget in over the duration, easing out; step, when given, is
// called with the progress (0 to 1) on every frame so the caller can move
// the widget along. Nothing is left on the widget once it is in.
void fadeIn(QWidget *widget, int durationMs, std::function<void(qreal progress)> step = {});

} // namespace tovella
