#include "HttpStream.h"

#include <QMetaObject>
#include <QPointer>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace tovella {

using Clock = std::chrono::steady_clock;

struct HttpStream::Shared
{
    std::mutex mutex;
    HttpStream *receiver = nullptr; // cleared by the owner before it goes away
    bool deliveryQueued = false;
    CURLM *multi = nullptr; // set while the worker runs, for wake-ups

    // Produced by the worker, taken by deliver().
    std::optional<int> status;
    QByteArray bytes;
    bool done = false;
    std::optional<net::TransportFailure> failure;

    std::atomic<bool> cancelled {false};
    std::atomic<Clock::rep> lastActivity {0};
    std::thread thread;

    void touch() { lastActivity = Clock::now().time_since_epoch().count(); }

    // Called with the mutex held.
    void notifyLocked()
    {
        if (!receiver || deliveryQueued)
            return;
        deliveryQueued = true;
        HttpStream *target = receiver;
        QMetaObject::invokeMethod(
            target, [target] { target->deliver(); }, Qt::QueuedConnection);
    }
};

namespace {

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t onBody(char *data, size_t size, size_t count, void *user)
{
    auto *shared = static_cast<HttpStream::Shared *>(user);
    const size_t bytes = size * count;
    if (shared->cancelled)
        return 0;
    shared->touch();
    std::lock_guard lock(shared->mutex);
    shared->bytes.append(data, qsizetype(bytes));
    shared->notifyLocked();
    return bytes;
}

struct HeaderContext
{
    HttpStream::Shared *shared;
    CURL *easy;
};

size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *context = static_cast<HeaderContext *>(user);
    const size_t bytes = size * count;
    context->shared->touch();
    const bool blankLine
        = (bytes == 2 && data[0] == '\r' && data[1] == '\n') || (bytes == 1 && data[0] == '\n');
    if (!blankLine)
        return bytes;
    long code = 0;
    curl_easy_getinfo(context->easy, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 200) { // 1xx answers come before the final one
        std::lock_guard lock(context->shared->mutex);
        context->shared->status = int(code);
        context->shared->notifyLocked();
    }
    return bytes;
}

std::optional<net::TransportFailure> failureOf(CURLcode result, bool hasStatus, const char *detail)
{
    using K = net::TransportKind;
    switch (result) {
    case CURLE_OK:
        return std::nullopt;
    case CURLE_COULDNT_CONNECT:
        return net::transportFailure(K::ConnectionRefused);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return net::transportFailure(K::HostNotFound);
    case CURLE_OPERATION_TIMEDOUT:
        return net::transportFailure(K::Timeout);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return net::transportFailure(K::Tls);
    case CURLE_BAD_CONTENT_ENCODING:
        return net::transportFailure(K::CorruptBody);
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
        // Bytes that are no HTTP answer, or a broken one after the status.
        return net::transportFailure(hasStatus ? K::ConnectionLost : K::BadServerResponse);
    case CURLE_PARTIAL_FILE: // shorter than announced, or a chunked body without its last chunk
    case CURLE_RECV_ERROR: // reset, or broken chunk framing
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return net::transportFailure(K::ConnectionLost);
    default:
        break;
    }
    return net::transportFailure(K::Other, QString::fromUtf8(*detail ? detail : curl_easy_strerror(result)));
}

void runTransfer(std::shared_ptr<HttpStream::Shared> shared, HttpStream::Request request)
{
    initialiseCurlOnce();
    CURL *easy = curl_easy_init();
    CURLM *multi = curl_multi_init();
    char errorText[CURL_ERROR_SIZE] = {};
    HeaderContext headerContext {shared.get(), easy};
    curl_slist *headers = nullptr;
    // No "Expect: 100-continue" round trip before the body.
    headers = curl_slist_append(headers, "Expect:");
    for (const auto &[name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).constData());

    const QByteArray url = request.url.toEncoded();
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Like the rest of the application's HTTP: no proxy from the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    if (!request.body.isNull()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.constData());
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, shared.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &headerContext);
    curl_multi_add_handle(multi, easy);
    {
        std::lock_guard lock(shared->mutex);
        shared->multi = multi;
    }

    shared->touch();
    const auto idleLimit = std::chrono::milliseconds(request.idleTimeoutMs);
    std::optional<net::TransportFailure> failure;
    bool ended = false;
    while (!ended) {
        int running = 0;
        curl_multi_perform(multi, &running);
        if (shared->cancelled) {
            failure = net::transportFailure(net::TransportKind::Cancelled);
            break;
        }
        if (running == 0) {
            int left = 0;
            CURLcode result = CURLE_OK;
            while (CURLMsg *message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE)
                    result = message->data.result;
            }
            bool hasStatus;
            {
                std::lock_guard lock(shared->mutex);
                hasStatus = shared->status.has_value();
            }
            failure = failureOf(result, hasStatus, errorText);
            ended = true;
            break;
        }
        int waitMs = 100;
        if (request.idleTimeoutMs > 0) {
            const auto idle = Clock::now() - Clock::time_point(Clock::duration(shared->lastActivity.load()));
            if (idle >= idleLimit) {
                failure = net::transportFailure(net::TransportKind::Timeout);
                break;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(idleLimit - idle).count();
            waitMs = int(std::clamp<long long>(left, 1, 100));
        }
        curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    }

    {
        std::lock_guard lock(shared->mutex);
        shared->multi = nullptr;
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);

    std::lock_guard lock(shared->mutex);
    shared->done = true;
    shared->failure = std::move(failure);
    shared->notifyLocked();
}

} // namespace

HttpStream::HttpStream(Request request, QObject *parent)
    : QObject(parent)
    , d(std::make_shared<Shared>())
{
    d->receiver = this;
    d->thread = std::thread(&runTransfer, d, std::move(request));
}

HttpStream::~HttpStream()
{
    stopWorker();
}

void HttpStream::stopWorker()
{
    {
        std::lock_guard lock(d->mutex);
        d->receiver = nullptr;
        d->cancelled = true;
        if (d->multi)
            curl_multi_wakeup(d->multi);
    }
    if (d->thread.joinable())
        d->thread.join();
}

void HttpStream::cancel()
{
    if (m_finished)
        return;
    stopWorker();
    m_finished = true;
    m_failure = net::transportFailure(net::TransportKind::Cancelled);
    Q_EMIT finished();
}

QByteArray HttpStream::takeBody()
{
    return std::exchange(m_body, {});
}

void HttpStream::deliver()
{
    std::optional<int> status;
    QByteArray bytes;
    bool done;
    std::optional<net::TransportFailure> failure;
    {
        std::lock_guard lock(d->mutex);
        d->deliveryQueued = false;
        if (!d->receiver)
            return;
        status = d->status;
        bytes = std::exchange(d->bytes, {});
        done = d->done;
        failure = d->failure;
    }
    if (m_finished)
        return;
    // A slot may delete this object.
    QPointer<HttpStream> self(this);
    if (status && !m_status) {
        m_status = status;
        Q_EMIT statusKnown();
        if (!self)
            return;
    }
    if (!bytes.isEmpty()) {
        m_body.append(bytes);
        Q_EMIT readyRead();
        if (!self || m_finished)
            return;
    }
    if (done) {
        if (d->thread.joinable())
            d->thread.join();
        m_finished = true;
        m_failure = std::move(failure);
        Q_EMIT finished();
    }
}

} // namespace tovella
