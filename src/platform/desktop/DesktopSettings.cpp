/*
 * Answers what is on the X11 screen and acts on the session's accessibility settings. The window
 * query opens its own display for each call and reads the window manager's list, then each
 * window's properties. The settings functions are independent of it: one compares class names with
 * a fixed list, one starts the first installed program that fits the session's desktop, and one
 * sets a property over D-Bus.
 */
#include "DesktopSettings.h"

#include "platform/desktop/X11Display.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tovella::DesktopSettings {

namespace {

struct SettingsProgram
{
    const char *desktop; // a word of $XDG_CURRENT_DESKTOP; empty for any desktop
    const char *program;
    QStringList arguments;
};

} // namespace

std::optional<QList<OnScreenWindow>> onScreenWindows()
{
    X11Display display;
    if (!display.open())
        return std::nullopt;
    Display *dpy = display.get();
    const unsigned long root = DefaultRootWindow(dpy);
    QList<unsigned long> stacking = display.cardinals(root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    // A list that is missing and one that is empty look the same here, so a screen without managed
    // windows also yields none.
    if (stacking.isEmpty())
        return std::nullopt;

    QList<OnScreenWindow> windows;
    // The list runs bottom to top.
    for (auto it = stacking.crbegin(); it != stacking.crend(); ++it) {
        const unsigned long window = *it;
        XWindowAttributes attributes {};
        bool mapped = false;
        // A window can close after the list was read, and X then answers with an error. The call
        // therefore runs inside checked, and mapped stays false so that the window is skipped.
        display.checked([&] { mapped = XGetWindowAttributes(dpy, window, &attributes) != 0; });
        if (!mapped || attributes.map_state != IsViewable)
            continue;
        OnScreenWindow entry;
        const QList<unsigned long> pid = display.cardinals(window, "_NET_WM_PID", XA_CARDINAL);
        // Zero stands for a window that does not state its process.
        entry.ownerPid = pid.isEmpty() ? 0 : qint64(pid.first());
        if (const std::optional<QByteArray> wmClass = display.bytes(window, "WM_CLASS")) {
            // The property holds two strings that each end in a zero byte: "xterm\0XTerm\0" splits
            // into xterm, XTerm and an empty rest. A missing part reads as empty.
            const QList<QByteArray> parts = wmClass->split('\0');
            entry.instance = QString::fromUtf8(parts.value(0));
            entry.windowClass = QString::fromUtf8(parts.value(1));
        }
        int x = 0;
        int y = 0;
        Window child = 0;
        // The x and y in the attributes are relative to the parent, often a frame added by the
        // window manager, so the window's origin is translated to the root instead. If that fails
        // the window is still listed, without bounds.
        if (display.checked([&] { XTranslateCoordinates(dpy, window, root, 0, 0, &x, &y, &child); }))
            entry.bounds = QRect(x, y, attributes.width, attributes.height);
        windows.append(entry);
    }
    return windows;
}

bool isSettingsApplication(const QString &instance, const QString &windowClass)
{
    static const QStringList names = {
        QStringLiteral("gnome-control-center"),
        QStringLiteral("org.gnome.settings"),
        QStringLiteral("systemsettings"),
        QStringLiteral("kcmshell6"),
        QStringLiteral("kcmshell5"),
        QStringLiteral("xfce4-accessibility-settings"),
        QStringLiteral("xfce4-settings-manager"),
        QStringLiteral("cinnamon-settings"),
        QStringLiteral("mate-at-properties"),
    };
    // The whole name must match, and only the input is lowered, so entries in the list have to be
    // lower case.
    return names.contains(instance.toLower()) || names.contains(windowClass.toLower());
}

bool openAccessibilitySettings()
{
    static const QList<SettingsProgram> programs = {
        {"GNOME", "gnome-control-center", {QStringLiteral("universal-access")}},
        {"KDE", "systemsettings", {QStringLiteral("kcm_access")}},
        {"XFCE", "xfce4-accessibility-settings", {}},
        {"X-Cinnamon", "cinnamon-settings", {QStringLiteral("universal-access")}},
        {"MATE", "mate-at-properties", {}},
    };
    // The variable can hold several words: "ubuntu:GNOME" gives two, and the second selects the
    // GNOME row.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    for (const SettingsProgram &candidate : programs) {
        if (!desktops.contains(QLatin1String(candidate.desktop), Qt::CaseInsensitive))
            continue;
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(candidate.program));
        // A program that is not installed or does not start lets the loop go on to later rows.
        // True means only that the process was started.
        if (!program.isEmpty() && QProcess::startDetached(program, candidate.arguments))
            return true;
    }
    return false;
}

bool enableAccessibility()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage request
        = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    // Properties.Set expects its value as a D-Bus variant; without the QDBusVariant wrapper a
    // plain boolean would be sent and the signature would not fit.
    request << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
            << QVariant::fromValue(QDBusVariant(true));
    // Blocks the calling thread for up to two seconds; an error reply or a timeout counts as
    // refused.
    return bus.call(request, QDBus::Block, 2000).type() == QDBusMessage::ReplyMessage;
}

} // namespace tovella::DesktopSettings
