/*
 * Opens links, files and applications through GIO, and shows files in the file manager over D-Bus.
 * Each operation that can fail returns nothing on success and otherwise a sentence to show the
 * user. Paths are first made absolute by expandedPath, then a handler is looked up by scheme,
 * content type or name and launched. GLib objects, errors and the like are held in the smart
 * pointers below, so early returns release them.
 */
#include "GioDesktopOpener.h"

#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace tovella {

namespace {

// Gives back one reference. unique_ptr does not call its deleter for null, so a failed lookup can
// be stored directly.
struct ObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
template<typename T>
using GObjectPtr = std::unique_ptr<T, ObjectUnref>;

struct ErrorFree
{
    void operator()(GError *error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, ErrorFree>;

struct Free
{
    void operator()(gpointer data) const { g_free(data); }
};
using GCharPtr = std::unique_ptr<gchar, Free>;

const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");
constexpr int fileManagerTimeoutMs = 10000;

// Accepts a null error, for a call that failed without filling one in.
QString gioMessage(const GErrorPtr &error)
{
    return error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
}

// Starts the application with one file. Empty when GIO said it started.
DesktopOpener::Result launchWithFile(GAppInfo *app, const QString &path)
{
    GObjectPtr<GFile> file(g_file_new_for_path(QFile::encodeName(path).constData()));
    // A one-element list on the stack. It borrows the file, which must stay alive until the launch
    // returns, and it must not be freed as a GList.
    GList files {file.get(), nullptr, nullptr};
    GError *raw = nullptr;
    if (g_app_info_launch(app, &files, nullptr, &raw))
        return std::nullopt;
    GErrorPtr error(raw);
    return QStringLiteral("Could not open %1: %2").arg(path, gioMessage(error));
}

// The application set for folders, which shows the folder's contents.
GObjectPtr<GAppInfo> folderHandler()
{
    return GObjectPtr<GAppInfo>(g_app_info_get_default_for_type("inode/directory", FALSE));
}

// True when the service is running or the bus can start it on demand, so a file manager that is
// not open yet still counts.
bool fileManagerReachable(QDBusConnection &bus)
{
    QDBusConnectionInterface *daemon = bus.interface();
    if (!daemon)
        return false;
    if (daemon->isServiceRegistered(fileManagerService).value())
        return true;
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(fileManagerService);
}

} // namespace

// Expands "~" and a leading "~/" only; "~name" is treated as an ordinary file name. Relative paths
// are resolved against the current directory. With the home /home/u, "~/a/../b" becomes
// /home/u/a/../b and is cleaned to /home/u/b.
QString GioDesktopOpener::expandedPath(const QString &path)
{
    QString expanded = path;
    if (expanded == u'~')
        expanded = QDir::homePath();
    else if (expanded.startsWith(QLatin1String("~/")))
        expanded = QDir::homePath() + expanded.mid(1);
    return QDir::cleanPath(QFileInfo(expanded).absoluteFilePath());
}

DesktopOpener::Result GioDesktopOpener::openUrl(const QUrl &url)
{
    // Local files take the other route, where the application is chosen by content type rather
    // than by the file scheme.
    if (url.isLocalFile())
        return openFile(url.toLocalFile());
    const QString text = url.toString(QUrl::FullyEncoded);
    const QString scheme = url.scheme();
    if (!url.isValid() || scheme.isEmpty())
        return QStringLiteral("No application is set to open %1.").arg(text);

    GObjectPtr<GAppInfo> app(g_app_info_get_default_for_uri_scheme(scheme.toUtf8().constData()));
    if (!app)
        return QStringLiteral("No application is set to open %1 links.").arg(scheme);
    // The list below points into this buffer, so it has to live until the launch is done.
    const QByteArray uri = text.toUtf8();
    GList uris {const_cast<char *>(uri.constData()), nullptr, nullptr};
    GError *raw = nullptr;
    if (g_app_info_launch_uris(app.get(), &uris, nullptr, &raw))
        return std::nullopt;
    GErrorPtr error(raw);
    return QStringLiteral("Could not open %1: %2").arg(text, gioMessage(error));
}

DesktopOpener::Result GioDesktopOpener::openFile(const QString &path)
{
    const QString absolute = expandedPath(path);
    const QByteArray encoded = QFile::encodeName(absolute);
    GObjectPtr<GFile> file(g_file_new_for_path(encoded.constData()));
    GError *raw = nullptr;
    // This query also serves as the existence test. It follows symbolic links, so a link to a
    // missing target is reported as no file.
    GObjectPtr<GFileInfo> info(g_file_query_info(
        file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE, nullptr, &raw));
    if (!info) {
        GErrorPtr error(raw);
        // Error codes are unique only within their domain, so both are compared.
        if (error && error->domain == G_IO_ERROR && error->code == G_IO_ERROR_NOT_FOUND)
            return QStringLiteral("There is no file at %1.").arg(absolute);
        return QStringLiteral("Could not open %1: %2").arg(absolute, gioMessage(error));
    }
    // The string belongs to info and is valid only while info lives. It can be null, in which case
    // no application is looked up.
    const char *type = g_file_info_get_content_type(info.get());
    GObjectPtr<GAppInfo> app(type ? g_app_info_get_default_for_type(type, FALSE) : nullptr);
    if (!app) {
        return QStringLiteral("No application is set to open %1 (%2).")
            .arg(absolute, type ? QString::fromUtf8(type) : QStringLiteral("unknown type"));
    }
    return launchWithFile(app.get(), absolute);
}

bool GioDesktopOpener::hasApplicationDeclaring(const QString &type)
{
    // GIO falls back to the application of a parent type when none is set
    // for the type itself; only the entry's own MimeType list tells them apart.
    const QByteArray wanted = type.toUtf8();
    // For text/x-python this may be an editor that lists only text/plain; the loop below then
    // finds no equal type and the answer is false.
    GObjectPtr<GAppInfo> app(g_app_info_get_default_for_type(wanted.constData(), FALSE));
    if (!app)
        return false;
    // The array belongs to the application and is not freed here. It can be null when the entry
    // declares no types.
    const char **declared = g_app_info_get_supported_types(app.get());
    for (; declared && *declared; ++declared) {
        if (g_content_type_equals(*declared, wanted.constData()))
            return true;
    }
    return false;
}

DesktopOpener::Result GioDesktopOpener::revealFile(const QString &path)
{
    const QString absolute = expandedPath(path);
    const QFileInfo info(absolute);
    // exists() follows links, so a dangling link would fail it; the second test lets the link
    // itself be shown.
    if (!info.exists() && !info.isSymLink())
        return QStringLiteral("There is no file at %1.").arg(absolute);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && fileManagerReachable(bus)) {
        QDBusMessage call = QDBusMessage::createMethodCall(fileManagerService,
            QStringLiteral("/org/freedesktop/FileManager1"), fileManagerService, QStringLiteral("ShowItems"));
        // ShowItems takes URIs rather than paths, and full encoding keeps spaces and percent signs
        // in file names intact.
        call << QStringList {QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded)} << QString();
        // Blocks the calling thread until the answer comes or the timeout passes. A failure is
        // reported at once; the folder handler below is used only when the service cannot be
        // reached.
        const QDBusMessage reply = bus.call(call, QDBus::Block, fileManagerTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return std::nullopt;
        return QStringLiteral("The file manager could not show %1: %2").arg(absolute, reply.errorMessage());
    }

    GObjectPtr<GAppInfo> app = folderHandler();
    if (!app)
        return QStringLiteral("No file manager is set to show %1.").arg(absolute);
    // Opens the containing folder without selecting the item: for /home/u/b.txt the handler gets
    // /home/u.
    return launchWithFile(app.get(), info.absolutePath());
}

DesktopOpener::Result GioDesktopOpener::launchApplication(const QString &name)
{
    // The entry named so, one that menus show before one they hide.
    GList *all = g_app_info_get_all();
    GAppInfo *chosen = nullptr;
    for (GList *item = all; item; item = item->next) {
        auto *app = static_cast<GAppInfo *>(item->data);
        const char *entryName = g_app_info_get_name(app);
        if (!entryName || QString::fromUtf8(entryName).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The first match is kept unless it is hidden and a later one is shown: of hidden, shown,
        // shown the second is chosen. If all are hidden, the first is used.
        if (!chosen || (!g_app_info_should_show(chosen) && g_app_info_should_show(app)))
            chosen = app;
    }
    // Takes a reference of its own before the list is freed, since freeing drops the one the list
    // holds and could destroy the chosen entry.
    GObjectPtr<GAppInfo> app(chosen ? G_APP_INFO(g_object_ref(chosen)) : nullptr);
    g_list_free_full(all, g_object_unref);
    if (!app)
        return QStringLiteral("No application named %1 is installed.").arg(name);

    GError *raw = nullptr;
    if (g_app_info_launch(app.get(), nullptr, nullptr, &raw))
        return std::nullopt;
    GErrorPtr error(raw);
    return QStringLiteral("Could not start %1: %2").arg(name, gioMessage(error));
}

} // namespace tovella
