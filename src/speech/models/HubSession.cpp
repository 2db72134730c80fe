/*
 * Performs HTTP GETs for coroutine callers on a dedicated network thread and hands back the answer
 * either in memory or as a temporary file. HubSession::get queues a Transfer onto that thread and
 * awaits a promise; the Transfer follows redirects itself, stores the body and finishes the
 * promise. The two sides share one Outcome, which the awaiting side reads once the promise is
 * finished. An HTTP error status is returned as a normal response, while transport, redirect and
 * disk failures are thrown to the caller. The thread has to be stopped when the application object
 * goes away, which a post routine does.
 */
#include "HubSession.h"

#include "SpeechError.h"

#include "platform/net/HttpRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFuture>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QPromise>
#include <QThread>

#include <qcoro/qcorofuture.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace voxtide {

namespace {

// Listings are JSON documents of a few kilobytes; a larger answer is not one.
constexpr qint64 maxBodyInMemory = 64 * 1024 * 1024;
// Once this much is unread, Qt stops taking more from the socket, so a slow disk holds the network
// back instead of letting memory grow.
constexpr qint64 readBufferSize = 4 * 1024 * 1024;

// Picks the proxy by the scheme of the request, and the first matching entry wins. With only an
// "HTTPS" entry, an https request goes through it and an http request connects directly.
class EnvironmentProxyFactory : public QNetworkProxyFactory
{
public:
    explicit EnvironmentProxyFactory(QList<ModelRegistry::ProxyEntry> entries)
        : m_entries(std::move(entries))
    { }
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        const QString scheme = query.protocolTag().toLower();
        for (const auto &entry : m_entries) {
            if ((entry.label == QLatin1String("HTTPS") && scheme == QLatin1String("https"))
                || (entry.label == QLatin1String("HTTP") && scheme == QLatin1String("http")))
                return {QNetworkProxy(QNetworkProxy::HttpProxy, entry.host, quint16(entry.port))};
        }
        return {QNetworkProxy(QNetworkProxy::NoProxy)};
    }

private:
    QList<ModelRegistry::ProxyEntry> m_entries;
};

// Owned jointly by the waiting coroutine and the Transfer, so it stays valid for the network
// thread even if the coroutine is destroyed first.
struct Outcome
{
    HubSession::Response response;
    std::exception_ptr error;
    QPromise<void> promise;
};

// One GET with its redirects, run on the session's network thread.
class Transfer : public QObject
{
public:
    Transfer(QNetworkAccessManager *manager, std::optional<QString> token, QString downloadFolder,
        std::shared_ptr<Outcome> outcome)
        : m_manager(manager)
        , m_token(std::move(token))
        , m_folder(std::move(downloadFolder))
        , m_outcome(std::move(outcome))
        , m_buffer(1024 * 1024)
    { }

    ~Transfer() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // Runs once per hop. The first call fixes the origin that the token is bound to; later calls
    // replace the reply and reset the two flags that describe it.
    void start(const QUrl &url)
    {
        if (m_hops == 0)
            m_firstUrl = url;
        QNetworkRequest request(url);
        // Qt must not follow redirects by itself, because the token has to be judged anew for each
        // address.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // The timeout is in milliseconds and limits a stall without progress, not the length of
        // the whole download.
        request.setTransferTimeout(HubSession::requestTimeoutSeconds * 1000);
        if (m_token && mayCarryToken(url))
            request.setRawHeader("Authorization", "Bearer " + m_token->toUtf8());
        m_decided = false;
        m_redirect = false;
        m_reply = m_manager->get(request);
        m_reply->setReadBufferSize(readBufferSize);
        connect(m_reply, &QIODevice::readyRead, this, &Transfer::onReadyRead);
        connect(m_reply, &QNetworkReply::finished, this, &Transfer::onFinished);
    }

private:
    bool mayCarryToken(const QUrl &url) const
    {
        // Another port of the same host is another server.
        if (!tovella::net::isSameOrigin(url, m_firstUrl))
            return false;
        return tovella::net::isLoopbackOrHttps(url);
    }

    // Classifies the current reply once, before any of its body is consumed. A redirect status
    // without a Location header counts as a final answer. The download file is created only for a
    // final answer, but whatever its status: the body of a 404 lands in the file too, so the
    // caller has to look at statusCode.
    void decide()
    {
        if (m_decided)
            return;
        m_decided = true;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const int code = status.isValid() ? status.toInt() : 0;
        m_redirect = (code == 301 || code == 302 || code == 303 || code == 307 || code == 308)
            && m_reply->hasRawHeader("Location");
        if (m_redirect || m_folder.isEmpty() || m_fd >= 0)
            return;
        QByteArray pattern = QDir(m_folder).filePath(QStringLiteral(".download-XXXXXX.part")).toLocal8Bit();
        // The 5 is the length of the ".part" suffix that follows the six X characters. The call
        // replaces the X characters in place, so pattern holds the real file name afterwards.
        m_fd = ::mkstemps(pattern.data(), 5);
        if (m_fd < 0) {
            // Saved at once, since building the message may change errno.
            const int error = errno;
            fail(std::make_exception_ptr(PlatformError::fromErrno(
                error, QStringLiteral("Could not create a download file in ") + m_folder, m_folder)));
            return;
        }
        m_outcome->response.file = std::make_shared<DownloadedFile>(QString::fromLocal8Bit(pattern));
    }

    void onReadyRead()
    {
        if (m_done)
            return;
        decide();
        if (m_done)
            return;
        // The body of a redirect is thrown away, so it neither reaches the result nor counts in
        // bytesReceived.
        if (m_redirect) {
            m_reply->skip(m_reply->bytesAvailable());
            return;
        }
        while (m_reply->bytesAvailable() > 0) {
            const qint64 n = m_reply->read(m_buffer.data(), qint64(m_buffer.size()));
            if (n <= 0)
                break;
            m_outcome->response.bytesReceived += n;
            if (m_fd >= 0) {
                if (!writeAll(m_buffer.data(), n))
                    return;
            } else {
                if (m_outcome->response.body.size() + n > maxBodyInMemory) {
                    m_reply->abort();
                    fail(std::make_exception_ptr(PlatformError(
                        PlatformError::networkDomain, 0, QStringLiteral("The hub's answer is too large"))));
                    return;
                }
                m_outcome->response.body.append(m_buffer.data(), n);
            }
        }
    }

    // One write may take only part of the data: if 400000 of 1048576 bytes are accepted, the loop
    // goes on with the remaining 648576. An interrupted call is repeated.
    bool writeAll(const char *data, qint64 size)
    {
        while (size > 0) {
            const ssize_t written = ::write(m_fd, data, size_t(size));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                const int error = errno;
                m_reply->abort();
                const QString path = m_outcome->response.file ? m_outcome->response.file->path() : m_folder;
                fail(std::make_exception_ptr(
                    PlatformError::fromErrno(error, QStringLiteral("Could not write ") + path, path)));
                return false;
            }
            data += written;
            size -= written;
        }
        return true;
    }

    void onFinished()
    {
        if (m_done)
            return;
        // Takes in the bytes still buffered. It also makes sure decide() has run: a reply without
        // a body may never signal readyRead, and an empty redirect would otherwise pass for the
        // final answer.
        onReadyRead();
        if (m_done)
            return;
        QNetworkReply *reply = m_reply;
        reply->deleteLater();
        // Cleared so that start() can install the next reply and finish() does not handle this one
        // again; the local pointer stays usable because deletion is deferred.
        m_reply = nullptr;

        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Judged as the application's own clients judge: by the status, unless
        // the transfer itself failed (before a status, or during a 2xx body).
        // An answer that is not HTTP is the caller's to judge (isHttp stays false).
        const auto failure = tovella::net::transportFailureOf(reply);
        if (failure && failure->kind != tovella::net::TransportKind::BadServerResponse) {
            fail(std::make_exception_ptr(
                PlatformError(PlatformError::networkDomain, int(reply->error()), failure->description)));
            return;
        }
        if (m_redirect) {
            // m_hops counts the redirects already followed. With a limit of 3, the third is still
            // followed and the fourth fails.
            if (m_hops >= HubSession::maxRedirects) {
                fail(std::make_exception_ptr(PlatformError(PlatformError::networkDomain,
                    int(QNetworkReply::TooManyRedirectsError), QStringLiteral("Too many redirects"))));
                return;
            }
            // Location may be relative, so it is resolved against the address that sent it.
            const QUrl next = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
            // Redirects lead to other web addresses only, never to local files.
            if (next.scheme() != QLatin1String("http") && next.scheme() != QLatin1String("https")) {
                fail(std::make_exception_ptr(
                    PlatformError(PlatformError::networkDomain, int(QNetworkReply::InsecureRedirectError),
                        QStringLiteral("Redirected to an address that is not on the web: ")
                            + tovella::net::redactedAddress(next))));
                return;
            }
            ++m_hops;
            start(next);
            return;
        }
        if (m_fd >= 0) {
            // Some file systems report a failed write only on close, so the result decides whether
            // the download succeeded. m_fd is set to -1 either way, which prevents a second close.
            if (::close(m_fd) != 0) {
                const int error = errno;
                m_fd = -1;
                const QString path = m_outcome->response.file->path();
                fail(std::make_exception_ptr(
                    PlatformError::fromErrno(error, QStringLiteral("Could not write ") + path, path)));
                return;
            }
            m_fd = -1;
        }
        m_outcome->response.isHttp = status.isValid();
        m_outcome->response.statusCode = status.isValid() ? status.toInt() : 0;
        m_outcome->response.url = reply->url();
        finish();
    }

    // Ends the transfer with an error. Dropping the file reference makes DownloadedFile delete the
    // partial file.
    void fail(std::exception_ptr error)
    {
        m_outcome->error = std::move(error);
        m_outcome->response.file.reset();
        finish();
    }

    // The single end of a transfer, reached from success and failure alike; m_done lets only the
    // first call through. The reply is disconnected so that it cannot call back into an object
    // awaiting deletion.
    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->deleteLater();
            m_reply = nullptr;
        }
        // This wakes the waiting coroutine, so the response or error has to be in place before it.
        m_outcome->promise.finish();
        deleteLater();
    }

    QNetworkAccessManager *m_manager;
    std::optional<QString> m_token;
    QString m_folder;
    std::shared_ptr<Outcome> m_outcome;
    std::vector<char> m_buffer;
    QNetworkReply *m_reply = nullptr;
    QUrl m_firstUrl;
    // The hop count, like the descriptor below, spans the whole redirect chain, whereas m_decided
    // and m_redirect describe only the current reply.
    int m_hops = 0;
    int m_fd = -1;
    bool m_decided = false;
    bool m_redirect = false;
    bool m_done = false;
};

HubSession *g_session = nullptr;

} // namespace

// The manager lives on the thread, so other threads reach it only through queued calls.
struct HubSession::Private
{
    QThread *thread = nullptr;
    QNetworkAccessManager *manager = nullptr;
};

// The file lasts as long as its DownloadedFile object; whoever wants the content must keep that
// object or move the file away first.
DownloadedFile::~DownloadedFile()
{
    if (!m_path.isEmpty())
        ::unlink(m_path.toLocal8Bit().constData());
}

// Created on first use and never deleted; the post routine only stops its thread.
HubSession &HubSession::shared()
{
    static HubSession *session = [] {
        g_session = new HubSession();
        qAddPostRoutine(&HubSession::shutdown);
        return g_session;
    }();
    return *session;
}

HubSession::HubSession()
    : d(new Private)
    , m_proxies(ModelRegistry::proxyConfiguration())
{
    d->manager = new QNetworkAccessManager;
    d->manager->setProxyFactory(
        new EnvironmentProxyFactory(m_proxies.value_or(QList<ModelRegistry::ProxyEntry>())));
    d->thread = new QThread;
    d->thread->setObjectName(QStringLiteral("voxtide-hub"));
    // Done before the thread starts and while the manager has no parent, as Qt cannot move an
    // object that has one.
    d->manager->moveToThread(d->thread);
    d->thread->start();
}

void HubSession::shutdown()
{
    // Runs when the application object goes away: the network thread has to end
    // before the process destroys its QThread.
    if (!g_session)
        return;
    Private *d = g_session->d;
    QNetworkAccessManager *manager = d->manager;
    // A blocking call into a stopped thread would never return. For the same reason the manager is
    // deleted before quit(), while the event loop still runs, and on the thread it belongs to.
    if (d->thread->isRunning()) {
        QMetaObject::invokeMethod(
            manager, [manager] { delete manager; }, Qt::BlockingQueuedConnection);
        d->thread->quit();
        d->thread->wait();
    }
}

// Arguments are taken by value because the coroutine outlives the call expression. An empty
// downloadFolder keeps the body in memory.
QCoro::Task<HubSession::Response> HubSession::get(
    QUrl url, std::optional<QString> bearerToken, QString downloadFolder)
{
    auto outcome = std::make_shared<Outcome>();
    QFuture<void> future = outcome->promise.future();
    outcome->promise.start();
    QNetworkAccessManager *manager = d->manager;
    QMetaObject::invokeMethod(
        manager,
        [manager, url, token = std::move(bearerToken), folder = std::move(downloadFolder),
            outcome]() mutable {
            // Created inside the queued call so that the Transfer belongs to the network thread
            // and its slots run there.
            auto *transfer = new Transfer(manager, std::move(token), std::move(folder), outcome);
            transfer->start(url);
        },
        Qt::QueuedConnection);
    co_await future;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(outcome->response);
}

} // namespace voxtide
