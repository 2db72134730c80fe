/*
 * Builds the panel window around a single content widget and, when a resize reaches it while
 * visible, hands it to the controller to be kept on screen.
 */
#include "FloatingPanelView.h"

#include "FloatingPanelContentView.h"
#include "FloatingPanelController.h"

#include <QEvent>
#include <QVBoxLayout>

namespace tovella {

FloatingPanelView::FloatingPanelView(FloatingPanelController *controller)
    : QWidget(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::NoDropShadowWindowHint)
    , m_content(new FloatingPanelContentView(controller, this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("floatingPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the window to the content's size hint, so growing content resizes it and ends up in
    // event() below.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_content);
}

bool FloatingPanelView::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Resize && isVisible())
        FloatingPanelController::keepOnScreen(this);
    return handled;
}

} // namespace tovella
