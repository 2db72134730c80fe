#pragma once

#include "AgentState.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

namespace tovella {

class AgentOverlayView;
class AgentConversation;

// Owns the agent panel and shows or hides it by itself as the agent's state
// changes: hidden while idle, near the top of the screen otherwise.
class AgentOverlayWindowController : public QObject
{
    Q_OBJECT
public:
    // The panel's top edge sits this far below the top of the visible area.
    static constexpr qreal topGap = 40;

    explicit AgentOverlayWindowController(AgentConversation *service, QObject *parent = nullptr);
    ~AgentOverlayWindowController() override;

    static AgentOverlayWindowController *shared();

    // Origin (bottom-left corner, bottom-left coordinates) of a panel of the
    // size: centred on the visible area, near its top.
    static QPointF overlayOrigin(const QRectF &visibleFrame, QSizeF size);

    AgentOverlayView *overlayWindow() const;

private:
    void updateVisibility(const AgentState &state);

    AgentConversation *m_service;
    QPointer<AgentOverlayView> m_overlayWindow;
};

} // namespace tovella
