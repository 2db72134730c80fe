#include "PanelWindows.h"

#include "ContextModePanelView.h"
#include "FloatingPanelController.h"
#include "FloatingPanelView.h"

#include <QApplication>
#include <QInputEvent>
#include <QLoggingCategory>
#include <QPropertyAnimation>

namespace tovella {

Q_DECLARE_LOGGING_CATEGORY(lcPanel)

namespace {

QString pointText(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

// Stops a fade under way, without running what was to follow it.
void stopFades(QWidget *window)
{
    const auto running = window->findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly);
    for (QPropertyAnimation *animation : running)
        animation->stop();
}

// Fades a window to the opacity; done runs once the fade has ended.
void fadeWindow(QWidget *window, qreal to, QEasingCurve curve, std::function<void()> done = {})
{
    stopFades(window);
    auto *animation = new QPropertyAnimation(window, "windowOpacity", window);
    animation->setDuration(FloatingPanelController::fadeDurationMs);
    animation->setEasingCurve(curve);
    animation->setEndValue(to);
    if (done)
        QObject::connect(animation, &QPropertyAnimation::finished, window, std::move(done));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The origin of a window of size centred above point, kept on screen.
QPointF originAbove(QPointF point, QSizeF size, const ScreenGeometry &screens)
{
    return PanelWindows::constrainedOrigin(
        QPointF(
            point.x() - size.width() / 2, point.y() - size.height() - FloatingPanelController::pointerGap),
        size, screens, point);
}

void placeWindow(QWidget *window, QPointF origin, QSizeF size, const ScreenGeometry &screens)
{
    window->move(screens.windowPositionToQt(origin, size).toPoint());
}

void hideNow(QWidget *window)
{
    if (window) {
        stopFades(window);
        window->hide();
    }
}

void fadeOut(QWidget *shown, std::function<void()> done)
{
    if (!shown || !shown->isVisible()) {
        done();
        return;
    }
    QPointer<QWidget> window = shown;
    fadeWindow(shown, 0, QEasingCurve::Linear, [window, done] {
        if (window)
            window->hide();
        done();
    });
}

} // namespace

PanelWindows::PanelWindows(FloatingPanelController *controller)
    : m_controller(controller)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

PanelWindows::~PanelWindows()
{
    delete m_panel.data();
    delete m_contextPanel.data();
}

FloatingPanelView *PanelWindows::panel() const
{
    return m_panel;
}

ContextModePanelView *PanelWindows::contextPanel() const
{
    return m_contextPanel;
}

void PanelWindows::createPanel()
{
    if (!m_panel)
        m_panel = new FloatingPanelView(m_controller);
}

void PanelWindows::showPanel(QPointF point)
{
    const ScreenGeometry screens = ScreenGeometry::current();
    if (m_panel)
        m_panel->adjustSize();
    const QSizeF size
        = m_panel ? QSizeF(m_panel->frameGeometry().size()) : FloatingPanelController::panelSize;
    const QPointF origin = originAbove(point, size, screens);
    qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: Panel position:" << pointText(origin);
    if (m_panel) {
        placeWindow(m_panel, origin, size, screens);
        m_panel->setWindowOpacity(0);
        m_panel->show();
        m_panel->raise();
        fadeWindow(m_panel, 1, QEasingCurve::OutCubic);
    }
}

void PanelWindows::showContextPanel(QPointF point)
{
    if (!m_contextPanel)
        m_contextPanel = new ContextModePanelView(m_controller);

    const ScreenGeometry screens = ScreenGeometry::current();
    // The frame counts: a title bar the window manager adds must not push
    // the panel's lower edge off the screen.
    const QSizeF size = m_contextPanel->frameGeometry().size();
    const QPointF origin = originAbove(point, size, screens);
    qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: Context panel position:" << pointText(origin);
    placeWindow(m_contextPanel, origin, size, screens);
    m_contextPanel->setWindowOpacity(0);
    m_contextPanel->show();
    m_contextPanel->raise();
    m_contextPanel->activateWindow();
    m_contextPanel->focusInput();
    fadeWindow(m_contextPanel, 1, QEasingCurve::OutCubic);
}

void PanelWindows::hidePanel()
{
    hideNow(m_panel);
}

void PanelWindows::hideContextPanel()
{
    hideNow(m_contextPanel);
}

void PanelWindows::fadeOutPanel(std::function<void()> done)
{
    fadeOut(m_panel, std::move(done));
}

void PanelWindows::fadeOutContextPanel(std::function<void()> done)
{
    fadeOut(m_contextPanel, std::move(done));
}

// Outside clicks.

namespace {

bool contains(QWidget *window, QPointF point)
{
    return ScreenGeometry::current().fromQt(QRectF(window->frameGeometry())).contains(point);
}

} // namespace

bool PanelWindows::eventFilter(QObject *watched, QEvent *event)
{
    // Every press from the window system reaches one of our windows before
    // any widget in it; the popup that holds the pointer gets those outside it.
    if (event->type() == QEvent::MouseButtonPress && event->spontaneous() && watched->isWindowType()) {
        constexpr qsizetype kept = 16;
        if (m_deliveredPresses.size() == kept)
            m_deliveredPresses.removeFirst();
        m_deliveredPresses.append(static_cast<QInputEvent *>(event)->timestamp());
    }
    return false;
}

bool PanelWindows::pressIsOurs(QPointF point, std::optional<quint64> time) const
{
    // The monitor sees every press on the desktop, ours included: a choice in
    // one of our menus (whose list may reach past the panel) or a click in
    // any of our windows is not a click elsewhere. It may tell of a press
    // late, when the menu has closed on the release already; Qt handles the
    // window system's events in order, so a press not yet delivered here
    // finds our windows and menus as they were when it happened.
    if (time && m_deliveredPresses.contains(*time))
        return true;
    if (QApplication::activePopupWidget())
        return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        // A window that lets clicks through (an overlay) never gets them.
        if (window->isVisible() && !window->windowFlags().testFlag(Qt::WindowTransparentForInput)
            && contains(window, point))
            return true;
    }
    return false;
}

bool PanelWindows::panelMissed(QPointF point) const
{
    return m_panel && !contains(m_panel, point);
}

bool PanelWindows::contextPanelMissed(QPointF point) const
{
    return m_contextPanel && !contains(m_contextPanel, point);
}

// Placement.

void PanelWindows::keepOnScreen(QWidget *window)
{
    const ScreenGeometry screens = ScreenGeometry::current();
    const QRectF frame = screens.fromQt(QRectF(window->frameGeometry()));
    const QPointF origin = constrainedOrigin(frame.topLeft(), frame.size(), screens, frame.center());
    if (origin != frame.topLeft())
        window->move(screens.windowPositionToQt(origin, frame.size()).toPoint());
}

QPointF PanelWindows::constrainedOrigin(
    QPointF origin, QSizeF size, const ScreenGeometry &screens, QPointF mouse)
{
    // The screen under the pointer comes first: a panel opened near the edge
    // of a screen must not land on its neighbour.
    auto screen = screens.screenContaining(mouse);
    if (!screen)
        screen = screens.screenContaining(origin);
    if (!screen) {
        screen = screens.mainScreen(mouse);
        if (screen)
            qCDebug(lcPanel).noquote() << "DEBUG FloatingPanel: Point" << pointText(origin)
                                       << "not on any screen, using screen with mouse at" << pointText(mouse);
    }
    if (!screen)
        return origin;
    const QRectF &area = screen->visibleFrame;
    qCDebug(lcPanel) << "DEBUG FloatingPanel: Screen frame:" << area;
    const qreal margin = FloatingPanelController::screenMargin;
    const qreal minX = area.x(), maxX = area.x() + area.width();
    const qreal minY = area.y(), maxY = area.y() + area.height();
    qreal x = origin.x(), y = origin.y();
    // Right and bottom first, so that left and top win for oversized windows.
    if (x + size.width() > maxX)
        x = maxX - size.width() - margin;
    if (x < minX)
        x = minX + margin;
    if (y < minY)
        y = minY + margin;
    if (y + size.height() > maxY)
        y = maxY - size.height() - margin;
    return {x, y};
}

} // namespace tovella
