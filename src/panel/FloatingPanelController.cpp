#include "FloatingPanelController.h"

#include "ContextModePanelView.h"
#include "FloatingPanelView.h"

#include <QPropertyAnimation>

namespace tovella {

namespace {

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

void placeWindow(QWidget *window, QPointF origin, QSizeF size, const ScreenGeometry &screens)
{
    window->move(screens.windowPositionToQt(origin, size).toPoint());
}

} // namespace

FloatingPanelController::FloatingPanelController(RunningApplications *runningApplications, QObject *parent)
    : QObject(parent)
    , m_runningApplications(runningApplications)
{ }

FloatingPanelController::~FloatingPanelController()
{
    delete m_panelWindow.data();
    delete m_contextPanelWindow.data();
}

FloatingPanelView *FloatingPanelController::panelWindow() const
{
    return m_panelWindow;
}

ContextModePanelView *FloatingPanelController::contextPanelWindow() const
{
    return m_contextPanelWindow;
}

FloatingPanelController *FloatingPanelController::shared()
{
    static auto *controller = new FloatingPanelController();
    return controller;
}

void FloatingPanelController::setUp()
{
    if (m_isSetup)
        return;
    m_isSetup = true;
    m_panelWindow = new FloatingPanelView(this);
}

void FloatingPanelController::showPanelDirectly(const QString &text, QPointF point)
{
    setUp();
    setSelectedText(text);
    setResult(QString());
    setErrorMessage(std::nullopt);

    const ScreenGeometry screens = ScreenGeometry::current();
    const QPointF origin = panelOrigin(point, screens, ScreenGeometry::mouseLocation());
    if (m_panelWindow) {
        placeWindow(m_panelWindow, origin, panelSize, screens);
        m_panelWindow->setWindowOpacity(0);
        m_panelWindow->show();
        m_panelWindow->raise();
        fadeWindow(m_panelWindow, 1, QEasingCurve::OutCubic);
    }
    setPanelExpanded(true);
}

void FloatingPanelController::showContextModePanel(const QString &context, QPointF point)
{
    setUp();
    m_originalApp = m_runningApplications ? m_runningApplications->frontmostApplication() : std::nullopt;

    setContextMode(true);
    setContextText(context);
    setResult(QString());
    setErrorMessage(std::nullopt);
    setPanelExpanded(false);

    if (!m_contextPanelWindow)
        m_contextPanelWindow = new ContextModePanelView(this);

    const ScreenGeometry screens = ScreenGeometry::current();
    const QPointF origin = contextPanelOrigin(point, screens, ScreenGeometry::mouseLocation());
    placeWindow(m_contextPanelWindow, origin, contextPanelSize, screens);
    m_contextPanelWindow->setWindowOpacity(0);
    m_contextPanelWindow->show();
    m_contextPanelWindow->raise();
    // Unlike the floating panel this one takes the keyboard: the user types
    // into it.
    m_contextPanelWindow->activateWindow();
    fadeWindow(m_contextPanelWindow, 1, QEasingCurve::OutCubic);
}

void FloatingPanelController::hideAll()
{
    if (m_isSetup) {
        for (QWidget *window :
            {static_cast<QWidget *>(m_panelWindow), static_cast<QWidget *>(m_contextPanelWindow)}) {
            if (window) {
                stopFades(window);
                window->hide();
            }
        }
    }
    setPanelExpanded(false);
    setContextMode(false);
    setResult(QString());
    setErrorMessage(std::nullopt);
}

void FloatingPanelController::collapsePanel()
{
    auto finish = [this] {
        setPanelExpanded(false);
        setResult(QString());
        setErrorMessage(std::nullopt);
    };
    if (!m_panelWindow || !m_panelWindow->isVisible()) {
        finish();
        return;
    }
    QPointer<FloatingPanelView> window = m_panelWindow;
    fadeWindow(m_panelWindow, 0, QEasingCurve::Linear, [window, finish] {
        if (window)
            window->hide();
        finish();
    });
}

QPointF FloatingPanelController::panelOrigin(QPointF point, const ScreenGeometry &screens, QPointF mouse)
{
    const QPointF proposed(point.x() - panelSize.width() / 2, point.y() - panelSize.height() - pointerGap);
    return constrainedOrigin(proposed, panelSize, screens, mouse);
}

QPointF FloatingPanelController::contextPanelOrigin(
    QPointF point, const ScreenGeometry &screens, QPointF mouse)
{
    const QPointF proposed(
        point.x() - contextPanelSize.width() / 2, point.y() - contextPanelSize.height() - pointerGap);
    return constrainedOrigin(proposed, contextPanelSize, screens, mouse);
}

QPointF FloatingPanelController::constrainedOrigin(
    QPointF origin, QSizeF size, const ScreenGeometry &screens, QPointF mouse)
{
    auto screen = screens.screenContaining(origin);
    if (!screen)
        screen = screens.mainScreen(mouse);
    if (!screen)
        return origin;
    const QRectF &area = screen->visibleFrame;
    const qreal minX = area.x(), maxX = area.x() + area.width();
    const qreal minY = area.y(), maxY = area.y() + area.height();
    qreal x = origin.x(), y = origin.y();
    // Right and bottom first, so that left and top win for oversized windows.
    if (x + size.width() > maxX)
        x = maxX - size.width() - screenMargin;
    if (x < minX)
        x = minX + screenMargin;
    if (y < minY)
        y = minY + screenMargin;
    if (y + size.height() > maxY)
        y = maxY - size.height() - screenMargin;
    return {x, y};
}

void FloatingPanelController::setPanelExpanded(bool value)
{
    if (m_isPanelExpanded == value)
        return;
    m_isPanelExpanded = value;
    Q_EMIT isPanelExpandedChanged();
}

void FloatingPanelController::setSelectedText(const QString &value)
{
    if (m_selectedText == value)
        return;
    m_selectedText = value;
    Q_EMIT selectedTextChanged();
}

void FloatingPanelController::setResult(const QString &value)
{
    if (m_result == value)
        return;
    m_result = value;
    Q_EMIT resultChanged();
}

void FloatingPanelController::setErrorMessage(const std::optional<QString> &value)
{
    if (m_errorMessage == value)
        return;
    m_errorMessage = value;
    Q_EMIT errorMessageChanged();
}

void FloatingPanelController::setContextMode(bool value)
{
    if (m_isContextMode == value)
        return;
    m_isContextMode = value;
    Q_EMIT isContextModeChanged();
}

void FloatingPanelController::setContextText(const QString &value)
{
    if (m_contextText == value)
        return;
    m_contextText = value;
    Q_EMIT contextTextChanged();
}

} // namespace tovella
