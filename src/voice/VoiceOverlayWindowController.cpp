/*
 * Keeps the overlay window in step with two sources, the dictation state and the model's load
 * state. A change in either, and one call queued at construction, leads to updateVisibility, which
 * reads both current states, lets visibility fold them into two flags and applies these to the
 * window. The window is held in a QPointer, which turns null if the window is destroyed elsewhere,
 * so its users test it first.
 */
#include "VoiceOverlayWindowController.h"

#include "VoiceOverlayView.h"
#include "platform/desktop/ScreenGeometry.h"

namespace tovella {

VoiceOverlayWindowController::VoiceOverlayWindowController(
    VoiceService *voice, ParakeetService *parakeet, QObject *parent)
    : QObject(parent)
    , m_voice(voice)
    , m_parakeet(parakeet)
{
    m_overlayWindow = new VoiceOverlayView(m_voice, m_parakeet);
    // Each change is judged on a later turn of the event loop, from both
    // states as they are then.
    connect(m_voice, &VoiceService::stateChanged, this, &VoiceOverlayWindowController::updateVisibility,
        Qt::QueuedConnection);
    connect(m_parakeet, &ParakeetService::loadStateChanged, this,
        &VoiceOverlayWindowController::updateVisibility, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &VoiceOverlayWindowController::updateVisibility, Qt::QueuedConnection);
}

VoiceOverlayWindowController::~VoiceOverlayWindowController()
{
    delete m_overlayWindow.data();
}

VoiceOverlayWindowController *VoiceOverlayWindowController::shared()
{
    static auto *controller
        = new VoiceOverlayWindowController(VoiceService::shared(), ParakeetService::shared());
    return controller;
}

VoiceOverlayView *VoiceOverlayWindowController::overlayWindow() const
{
    return m_overlayWindow;
}

bool VoiceOverlayWindowController::isClickThrough() const
{
    return m_overlayWindow && m_overlayWindow->windowFlags().testFlag(Qt::WindowTransparentForInput);
}

VoiceOverlayWindowController::Visibility VoiceOverlayWindowController::visibility(
    const VoiceState &state, const ParakeetService::LoadState &load)
{
    using LoadKind = ParakeetService::LoadState::Kind;
    // A model being fetched or loaded outranks the dictation state: the panel shows even while the
    // dictation is idle.
    if (load.kind == LoadKind::downloading || load.kind == LoadKind::loading)
        return {true, true};
    switch (state.kind) {
    case VoiceState::Kind::idle:
        return {false, true};
    // Only these two states let the panel take clicks itself; an error is dismissed by a click on
    // the pill.
    case VoiceState::Kind::recording:
    case VoiceState::Kind::error:
        return {true, false};
    default:
        return {true, true};
    }
}

QPointF VoiceOverlayWindowController::overlayOrigin(const QRectF &visibleFrame, QSizeF size)
{
    // The y axis points up here. For a 1920 by 1080 frame at 0,0 and a 400 by 80 panel, x is 960 -
    // 200 = 760 and y is 1080 - 80 - 100 = 900, which puts the panel's top edge at 980.
    return {visibleFrame.center().x() - size.width() / 2,
        visibleFrame.y() + visibleFrame.height() - size.height() - topGap};
}

void VoiceOverlayWindowController::updateVisibility()
{
    if (!m_overlayWindow)
        return;
    const Visibility wanted = visibility(m_voice->state(), m_parakeet->loadState());
    if (wanted.clickThrough != isClickThrough())
        // Changing the flag takes the window off screen; it is shown again below when wanted.
        m_overlayWindow->setWindowFlag(Qt::WindowTransparentForInput, wanted.clickThrough);
    if (!wanted.shown) {
        m_overlayWindow->hide();
        return;
    }
    ScreenGeometry::showOverlay(m_overlayWindow, &overlayOrigin);
}

} // namespace tovella
