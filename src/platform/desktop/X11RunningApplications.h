#pragma once

#include "platform/Workspace.h"

#include <QHash>

#include <memory>

namespace tovella {

class X11Display;

// The frontmost application of an X11 desktop: the window the window manager
// names active (_NET_ACTIVE_WINDOW), else the window with the keyboard focus,
// tied to its desktop entry by what the window says of itself.
//
// The entry is, in this order: the one whose StartupWMClass is the window's
// WM_CLASS class or instance; the one whose id is that class or instance
// (exact case first, then ignoring case); the one whose Exec program is the
// executable of the window's process (_NET_WM_PID on this machine). The name
// is the entry's, else the window class, else the window title.
class X11RunningApplications final : public RunningApplications
{
public:
    explicit X11RunningApplications(Workspace *workspace = Workspace::shared());
    ~X11RunningApplications() override;

    std::optional<FrontmostApplication> frontmostApplication() const override;
    // Asks the window manager to activate the window (as a pager would, so it
    // is not refused as focus stealing); without one, raises and focuses the
    // window directly. False when the window no longer exists.
    bool activate(const FrontmostApplication &application) override;

    // Terminals that often run without a desktop entry of their own (xterm
    // started from a shell, a distribution that names its entry otherwise),
    // known by their window class.
    static bool isKnownTerminalClass(const QString &windowClass);

private:
    struct Entry
    {
        DesktopApplication app;
        // The program of its Exec line, resolved to a canonical path when first needed.
        mutable std::optional<QString> program;
        // Whether the Exec line gives the program nothing but the files to
        // open (no option such as "--preferences"); known with the program.
        mutable bool plainLaunch = false;
    };
    struct Folder
    {
        QByteArray stamp;
        QList<Entry> entries;
    };

    bool connect() const;
    unsigned long activeWindow() const;
    // The installed entries in order of precedence, read again when a folder changed.
    QList<const Entry *> entries() const;
    std::optional<DesktopApplication> entryFor(
        const QString &instance, const QString &windowClass, qint64 pid, bool local) const;
    QString programOf(const Entry &entry) const;

    Workspace *m_workspace;
    mutable std::unique_ptr<X11Display> m_display;
    mutable QHash<QString, Folder> m_folders;
};

} // namespace tovella
