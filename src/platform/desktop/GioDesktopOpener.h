#pragma once

#include "platform/DesktopOpener.h"

namespace tovella {

// Opens links, files and applications as the desktop does: the default
// application comes from the user's and the system's mimeapps.list, and GIO
// starts it from its desktop entry (never through a shell; paths and links are
// arguments). A file is revealed by the session's file manager
// (org.freedesktop.FileManager1), else its folder opens in the folder handler.
class GioDesktopOpener final : public DesktopOpener
{
public:
    Result openUrl(const QUrl &url) override;
    Result openFile(const QString &path) override;
    bool hasApplicationDeclaring(const QString &type) override;
    Result revealFile(const QString &path) override;
    Result launchApplication(const QString &name) override;

    // "~" and "~/..." become paths in the home folder; a relative path is
    // taken from the working folder. Other paths are made absolute and clean.
    static QString expandedPath(const QString &path);
};

} // namespace tovella
