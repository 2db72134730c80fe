#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tovella {

// One application as the desktop knows it: a desktop entry. Its id (the entry's
// file name without ".desktop") is the application's identifier everywhere in
// Tovella, for installed applications and for the frontmost window alike.
struct DesktopApplication
{
    QString id;
    // The entry's "Name", or the id when the entry has none.
    QString name;
    // The entry's "Icon": an absolute file path or an icon-theme name; empty when none.
    QString icon;
    // Absolute path of the entry file.
    QString path;
    // The entry's "StartupWMClass", which ties windows to the entry; empty when none.
    QString startupWMClass;
    // "NoDisplay=true": an application the desktop never offers in its menus.
    bool noDisplay = false;
    // The entry's "Categories" ("TerminalEmulator", "Office", ...).
    QStringList categories;

    bool operator==(const DesktopApplication &) const = default;
};

// The installed applications of the desktop. Every operation only reads the
// environment and files, so it may be called from any thread.
class Workspace
{
public:
    virtual ~Workspace();

    // The folders applications are installed in, the one that takes precedence first.
    virtual QStringList applicationFolders() const = 0;
    // The applications lying directly in one folder (subfolders are not
    // entered), in file-name order. A folder that cannot be listed gives none;
    // files that are not application entries, and entries the desktop never
    // offers in its menus (NoDisplay), are left out.
    virtual QList<DesktopApplication> applicationsIn(const QString &folder) const = 0;
    // The entry the desktop uses for an id, wherever it is installed, or none.
    virtual std::optional<DesktopApplication> applicationForId(const QString &id) const = 0;

    // The process-wide workspace of this desktop.
    static Workspace *shared();
};

} // namespace tovella

namespace tovella {

// The application that owns the active window of the desktop.
struct FrontmostApplication
{
    // The desktop-entry id, the same identifier the installed-application scan
    // gives; empty when the window belongs to no known entry.
    QString id;
    QString name;
    qint64 processId = 0;
    // The native window (an X11 window id) that was active.
    quint64 window = 0;
    // A terminal emulator, which takes its own copy and paste keys: its
    // desktop entry says so, or its window class is a known terminal's.
    bool isTerminal = false;
    // The class part of the window's WM_CLASS ("XTerm", "URxvt"); empty when
    // it has none.
    QString windowClass;
};

// The running applications of the desktop.
class RunningApplications
{
public:
    virtual ~RunningApplications();
    virtual std::optional<FrontmostApplication> frontmostApplication() const = 0;
    // Brings a window back to the front and gives it the focus; false when the
    // desktop refused.
    virtual bool activate(const FrontmostApplication &application) = 0;
};

} // namespace tovella
