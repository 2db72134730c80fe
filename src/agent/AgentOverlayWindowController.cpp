#include "AgentOverlayWindowController.h"

#include "AgentOverlayView.h"
#include "AgentService.h"
#include "platform/desktop/ScreenGeometry.h"

namespace tovella {

AgentOverlayWindowController::AgentOverlayWindowController(AgentConversation *service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{
    m_overlayWindow = new AgentOverlayView(m_service);
    connect(
        m_service, &AgentConversation::stateChanged, this, &AgentOverlayWindowController::updateVisibility);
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
    ScreenGeometry::showOverlay(m_overlayWindow, &overlayOrigin);
}

} // namespace tovella
