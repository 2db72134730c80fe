#include "AgentOverlayWindowController.h"

#include "AgentOverlayView.h"
#include "AgentService.h"
#include "platform/desktop/ScreenGeometry.h"

namespace tovella {

AgentOverlayWindowController::AgentOverlayWindowController(AgentService *service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{
    m_overlayWindow = new AgentOverlayView(m_service);
    connect(m_service, &AgentService::stateChanged, this, &AgentOverlayWindowController::updateVisibility);
    updateVisibility(m_service->state());
}

AgentOverlayWindowController::~AgentOverlayWindowController()
{
    delete m_overlayWindow.data();
}

AgentOverlayWindowController *AgentOverlayWindowController::shared()
{
    static auto *controller = new AgentOverlayWindowController(AgentService::shared());
    return controller;
}

AgentOverlayView *AgentOverlayWindowController::overlayWindow() const
{
    return m_overlayWindow;
}

QPointF AgentOverlayWindowController::overlayOrigin(const QRectF &visibleFrame, QSizeF size)
{
    return {visibleFrame.center().x() - size.width() / 2,
        visibleFrame.y() + visibleFrame.height() - size.height() - topGap};
}

void AgentOverlayWindowController::updateVisibility(const AgentState &state)
{
    if (!m_overlayWindow)
        return;
    if (state.isIdle()) {
        m_overlayWindow->hide();
        return;
    }
    // Every other state places the panel at the top of the screen the user
    // works on.
    const ScreenGeometry screens = ScreenGeometry::current();
    if (const auto screen = screens.mainScreen(ScreenGeometry::mouseLocation())) {
        const QSizeF size = m_overlayWindow->size();
        m_overlayWindow->move(
            screens.windowPositionToQt(overlayOrigin(screen->visibleFrame, size), size).toPoint());
    }
    m_overlayWindow->show();
    m_overlayWindow->raise();
}

} // namespace tovella
