/*
 * Leads the user through granting accessibility: it opens the desktop's settings, shows a setup
 * window after a delay, then polls until access is granted, closes the window and posts a
 * notification. Contact with the desktop goes through a struct of functions given to the
 * constructor, and shared() fills it with the real ones. To place the window, the settings
 * application's window is looked up and its bounds, measured down from the top of the screen, are
 * turned into a frame measured up from the bottom. If no such window is found, the main screen's
 * visible area is used instead.
 */
#include "AccessibilityPermissionHelper.h"

#include "app/AccessibilityHelperView.h"
#include "model/LanguageManager.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/desktop/AtspiAccessibility.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/ScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace tovella {

namespace {

// The setup window: title bar with a close button only, above normal windows.
// Closing it only hides it.
class HelperWindow : public QWidget
{
public:
    // Has no parent, so the helper that creates it must also delete it.
    HelperWindow()
        : QWidget(nullptr,
            Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
                | Qt::WindowStaysOnTopHint)
    {
        setWindowTitle(QStringLiteral("Tovella Setup"));
        setFixedSize(AccessibilityPermissionHelper::windowSize);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
};

// Accepts only the numeric types listed. A string such as "12" gives nothing, although QVariant
// itself could convert it.
std::optional<double> number(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

} // namespace

AccessibilityPermissionHelper::AccessibilityPermissionHelper(Desktop desktop, Clock *clock,
    NotificationCenter *notifications, LanguageManager *languageManager, QObject *parent)
    : QObject(parent)
    , m_desktop(std::move(desktop))
    , m_clock(clock)
    , m_notifications(notifications)
    , m_languageManager(languageManager)
{ }

AccessibilityPermissionHelper::~AccessibilityPermissionHelper()
{
    // Nothing else owns the parentless window; deleting null is harmless when none is open.
    delete m_helperWindow;
}

AccessibilityPermissionHelper *AccessibilityPermissionHelper::shared()
{
    // Created on the first call and kept until the process ends.
    static auto *instance = new AccessibilityPermissionHelper(
        currentDesktop(), Clock::system(), NotificationCenter::shared(), LanguageManager::shared());
    return instance;
}

AccessibilityPermissionHelper::Desktop AccessibilityPermissionHelper::currentDesktop()
{
    // One window-list read serves both questions of one placement.
    auto windows = std::make_shared<std::optional<QList<OnScreenWindow>>>();
    Desktop desktop;
    desktop.isTrusted = [] { return AtspiAccessibility::shared()->isTrusted(); };
    desktop.openAccessibilitySettings = [] { return DesktopSettings::openAccessibilitySettings(); };
    desktop.enableAccessibility = [] { return DesktopSettings::enableAccessibility(); };
    // Must run before onScreenWindows below: it reads the window list and stores it in the shared
    // slot, which is empty until then. If the read fails, no applications are returned.
    desktop.runningApplications = [windows] {
        *windows = DesktopSettings::onScreenWindows();
        // An application with two matching windows is listed twice; the later search then merely
        // repeats for the same process.
        QList<RunningApp> apps;
        for (const OnScreenWindow &window : windows->value_or(QList<OnScreenWindow>())) {
            if (window.ownerPid > 0
                && DesktopSettings::isSettingsApplication(window.instance, window.windowClass))
                apps.append(RunningApp {window.windowClass, window.ownerPid});
        }
        return apps;
    };
    desktop.onScreenWindows = [windows]() -> std::optional<QList<WindowEntry>> {
        if (!*windows)
            return std::nullopt;
        QList<WindowEntry> entries;
        for (const OnScreenWindow &window : **windows) {
            // A window without bounds stays in the list and is passed over by settingsFrameFrom().
            WindowEntry entry {window.ownerPid, std::nullopt};
            if (window.bounds) {
                entry.bounds = QVariantMap {{QStringLiteral("X"), window.bounds->x()},
                    {QStringLiteral("Y"), window.bounds->y()},
                    {QStringLiteral("Width"), window.bounds->width()},
                    {QStringLiteral("Height"), window.bounds->height()}};
            }
            entries.append(entry);
        }
        return entries;
    };
    desktop.mainScreen = []() -> std::optional<MainScreen> {
        const ScreenGeometry geometry = ScreenGeometry::current();
        const std::optional<ScreenGeometry::Screen> screen
            = geometry.mainScreen(ScreenGeometry::mouseLocation());
        if (!screen)
            return std::nullopt;
        return MainScreen {screen->frame, screen->visibleFrame};
    };
    desktop.placeWindow = [](QWidget *window, QPointF origin) {
        // The origin is measured from the bottom, so it is converted using the window's size,
        // which must already be set; HelperWindow fixes it in its constructor.
        window->move(ScreenGeometry::current().windowPositionToQt(origin, window->size()).toPoint());
    };
    return desktop;
}

void AccessibilityPermissionHelper::showPermissionPrompt()
{
    openAccessibilitySettings();
    // The guarded pointer turns the delayed call into nothing if the helper is destroyed during
    // the wait.
    QPointer<AccessibilityPermissionHelper> self(this);
    m_clock->singleShot(helperDelayMs, this, [self] {
        if (!self)
            return;
        self->showHelperWindow();
        self->startPolling();
    });
}

void AccessibilityPermissionHelper::openAccessibilitySettings()
{
    if (m_desktop.openAccessibilitySettings)
        m_desktop.openAccessibilitySettings();
}

// The first usable entry in list order wins. An entry is skipped if it belongs to another process,
// has no bounds or holds a non-numeric value under any key; a missing key only means its default,
// so an empty map gives 800 x 600 at X 0 and Y 0.
std::optional<QRectF> AccessibilityPermissionHelper::settingsFrameFrom(
    const QList<WindowEntry> &windows, qint64 pid, std::optional<qreal> mainScreenHeight)
{
    for (const WindowEntry &entry : windows) {
        if (entry.ownerPid != pid || !entry.bounds)
            continue;
        const QVariantMap &bounds = *entry.bounds;
        bool numbers = true;
        for (auto it = bounds.cbegin(); it != bounds.cend(); ++it)
            numbers = numbers && number(it.value()).has_value();
        if (!numbers)
            continue;
        // Without the screen's height the vertical axis cannot be flipped.
        if (!mainScreenHeight)
            continue;
        const auto value = [&](const char *key, double fallback) {
            const QVariant v = bounds.value(QString::fromLatin1(key));
            // The dereference relies on the loop above having found each value numeric.
            return v.isValid() ? *number(v) : fallback;
        };
        const double x = value("X", 0);
        const double y = value("Y", 0);
        const double width = value("Width", 800);
        const double height = value("Height", 600);
        // With a screen height of 1080, Y 100 and Height 600, the result's y is 1080 - 100 - 600 =
        // 380, the window's lower edge counted from the bottom.
        return QRectF(x, *mainScreenHeight - y - height, width, height);
    }
    return std::nullopt;
}

QPointF AccessibilityPermissionHelper::helperWindowOrigin(
    const std::optional<QRectF> &settingsFrame, const std::optional<QRectF> &visibleFrame)
{
    // The y axis points up here, so subtracting 80 goes below the centre. A frame at (100, 380) of
    // 800 x 600 has its right edge at 900 and its centre at y 680, giving (920, 600).
    if (settingsFrame)
        return QPointF(settingsFrame->right() + 20, settingsFrame->center().y() - 80);
    if (visibleFrame)
        return QPointF(visibleFrame->center().x() + 200, visibleFrame->center().y());
    return QPointF(0, 0);
}

std::optional<QRectF> AccessibilityPermissionHelper::systemSettingsWindowFrame() const
{
    if (!m_desktop.runningApplications || !m_desktop.onScreenWindows)
        return std::nullopt;
    // The applications are fetched before the windows, an order currentDesktop() depends on.
    // Without a main screen the height stays empty and no frame can result.
    for (const RunningApp &app : m_desktop.runningApplications()) {
        const std::optional<QList<WindowEntry>> windows = m_desktop.onScreenWindows();
        if (!windows)
            continue;
        std::optional<qreal> height;
        if (m_desktop.mainScreen) {
            if (const std::optional<MainScreen> screen = m_desktop.mainScreen())
                height = screen->frame.height();
        }
        if (std::optional<QRectF> frame = settingsFrameFrom(*windows, app.processId, height))
            return frame;
    }
    return std::nullopt;
}

void AccessibilityPermissionHelper::showHelperWindow()
{
    const std::optional<QRectF> settingsFrame = systemSettingsWindowFrame();
    auto *window = new HelperWindow;
    window->layout()->addWidget(
        new AccessibilityHelperView(m_clock, m_languageManager, m_desktop.enableAccessibility, window));
    std::optional<QRectF> visibleFrame;
    if (!settingsFrame && m_desktop.mainScreen) {
        if (const std::optional<MainScreen> screen = m_desktop.mainScreen())
            visibleFrame = screen->visibleFrame;
    }
    const QPointF origin = helperWindowOrigin(settingsFrame, visibleFrame);
    // With neither frame the origin is just (0, 0), so the window is not moved and its position is
    // left to the window system.
    if (m_desktop.placeWindow && (settingsFrame || visibleFrame))
        m_desktop.placeWindow(window, origin);
    window->show();
    window->raise();
    window->activateWindow();
    // A window from an earlier prompt is closed by now.
    if (m_helperWindow)
        m_helperWindow->deleteLater();
    m_helperWindow = window;
    // Emitted once the new window is stored and shown, so receivers find it in place.
    Q_EMIT helperWindowShown();
}

void AccessibilityPermissionHelper::startPolling()
{
    // Assigning destroys the timer of an earlier prompt, so at most one poll runs per helper.
    // Closing the window by hand does not stop it.
    m_checkTimer = m_clock->createTimer();
    m_checkTimer->setSingleShot(false);
    QPointer<AccessibilityPermissionHelper> self(this);
    connect(m_checkTimer.get(), &Timer::timeout, this, [self] {
        // Without an isTrusted function access never counts as granted, and the poll goes on.
        if (!self || !self->m_desktop.isTrusted || !self->m_desktop.isTrusted())
            return;
        // The window and timer are gone from the members before receivers hear of the grant. The
        // timer object itself outlives this call, and with it the lambda whose pointer the next
        // line still uses.
        self->dismissHelper();
        self->m_notifications->post(grantedNotification);
    });
    m_checkTimer->start(pollIntervalMs);
}

// May be called with nothing open or twice in a row: both members are empty afterwards, and each
// is checked first.
void AccessibilityPermissionHelper::dismissHelper()
{
    if (m_checkTimer) {
        m_checkTimer->stop();
        // Deleted later: this may run inside the timer's own signal.
        m_checkTimer.release()->deleteLater();
    }
    if (m_helperWindow) {
        m_helperWindow->close();
        m_helperWindow->deleteLater();
        m_helperWindow = nullptr;
    }
}

} // namespace tovella
