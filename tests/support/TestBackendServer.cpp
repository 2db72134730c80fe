/*
 * Answers HTTP requests on the loopback interface from scripts held in memory, and plain TCP
 * connections with fixed bytes. The factories fill ScriptedResponse values, script() files them
 * under "METHOD path", and handle() records a request and picks its answer on a worker thread.
 * Choosing happens under m_mutex, while delays and sending work on a copy, so one slow answer does
 * not hold up the others. Shutdown wakes pending pauses before it stops the server and joins its
 * thread.
 */
#include "TestBackendServer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>
#include <zlib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace tovella::test {

std::string sseData(const std::string &payload)
{
    return "data: " + payload + "\n\n";
}

std::string sse(const QString &content)
{
    return sseData(QJsonDocument(QJsonObject {{QStringLiteral("content"), content}})
                       .toJson(QJsonDocument::Compact)
                       .toStdString());
}

ScriptedResponse ScriptedResponse::json(int status, const std::string &body)
{
    ScriptedResponse r;
    r.status = status;
    r.body = body;
    return r;
}

ScriptedResponse ScriptedResponse::text(int status, const std::string &body, const std::string &contentType)
{
    ScriptedResponse r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
}

ScriptedResponse ScriptedResponse::events(const std::vector<std::string> &pieces, int pauseMs)
{
    ScriptedResponse r;
    r.contentType = "text/event-stream";
    bool first = true;
    for (const auto &p : pieces) {
        // The pause belongs in front of a piece, so the first has none: three pieces with pauseMs
        // 50 wait 0, 50 and 50 ms.
        r.pieces.push_back({p, first ? 0 : pauseMs});
        first = false;
    }
    return r;
}

ScriptedResponse ScriptedResponse::gzipBomb(
    int status, const std::string &prefix, qint64 fillBytes, char fill)
{
    // A one-character unit takes the bulk append in the source instead of the loop over units.
    return gzipRepeated(status, prefix, std::string(1, fill), fillBytes);
}

// Returns a recipe, not a body: handle() calls generated once per request, and each call sets up
// its own compressor and counter, so a repeated answer starts again at the prefix. The unit must
// hold at least one byte, because the batch size is found by dividing by its length.
ScriptedResponse ScriptedResponse::gzipRepeated(
    int status, const std::string &prefix, const std::string &unit, qint64 count, const std::string &suffix)
{
    ScriptedResponse r;
    r.status = status;
    // Error and redirect statuses are labelled JSON, successes an event stream.
    r.contentType = status < 300 ? "text/event-stream" : "application/json";
    r.headers = {{"Content-Encoding", "gzip"}};
    r.generated = [prefix, unit, count, suffix]() -> Source {
        struct State
        {
            // Zeroed because zlib reads the allocator fields during initialisation; null selects
            // its own.
            z_stream z {};
            std::string input;
            qint64 left;
            bool ended = false;
            // Runs when the last copy of the source goes, so the compressor is freed even if the
            // client leaves midway.
            ~State() { deflateEnd(&z); }
        };
        // Shared because std::function copies its callable, and a z_stream must stay at one
        // address once initialised: zlib's internal state points back to it.
        auto state = std::make_shared<State>();
        // 15 asks for the largest window, and adding 16 makes zlib write a gzip header and trailer
        // instead of its own format.
        deflateInit2(&state->z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
        state->left = count;
        state->input = prefix;
        return [state, unit, suffix]() -> std::optional<std::string> {
            if (state->ended)
                return std::nullopt;
            // About a megabyte of input a call.
            const qint64 units
                = std::min<qint64>(state->left, std::max<qint64>(1, (1 << 20) / qint64(unit.size())));
            // A 100-byte unit gives 1048576 / 100 = 10485 copies a call; a unit above a megabyte
            // still gives one, so the countdown always advances.
            state->input.reserve(state->input.size() + size_t(units) * unit.size() + suffix.size());
            if (unit.size() == 1)
                state->input.append(size_t(units), unit.front());
            else
                for (qint64 i = 0; i < units; ++i)
                    state->input += unit;
            state->left -= units;
            // The batch that uses up the count also carries the suffix and closes the stream. With
            // count 0 the first call does it all: prefix, suffix and gzip trailer.
            const int flush = state->left == 0 ? Z_FINISH : Z_NO_FLUSH;
            if (flush == Z_FINISH)
                state->input += suffix;
            std::string out;
            z_stream &z = state->z;
            z.next_in = reinterpret_cast<Bytef *>(state->input.data());
            z.avail_in = uInt(state->input.size());
            char buffer[16384];
            int result = Z_OK;
            // A full buffer means deflate may hold more output, so it is called again. The last
            // batch must go on until Z_STREAM_END, or the trailer would be missing. Before that,
            // out may be empty, since deflate can keep small results to itself.
            do {
                z.next_out = reinterpret_cast<Bytef *>(buffer);
                z.avail_out = sizeof buffer;
                result = deflate(&z, flush);
                out.append(buffer, sizeof buffer - z.avail_out);
            } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
            state->input.clear();
            // The closing bytes are still returned by this call; the next one reports the end.
            state->ended = flush == Z_FINISH;
            return out;
        };
    };
    return r;
}

QJsonObject RecordedRequest::jsonBody() const
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
}

// Names compare without regard to case, as HTTP requires. A missing header and one with an empty
// value both give an empty string; hasHeader() tells them apart.
std::string RecordedRequest::header(const std::string &name) const
{
    for (const auto &[k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0)
            return v;
    return {};
}

bool RecordedRequest::hasHeader(const std::string &name) const
{
    for (const auto &[k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

TestBackendServer::TestBackendServer()
    : m_server(std::make_unique<httplib::Server>())
{
    // A pausing answer occupies its worker thread, so several are needed to serve other requests
    // meanwhile.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(8); };
    m_server->set_tcp_nodelay(true); // no Nagle delay between an answer's pieces
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { handle(&req, &res); };
    m_server->Get(".*", handler);
    m_server->Post(".*", handler);
    m_server->Put(".*", handler);
    m_server->Patch(".*", handler);
    m_server->Delete(".*", handler);
    // Binding comes before the thread starts, so the port is known when the constructor returns.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Waits for the accept loop, so that a destructor running soon after calls stop() on a server
    // that is already running.
    while (!m_server->is_running())
        std::this_thread::yield();
}

TestBackendServer::~TestBackendServer()
{
    {
        // Set under the mutex so that a pause() between testing the flag and going to sleep cannot
        // miss the notification.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopCv.notify_all();
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString TestBackendServer::url(const QString &prefix) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(prefix);
}

// Replaces whatever the route had and starts again at its first answer. An empty list makes the
// route answer 404.
void TestBackendServer::script(
    const std::string &method, const std::string &path, std::vector<ScriptedResponse> answers)
{
    std::lock_guard lock(m_mutex);
    m_routes[method + " " + path] = Route {std::move(answers), 0};
}

void TestBackendServer::reset()
{
    std::lock_guard lock(m_mutex);
    m_routes.clear();
    m_requests.clear();
    m_completed = 0;
}

std::vector<RecordedRequest> TestBackendServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

std::vector<RecordedRequest> TestBackendServer::requests(const std::string &path) const
{
    std::lock_guard lock(m_mutex);
    std::vector<RecordedRequest> out;
    for (const auto &r : m_requests)
        if (r.path == path)
            out.push_back(r);
    return out;
}

// Returns true after the full time and false when the server is stopping, which tells a provider
// to give up. The wait releases m_mutex, so other requests can still be recorded.
bool TestBackendServer::pause(int ms)
{
    if (ms <= 0)
        return true;
    std::unique_lock lock(m_mutex);
    return !m_stopCv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_stopping; });
}

void TestBackendServer::handle(const void *request, void *response)
{
    const auto &req = *static_cast<const httplib::Request *>(request);
    auto &res = *static_cast<httplib::Response *>(response);

    RecordedRequest recorded;
    recorded.method = req.method;
    recorded.path = req.path;
    recorded.target = req.target;
    recorded.body = req.body;
    for (const auto &[k, v] : req.headers)
        recorded.headers.emplace(k, v);
    std::string query;
    for (const auto &[k, v] : req.params)
        query += (query.empty() ? "" : "&") + k + "=" + v;
    recorded.query = query;

    ScriptedResponse answer;
    bool found = false;
    {
        std::lock_guard lock(m_mutex);
        // Recorded before the route is looked up, so requests that end in a 404 are listed as
        // well.
        m_requests.push_back(recorded);
        auto it = m_routes.find(req.method + " " + req.path);
        if (it != m_routes.end() && !it->second.answers.empty()) {
            Route &route = it->second;
            // The index stops at the last answer: with two scripted, requests get 0, 1, 1, 1. The
            // copy keeps this answer intact if script() or reset() runs while it is being sent.
            answer = route.answers[std::min(route.next, route.answers.size() - 1)];
            ++route.next;
            found = true;
        }
    }
    if (!found) {
        res.status = 404;
        res.set_content("{\"error\":\"no such route in the test server\"}", "application/json");
        ++m_completed;
        return;
    }

    // Must stay outside the locked block above, because pause() locks the same non-recursive
    // mutex.
    pause(answer.delayMsBeforeHeaders);
    res.status = answer.status;
    for (const auto &[k, v] : answer.headers)
        res.set_header(k, v);

    if (answer.generated) {
        res.set_chunked_content_provider(
            answer.contentType, [this, source = answer.generated()](size_t, httplib::DataSink &sink) {
                const std::optional<std::string> bytes = source();
                if (!bytes) {
                    // Counted before done() writes the last chunk, so a client that has read the
                    // whole body already finds it in completedAnswers().
                    ++m_completed;
                    sink.done();
                    return true;
                }
                // Empty bytes mean the compressor kept its output for later. Nothing is written
                // then, as a zero-length chunk would end the body, and true asks for another call.
                return bytes->empty() || sink.write(bytes->data(), bytes->size());
            });
        return;
    }

    if (answer.pieces.empty()) {
        // A 204 without a body gets no content set, and so no content type from here.
        if (!answer.body.empty() || answer.status != 204)
            res.set_content(answer.body, answer.contentType.c_str());
        ++m_completed;
        return;
    }

    // httplib calls the provider repeatedly and may copy it, so the pieces and the position are
    // shared between copies and outlive this function.
    auto pieces = std::make_shared<std::vector<ScriptedResponse::Piece>>(answer.pieces);
    auto index = std::make_shared<size_t>(0);
    const ScriptedResponse::Drop drop
        = answer.dropAfterPieces ? ScriptedResponse::Drop::ShortLength : answer.drop;
    if (drop == ScriptedResponse::Drop::ShortLength) {
        // A body cut short of the longer Content-Length it announced.
        size_t sent = 0;
        for (const auto &piece : *pieces)
            sent += piece.bytes.size();
        // Pieces of 10 and 20 bytes announce 4126. Once 30 are sent the provider returns false,
        // which ends the connection with the client still owed 4096.
        res.set_content_provider(sent + 4096, answer.contentType.c_str(),
            [this, pieces, index](size_t, size_t, httplib::DataSink &sink) {
                if (*index >= pieces->size()) {
                    ++m_completed;
                    return false;
                }
                const auto &piece = (*pieces)[*index];
                ++*index;
                if (!pause(piece.pauseMsBefore))
                    return false;
                return piece.bytes.empty() || sink.write(piece.bytes.data(), piece.bytes.size());
            });
        return;
    }
    res.set_chunked_content_provider(answer.contentType,
        [this, pieces, index, drop, dropMs = answer.dropMsAfterPieces](size_t, httplib::DataSink &sink) {
            // Each call sends at most one piece, so the end is noticed on the call after the last
            // one.
            if (*index >= pieces->size()) {
                // Returning false closes the connection without the last chunk.
                if (drop == ScriptedResponse::Drop::ChunkedAfterPause)
                    pause(dropMs);
                ++m_completed;
                if (drop != ScriptedResponse::Drop::None)
                    return false;
                sink.done();
                return true;
            }
            const auto &piece = (*pieces)[*index];
            ++*index;
            if (!pause(piece.pauseMsBefore))
                return false;
            // A failed write means the client has gone. It is counted here because the provider
            // will not be called again; a piece cut off by shutdown is not counted.
            if (!piece.bytes.empty() && !sink.write(piece.bytes.data(), piece.bytes.size())) {
                ++m_completed;
                return false;
            }
            return true;
        });
}

RawSocketServer::RawSocketServer(QByteArray answer, bool reset)
    : m_answer(std::move(answer))
    , m_reset(reset)
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname() reads back below.
    addr.sin_port = 0;
    ::bind(m_listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::listen(m_listenFd, 8);
    socklen_t len = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] {
        while (!m_stop) {
            pollfd p {m_listenFd, POLLIN, 0};
            // The short timeout brings the loop back to m_stop; a plain accept() would block until
            // someone connected.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int fd = ::accept(m_listenFd, nullptr, nullptr);
            if (fd < 0)
                continue;
            char buf[4096];
            // Waits up to a second for the request and reads it once, at most 4096 bytes, without
            // looking at it. The answer goes out even if nothing came. Connections are served one
            // after another on this thread.
            pollfd c {fd, POLLIN, 0};
            if (::poll(&c, 1, 1000) > 0)
                (void)::recv(fd, buf, sizeof buf, 0);
            (void)::send(fd, m_answer.constData(), size_t(m_answer.size()), MSG_NOSIGNAL);
            if (m_reset) {
                // Give the client time to read the answer, then reset: a zero
                // linger time makes close() send a reset.
                ::poll(nullptr, 0, 200);
                linger hard {1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            } else {
                ::shutdown(fd, SHUT_RDWR);
            }
            ::close(fd);
        }
    });
}

RawSocketServer::~RawSocketServer()
{
    // The thread is joined before the listening socket is closed, so the loop never polls a closed
    // descriptor. An idle loop ends within about 50 ms; a connection in hand is finished first.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listenFd);
}

QString RawSocketServer::url(const QString &prefix) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(prefix);
}

} // namespace tovella::test
