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
