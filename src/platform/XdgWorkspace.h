#pragma once

#include "platform/Workspace.h"

namespace tovella {

// Applications as the XDG desktop specifications define them: desktop-entry
// files in the "applications" folder of $XDG_DATA_HOME (by default
// ~/.local/share) and of each folder of $XDG_DATA_DIRS (by default
// /usr/local/share:/usr/share), in that order of precedence. The environment
// is read on every call.
class XdgWorkspace final : public Workspace
{
public:
    QStringList applicationFolders() const override;
    QList<DesktopApplication> applicationsIn(const QString &folder) const override;
    std::optional<DesktopApplication> applicationForId(const QString &id) const override;

    // Reads one desktop-entry file. None when it cannot be read, has no
    // [Desktop Entry] group, is not of type Application, or is marked Hidden
    // (the desktop's way of deleting an entry).
    static std::optional<DesktopApplication> readEntry(const QString &path);
};

} // namespace tovella
