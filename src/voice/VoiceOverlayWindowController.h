#pragma once

#include "VoiceService.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

namespace tovella {

class VoiceOverlayView;

// Owns the voice overlay panel and shows or hides it by itself as the voice
// service's state changes. The panel is built hidden on creation.
class VoiceOverlayWindowController : public QObject
{
    Q_OBJECT
public:
    // The panel's top edge sits this far below the top of the visible area.
    static constexpr qreal topGap = 100;

    explicit VoiceOverlayWindowController(VoiceService *service, QObject *parent = nullptr);
    ~VoiceOverlayWindowController() override;

    static VoiceOverlayWindowController *shared();

    // Whether the overlay is on screen in a state: everything but idle.
    static bool isShown(const VoiceState &state);
    // Origin (bottom-left corner, bottom-left coordinates) of a panel of the
    // size: centred on the visible area, near its top.
    static QPointF overlayOrigin(const QRectF &visibleFrame, QSizeF size);

    VoiceOverlayView *overlayWindow() const;

private:
    void updateVisibility();

    VoiceService *m_service;
    QPointer<VoiceOverlayView> m_overlayWindow;
};

} // namespace tovella
