#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace tovella::test {

// One scripted answer of the loopback backend.
struct ScriptedResponse
{
    struct Piece
    {
        std::string bytes;
        int pauseMsBefore = 0;
    };

    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string contentType = "application/json";
    std::string body; // sent whole, unless pieces are given
    std::vector<Piece> pieces; // sent as chunked transfer encoding, one chunk a piece
    // How the answer breaks off after its pieces, short of its framing.
    enum class Drop {
        None,
        ShortLength, // a Content-Length longer than what is sent
        ChunkedWithLastData, // chunked, closed right after the last piece, without the last chunk
        ChunkedAfterPause, // chunked, closed without the last chunk dropMsAfterPieces later
    };
    bool dropAfterPieces = false; // the same as drop = ShortLength
    Drop drop = Drop::None;
    int dropMsAfterPieces = 300;
    int delayMsBeforeHeaders = 0;
    // A body made while it is sent, chunked: each call of the source gives the
    // next bytes, none at the end. A fresh source is made for each request.
    using Source = std::function<std::optional<std::string>()>;
    std::function<Source()> generated;

    static ScriptedResponse json(int status, const std::string &body);
    static ScriptedResponse text(
        int status, const std::string &body, const std::string &contentType = "text/html");
    // A server-sent-event answer: each string is one chunk of the body, sent
    // pauseMs after the previous one.
    static ScriptedResponse events(const std::vector<std::string> &pieces, int pauseMs = 0);
    // A gzip-encoded answer whose body is prefix followed by fillBytes copies
    // of fill, compressed as it is sent: a megabyte on the wire for each
    // gigabyte decoded, and never held whole on either side.
    static ScriptedResponse gzipBomb(
        int status, const std::string &prefix, qint64 fillBytes, char fill = 'a');
    // The same with count copies of unit (say one whole event) after the
    // prefix, and suffix at the end.
    static ScriptedResponse gzipRepeated(int status, const std::string &prefix, const std::string &unit,
        qint64 count, const std::string &suffix = {});
};

// Server-sent events as the backend frames them: one "data: " line and a
// blank line. sseData takes the payload as it goes on the line (any JSON, or
// not JSON at all); sse makes the payload of one piece of an answer,
// {"content": content}, escaped as JSON.
std::string sseData(const std::string &payload);
std::string sse(const QString &content);

struct RecordedRequest
{
    std::string method;
    std::string path; // without the query
    std::string query; // the decoded items joined again with "&", may be empty
    std::string target; // the request target exactly as sent: path and query, still percent-encoded
    std::string body;
    std::multimap<std::string, std::string> headers;

    std::string header(const std::string &name) const;
    bool hasHeader(const std::string &name) const;
    // The body read as a JSON object; empty when it is not one.
    QJsonObject jsonBody() const;
};

// The answer, sent only after ms of silence.
inline ScriptedResponse slow(ScriptedResponse answer, int ms)
{
    answer.delayMsBeforeHeaders = ms;
    return answer;
}

// A real HTTP server on 127.0.0.1 that tests script per method and path and that
// records every request it receives. Answers to one route are served in the order
// they were scripted; the last one repeats. Unscripted routes answer 404.
class TestBackendServer
{
public:
    TestBackendServer();
    ~TestBackendServer();

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by prefix.
    QString url(const QString &prefix = QString()) const;

    void script(const std::string &method, const std::string &path, std::vector<ScriptedResponse> answers);
    void reset();
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string &path) const;
    // Number of answers that were written to the end (or dropped) so far.
    int completedAnswers() const { return m_completed.load(); }

private:
    struct Route
    {
        std::vector<ScriptedResponse> answers;
        size_t next = 0;
    };
    void handle(const void *request, void *response);
    bool pause(int ms);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopCv;
    bool m_stopping = false;
    std::map<std::string, Route> m_routes;
    std::vector<RecordedRequest> m_requests;
    std::atomic<int> m_completed {0};
};

// A TCP server on 127.0.0.1 that answers every connection with fixed bytes and
// closes it: a peer that does not speak HTTP, or (with reset) one whose answer
// ends in a TCP reset instead of an orderly close.
class RawSocketServer
{
public:
    explicit RawSocketServer(QByteArray answer, bool reset = false);
    ~RawSocketServer();
    int port() const { return m_port; }
    QString url(const QString &prefix = QString()) const;

private:
    QByteArray m_answer;
    bool m_reset = false;
    int m_listenFd = -1;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop {false};
};

} // namespace tovella::test
