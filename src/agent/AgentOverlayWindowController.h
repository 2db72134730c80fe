#pragma once

#include "AgentState.h"
#include "platform/Workspace.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace tovella {

class AgentOverlayView;
class AgentConversation;
class Clock;
class RunningApplications;

// Owns the agent panel and shows, focuses or hides it by itself as the
// agent's state changes: hidden while idle, otherwise near the top of the
// screen under the pointer, on every desktop. The panel is made once and
// never closed. When it hides, the window that was active before it
// appeared gets the keyboard back.
class AgentOverlayWindowController : public QObject
{
    Q_OBJECT
public:
    // The panel's top edge sits this far below the top of the visible area.
    static constexpr qreal topGap = 40;

    // running: the desktop's windows, to give the keyboard back when the
    // panel hides; none leaves that to the window manager.
    explicit AgentOverlayWindowController(AgentConversation *service, RunningApplications *running = nullptr,
        Clock *clock = nullptr, QObject *parent = nullptr);
    ~AgentOverlayWindowController() override;

    static AgentOverlayWindowController *shared();

    // Origin (bottom-left corner, bottom-left coordinates) of a panel of the
    // size: centred on the visible area, near its top.
    static QPointF overlayOrigin(const QRectF &visibleFrame, QSizeF size);

    AgentOverlayView *overlayWindow() const;
    void setRunningApplications(RunningApplications *running) { m_running = running; }

private:
    void updateVisibility(const AgentState &state);
    void position();
    void makeKeyAndOrderFront();

    AgentConversation *m_service;
    RunningApplications *m_running;
    QPointer<AgentOverlayView> m_overlayWindow;
    // The window that was active when the panel appeared.
    std::optional<FrontmostApplication> m_previous;
};

} // namespace tovella
