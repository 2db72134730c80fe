#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tovella {

class Clock;
class LanguageManager;
class NotificationCenter;
class Timer;

// Guides the user to turning accessibility on: opens the desktop's
// accessibility settings, shows the small "Tovella Setup" window beside them,
// and checks once a second until Tovella may read other applications; then it
// closes the window and posts "accessibilityPermissionGranted" once.
class AccessibilityPermissionHelper : public QObject
{
    Q_OBJECT
public:
    static constexpr int helperDelayMs = 800;
    static constexpr int pollIntervalMs = 1000;
    // 350 by 180 for the guide, and a row for the button that turns
    // accessibility on.
    static constexpr QSize windowSize {350, 224};
    static inline const QString grantedNotification = QStringLiteral("accessibilityPermissionGranted");

    // A running application that may own the settings window.
    struct RunningApp
    {
        QString identifier;
        qint64 processId = 0;
    };
    // One entry of the on-screen window list: its owner and its bounds
    // ("X", "Y", "Width", "Height", measured from the top left, y down).
    struct WindowEntry
    {
        qint64 ownerPid = 0;
        std::optional<QVariantMap> bounds;
    };
    // A screen in bottom-left coordinates (y up).
    struct MainScreen
    {
        QRectF frame;
        QRectF visibleFrame;
    };

    // What the helper needs of the desktop; the defaults are the running desktop's.
    struct Desktop
    {
        std::function<bool()> isTrusted;
        std::function<bool()> openAccessibilitySettings;
        std::function<bool()> enableAccessibility;
        std::function<QList<RunningApp>()> runningApplications;
        std::function<std::optional<QList<WindowEntry>>()> onScreenWindows;
        std::function<std::optional<MainScreen>()> mainScreen;
        // Moves a window to a bottom-left origin.
        std::function<void(QWidget *window, QPointF origin)> placeWindow;
    };

    AccessibilityPermissionHelper(Desktop desktop, Clock *clock, NotificationCenter *notifications,
        LanguageManager *languageManager, QObject *parent = nullptr);
    ~AccessibilityPermissionHelper() override;

    static AccessibilityPermissionHelper *shared();
    // The running desktop's operations (X11 window list, AT-SPI status, the
    // desktop's settings program).
    static Desktop currentDesktop();

    void showPermissionPrompt();
    void openAccessibilitySettings();
    void showHelperWindow();
    std::optional<QRectF> systemSettingsWindowFrame() const;
    void startPolling();
    void dismissHelper();

    QWidget *helperWindow() const { return m_helperWindow.data(); }
    bool isPolling() const { return m_checkTimer != nullptr; }

    // The settings window's frame in bottom-left coordinates: the first entry
    // owned by pid with usable bounds (missing X and Y count as 0, missing
    // width and height as 800 by 600); none without such an entry or without
    // a main screen (whose frame height turns the top-left bounds over).
    static std::optional<QRectF> settingsFrameFrom(
        const QList<WindowEntry> &windows, qint64 pid, std::optional<qreal> mainScreenHeight);
    // Where the helper window's bottom-left corner goes: 20 points right of
    // the settings window and 80 below its middle, else right of the main
    // screen's centre, else at the origin.
    static QPointF helperWindowOrigin(
        const std::optional<QRectF> &settingsFrame, const std::optional<QRectF> &visibleFrame);

Q_SIGNALS:
    void helperWindowShown();

private:
    Desktop m_desktop;
    Clock *m_clock;
    NotificationCenter *m_notifications;
    LanguageManager *m_languageManager;
    QPointer<QWidget> m_helperWindow;
    std::unique_ptr<Timer> m_checkTimer;
};

} // namespace tovella
