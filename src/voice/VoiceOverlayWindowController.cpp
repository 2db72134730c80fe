#include "VoiceOverlayWindowController.h"

#include "VoiceOverlayView.h"
#include "platform/desktop/ScreenGeometry.h"

namespace tovella {

VoiceOverlayWindowController::VoiceOverlayWindowController(VoiceService *service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{
    m_overlayWindow = new VoiceOverlayView(m_service);
    connect(m_service, &VoiceService::stateChanged, this, &VoiceOverlayWindowController::updateVisibility);
    updateVisibility();
}

VoiceOverlayWindowController::~VoiceOverlayWindowController()
{
    delete m_overlayWindow.data();
}

VoiceOverlayWindowController *VoiceOverlayWindowController::shared()
{
    static auto *controller = new VoiceOverlayWindowController(VoiceService::shared());
    return controller;
}

VoiceOverlayView *VoiceOverlayWindowController::overlayWindow() const
{
    return m_overlayWindow;
}

bool VoiceOverlayWindowController::isShown(const VoiceState &state)
{
    return state.kind != VoiceState::Kind::idle;
}

QPointF VoiceOverlayWindowController::overlayOrigin(const QRectF &visibleFrame, QSizeF size)
{
    return {visibleFrame.center().x() - size.width() / 2,
        visibleFrame.y() + visibleFrame.height() - size.height() - topGap};
}

void VoiceOverlayWindowController::updateVisibility()
{
    if (!m_overlayWindow)
        return;
    if (!isShown(m_service->state())) {
        m_overlayWindow->hide();
        return;
    }
    ScreenGeometry::showOverlay(m_overlayWindow, &overlayOrigin);
}

} // namespace tovella
