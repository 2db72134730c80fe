#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tovella {

// Hands links, files and applications to the desktop. Every operation is
// synchronous and says whether the desktop took it: nothing counts as opened
// unless the desktop said so.
class DesktopOpener
{
public:
    // No text: done. A text: what went wrong, for the user.
    using Result = std::optional<QString>;

    virtual ~DesktopOpener();

    // A link (https, mailto, ...) in the application set for its scheme.
    virtual Result openUrl(const QUrl &url) = 0;
    // A file in the application set for its type.
    virtual Result openFile(const QString &path) = 0;
    // Whether the application set for type declares that type itself. One
    // that takes it only as a more general type (a text editor chosen for
    // text/calendar through text/plain) does not count.
    virtual bool hasApplicationDeclaring(const QString &type) = 0;
    // Shows the file (or folder) selected in the file manager.
    virtual Result revealFile(const QString &path) = 0;
    // Starts the application the desktop knows by this name.
    virtual Result launchApplication(const QString &name) = 0;

    static DesktopOpener *shared();
    // Replaces the process-wide opener (tests, the desktop layer); nullptr
    // brings the default back.
    static void setShared(DesktopOpener *opener);
};

} // namespace tovella
