#include "AgentOverlayWindowController.h"

#include "AgentOverlayView.h"
#include "AgentService.h"
#include "platform/Workspace.h"
#include "platform/desktop/ScreenGeometry.h"
#include "platform/desktop/X11WindowHints.h"

namespace tovella {

AgentOverlayWindowController::AgentOverlayWindowController(
    AgentConversation *service, RunningApplications *running, Clock *clock, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_running(running)
{
    m_overlayWindow = new AgentOverlayView(m_service, clock);
    // After the view's own reaction, so the field has the focus by the time
    // the panel is made key.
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

void AgentOverlayWindowController::position()
{
    // Without a screen the panel stays where it was.
    const ScreenGeometry screens = ScreenGeometry::current();
    const auto screen = screens.mainScreen(ScreenGeometry::mouseLocation());
    if (!screen)
        return;
    const QSizeF size = m_overlayWindow->size();
    m_overlayWindow->move(
        screens.windowPositionToQt(overlayOrigin(screen->visibleFrame, size), size).toPoint());
}

void AgentOverlayWindowController::makeKeyAndOrderFront()
{
    AgentOverlayView *window = m_overlayWindow;
    if (!window->isVisible()) {
        if (m_running)
            m_previous = m_running->frontmostApplication();
        X11WindowHints::showOnAllDesktops(window);
        window->show();
        X11WindowHints::showOnAllDesktops(window);
    }
    window->raise();
    window->activateWindow();
}

void AgentOverlayWindowController::updateVisibility(const AgentState &state)
{
    if (!m_overlayWindow)
        return;
    switch (state.kind()) {
    case AgentState::Kind::idle: {
        if (!m_overlayWindow->isVisible())
            return;
        // The keyboard goes back only when the panel had it: a user who
        // moved on to another window keeps that one.
        const bool hadKeyboard = m_overlayWindow->isActiveWindow();
        X11WindowHints::hideAndRelease(m_overlayWindow);
        const auto previous = std::exchange(m_previous, std::nullopt);
        if (hadKeyboard && previous && m_running)
            m_running->activate(*previous);
        return;
    }
    case AgentState::Kind::thinking:
    case AgentState::Kind::executing:
        position();
        // A shown panel keeps whatever focus it has.
        if (!m_overlayWindow->isVisible())
            makeKeyAndOrderFront();
        return;
    default:
        position();
        makeKeyAndOrderFront();
        return;
    }
}

} // namespace tovella
