#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace tovella {

// One top-level window on screen, as the window manager lists it.
struct OnScreenWindow
{
    qint64 ownerPid = 0;
    // WM_CLASS instance and class.
    QString instance;
    QString windowClass;
    // The window's frame in root coordinates (top left, y down); none when the
    // server did not tell.
    std::optional<QRect> bounds;
};

// The desktop's own settings application, and the accessibility switch of the
// session.
namespace DesktopSettings {

// The managed windows that are mapped, front to back; none without a window
// manager list (_NET_CLIENT_LIST_STACKING) or an X server.
std::optional<QList<OnScreenWindow>> onScreenWindows();

// Whether a window class names a desktop settings application.
bool isSettingsApplication(const QString &instance, const QString &windowClass);

// Starts the desktop's settings on its accessibility page (GNOME, KDE Plasma,
// Xfce, Cinnamon, MATE); false when this desktop has none installed.
bool openAccessibilitySettings();

// Turns on the accessibility bus for applications started from now on
// (org.a11y.Status IsEnabled on the session bus); false when refused.
bool enableAccessibility();

} // namespace DesktopSettings

} // namespace tovella
