#pragma once

#include "ModelRegistry.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QThread;

namespace voxtide {

// A file a download wrote; removed when the last owner drops it, unless it
// was moved into place with release().
class DownloadedFile
{
public:
    explicit DownloadedFile(QString path)
        : m_path(std::move(path))
    { }
    ~DownloadedFile();
    DownloadedFile(const DownloadedFile &) = delete;
    DownloadedFile &operator=(const DownloadedFile &) = delete;

    QString path() const { return m_path; }
    void release() { m_path.clear(); }

private:
    QString m_path;
};

// The HTTP session of the model hub client: one per process, made on first use
// with the proxies of the environment at that moment. Requests run on a network
// thread of their own and bodies stream straight to disk there, so neither the
// caller's thread nor memory carries a download.
class HubSession
{
public:
    struct Response
    {
        bool isHttp = false; // false for an answer that is not an HTTP response
        int statusCode = 0;
        QByteArray body; // listings: the whole body
        std::shared_ptr<DownloadedFile> file; // downloads: the body on disk
        qint64 bytesReceived = 0;
        QUrl url; // after redirects
    };

    static constexpr int requestTimeoutSeconds = 1800;
    static constexpr int maxRedirects = 10;

    static HubSession &shared();

    // The proxies the session was made with.
    std::optional<QList<ModelRegistry::ProxyEntry>> proxies() const { return m_proxies; }

    // GET url, following redirects. The bearer token goes only over HTTPS or to
    // this machine, and never to another server than the first (another
    // scheme, host or port). With a download folder the body is written to a
    // new hidden file in it; otherwise it is returned in memory. A transport
    // failure throws PlatformError (Network domain).
    QCoro::Task<Response> get(QUrl url, std::optional<QString> bearerToken, QString downloadFolder = {});

private:
    struct Private;
    HubSession();
    static void shutdown();
    Private *d;
    std::optional<QList<ModelRegistry::ProxyEntry>> m_proxies;
};

} // namespace voxtide
