#include "HttpStream.h"

#include <QMetaObject>
#include <QPointer>

#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace tovella {

using Clock = std::chrono::steady_clock;

namespace {
// Decoded bytes the worker may hold before the main thread has received them;
// past this it waits, so a compressed answer is decoded only as fast as the
// main thread hands it on.
constexpr qsizetype kMaxBytesAhead = 1024 * 1024;
} // namespace

struct HttpStream::Shared
{
    std::mutex mutex;
    std::condition_variable taken; // the owner took bytes, or the transfer stops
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

// Undoes the answer's Content-Encoding. libcurl's own decoding takes a gzip
// stream that simply stops (no final block, no trailer) for a complete one, so
// a cut compressed answer would end like a whole one; here a compressed body
// is complete only when zlib has reached its end and checked the trailer.
class BodyDecoder
{
public:
    enum class Coding { Identity, Gzip, Deflate, Unsupported };

    ~BodyDecoder()
    {
        if (m_started)
            inflateEnd(&m_z);
    }

    // A new answer (after an interim 1xx) starts with no coding.
    void resetCoding() { m_tokens.clear(); }
    // One Content-Encoding header's value; several headers add up.
    void addCodings(const QByteArray &value)
    {
        for (const QByteArray &token : value.split(',')) {
            const QByteArray name = token.trimmed().toLower();
            if (!name.isEmpty() && name != "identity")
                m_tokens.append(name);
        }
    }

    Coding coding() const
    {
        if (m_tokens.isEmpty())
            return Coding::Identity;
        if (m_tokens.size() > 1)
            return Coding::Unsupported;
        if (m_tokens.front() == "gzip" || m_tokens.front() == "x-gzip")
            return Coding::Gzip;
        if (m_tokens.front() == "deflate")
            return Coding::Deflate;
        return Coding::Unsupported;
    }

    bool sawBody() const { return m_sawBody; }
    // False while a compressed stream still waits for its end.
    bool isComplete() const { return coding() == Coding::Identity || m_ended; }

    // Decodes bytes of the body and hands what they give to sink; false when
    // they cannot be decoded or sink returns false.
    template<typename Emit>
    bool decode(const char *data, size_t size, Emit &&sink)
    {
        if (size == 0)
            return true;
        m_sawBody = true;
        const Coding c = coding();
        if (c == Coding::Identity)
            return sink(data, size);
        if (c == Coding::Unsupported)
            return false;
        if (!m_started) {
            int windowBits = 16 + MAX_WBITS; // gzip with its header and trailer
            if (c == Coding::Deflate) {
                // "deflate" should be a zlib stream, but some servers send raw
                // deflate data; the first two bytes tell them apart.
                m_prefix.append(data, qsizetype(size));
                if (m_prefix.size() < 2)
                    return true;
                const auto b0 = uchar(m_prefix[0]), b1 = uchar(m_prefix[1]);
                const bool zlibHeader = (b0 & 0x0f) == Z_DEFLATED && (b0 * 256 + b1) % 31 == 0;
                windowBits = zlibHeader ? MAX_WBITS : -MAX_WBITS;
            }
            if (inflateInit2(&m_z, windowBits) != Z_OK)
                return false;
            m_started = true;
            if (!m_prefix.isEmpty()) {
                const QByteArray prefix = std::exchange(m_prefix, {});
                return inflateInput(prefix.constData(), size_t(prefix.size()), sink);
            }
        }
        return inflateInput(data, size, sink);
    }

private:
    template<typename Emit>
    bool inflateInput(const char *data, size_t size, Emit &sink)
    {
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        m_z.avail_in = uInt(size);
        std::array<char, 16384> out;
        for (;;) {
            if (m_ended) {
                if (m_z.avail_in == 0)
                    return true;
                // Only gzip may go on after its end: with another member.
                if (coding() != Coding::Gzip || inflateReset(&m_z) != Z_OK)
                    return false;
                m_ended = false;
            }
            m_z.next_out = reinterpret_cast<Bytef *>(out.data());
            m_z.avail_out = uInt(out.size());
            const int result = inflate(&m_z, Z_NO_FLUSH);
            const size_t produced = out.size() - m_z.avail_out;
            if (produced > 0 && !sink(out.data(), produced))
                return false;
            if (result == Z_STREAM_END) {
                m_ended = true;
                continue;
            }
            if (result == Z_BUF_ERROR) // no progress without more input
                return true;
            if (result != Z_OK)
                return false;
            if (m_z.avail_in == 0 && m_z.avail_out > 0)
                return true;
        }
    }

    QByteArrayList m_tokens;
    z_stream m_z {};
    bool m_started = false;
    bool m_ended = false;
    bool m_sawBody = false;
    QByteArray m_prefix;
};

struct TransferContext
{
    HttpStream::Shared *shared;
    CURL *easy;
    BodyDecoder decoder;
    bool undecodable = false;
};

size_t onBody(char *data, size_t size, size_t count, void *user)
{
    auto *context = static_cast<TransferContext *>(user);
    HttpStream::Shared *shared = context->shared;
    const size_t bytes = size * count;
    if (shared->cancelled)
        return 0;
    shared->touch();
    std::unique_lock lock(shared->mutex);
    const bool decoded
        = context->decoder.decode(data, bytes, [shared, &lock](const char *out, size_t length) {
              shared->bytes.append(out, qsizetype(length));
              if (shared->bytes.size() < kMaxBytesAhead)
                  return true;
              // The owner has not taken the bytes yet: wait for it rather than
              // decode ahead without end.
              shared->notifyLocked();
              shared->taken.wait(
                  lock, [shared] { return shared->bytes.size() < kMaxBytesAhead || shared->cancelled; });
              shared->touch();
              return !shared->cancelled;
          });
    if (shared->cancelled)
        return 0;
    if (!decoded) {
        // Returning short makes libcurl end the transfer with a write error.
        context->undecodable = true;
        return 0;
    }
    if (!shared->bytes.isEmpty())
        shared->notifyLocked();
    return bytes;
}

bool startsWithNoCase(const char *data, size_t size, const char *prefix)
{
    const size_t length = std::strlen(prefix);
    return size >= length && qstrnicmp(data, prefix, length) == 0;
}

size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *context = static_cast<TransferContext *>(user);
    const size_t bytes = size * count;
    context->shared->touch();
    if (startsWithNoCase(data, bytes, "HTTP/")) {
        context->decoder.resetCoding();
        return bytes;
    }
    constexpr char encodingHeader[] = "content-encoding:";
    if (startsWithNoCase(data, bytes, encodingHeader)) {
        const size_t skip = sizeof encodingHeader - 1;
        context->decoder.addCodings(QByteArray(data + skip, qsizetype(bytes - skip)));
        return bytes;
    }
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
    TransferContext context {shared.get(), easy, {}};
    curl_slist *headers = nullptr;
    // No "Expect: 100-continue" round trip before the body.
    headers = curl_slist_append(headers, "Expect:");
    bool asksEncoding = false;
    for (const auto &[name, value] : request.headers) {
        asksEncoding = asksEncoding || name.compare("Accept-Encoding", Qt::CaseInsensitive) == 0;
        headers = curl_slist_append(headers, (name + ": " + value).constData());
    }
    if (!asksEncoding)
        headers = curl_slist_append(headers, "Accept-Encoding: gzip, deflate");

    const QByteArray url = request.url.toEncoded();
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect would carry the request's credentials to another address:
    // the 3xx answer is the owner's to judge.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Like the rest of the application's HTTP: no proxy from the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    // The body is decoded here, where a compressed stream that stops short is
    // told from a complete one (see BodyDecoder).
    curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    if (!request.body.isNull()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.constData());
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &context);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &context);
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
            std::optional<int> status;
            {
                std::lock_guard lock(shared->mutex);
                status = shared->status;
            }
            if (context.undecodable)
                failure = net::transportFailure(net::TransportKind::CorruptBody);
            else
                failure = failureOf(result, status.has_value(), errorText);
            // The framing was complete but the compressed stream inside it was
            // not: the answer was cut like any other.
            const bool bodyless = status && (*status == 204 || *status == 304);
            if (!failure && !context.decoder.isComplete() && (context.decoder.sawBody() || !bodyless))
                failure = net::transportFailure(net::TransportKind::ConnectionLost);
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
    d->taken.notify_all();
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
    d->taken.notify_all();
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
