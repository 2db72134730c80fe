#pragma once

#include "ParakeetService.h"
#include "VoiceService.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

namespace tovella {

class VoiceOverlayView;

// Owns the voice overlay panel and shows, hides and makes it click-through by
// itself from the voice state and the speech model's load state. The panel is
// built hidden on creation.
class VoiceOverlayWindowController : public QObject
{
    Q_OBJECT
public:
    // The panel's top edge sits this far below the top of the visible area.
    static constexpr qreal topGap = 100;

    struct Visibility
    {
        bool shown = false;
        // Clicks go to the window underneath.
        bool clickThrough = true;
        bool operator==(const Visibility &) const = default;
    };

    VoiceOverlayWindowController(VoiceService *voice, ParakeetService *parakeet, QObject *parent = nullptr);
    ~VoiceOverlayWindowController() override;

    static VoiceOverlayWindowController *shared();

    static Visibility visibility(const VoiceState &state, const ParakeetService::LoadState &load);
    // Origin (bottom-left corner, bottom-left coordinates) of a panel of the
    // size: centred on the visible area, near its top.
    static QPointF overlayOrigin(const QRectF &visibleFrame, QSizeF size);

    VoiceOverlayView *overlayWindow() const;
    bool isClickThrough() const;

private:
    void updateVisibility();

    VoiceService *m_voice;
    ParakeetService *m_parakeet;
    QPointer<VoiceOverlayView> m_overlayWindow;
};

} // namespace tovella
