#pragma once

#include "platform/desktop/ScreenGeometry.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include <functional>
#include <optional>

class QWidget;

namespace tovella {

class ContextModePanelView;
class FloatingPanelController;
class FloatingPanelView;

// The two panel windows of the controller: building them, placing them near
// the pointer and inside the visible screen area, fading them in and out, and
// telling a press in one of this application's windows from a press elsewhere.
// It holds no panel state: the controller decides what is shown and when.
class PanelWindows : public QObject
{
    Q_OBJECT
public:
    // The views are built over controller, which they read and drive.
    explicit PanelWindows(FloatingPanelController *controller);
    ~PanelWindows() override;

    FloatingPanelView *panel() const;
    ContextModePanelView *contextPanel() const;

    // Builds the floating panel once.
    void createPanel();

    // Place a window centred above point (bottom-left coordinates), show it
    // transparent and fade it in. The floating panel never takes the focus;
    // the context panel takes the keyboard, as the user types into it.
    void showPanel(QPointF point);
    void showContextPanel(QPointF point);

    // Take a window off screen at once, stopping any fade.
    void hidePanel();
    void hideContextPanel();
    // Fade a shown window out and hide it, then run done; a window that is
    // not shown runs done at once.
    void fadeOutPanel(std::function<void()> done);
    void fadeOutContextPanel(std::function<void()> done);

    // A press at point (bottom-left coordinates) that went to one of this
    // application's windows or menus, the panels included. With its time
    // (the window system's clock), a press Qt has already delivered here
    // counts whatever has closed or moved since.
    bool pressIsOurs(QPointF point, std::optional<quint64> time = std::nullopt) const;
    // A press at point outside the window (a window never built is never missed).
    bool panelMissed(QPointF point) const;
    bool contextPanelMissed(QPointF point) const;

    // See FloatingPanelController, which publishes these.
    static QPointF constrainedOrigin(
        QPointF origin, QSizeF size, const ScreenGeometry &screens, QPointF mouse);
    static void keepOnScreen(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The times of the last presses Qt delivered to this application's
    // windows, the newest last.
    QList<quint64> m_deliveredPresses;
    QPointer<FloatingPanelController> m_controller;
    QPointer<FloatingPanelView> m_panel;
    QPointer<ContextModePanelView> m_contextPanel;
};

} // namespace tovella
