#pragma once

#include "platform/net/HttpRules.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <memory>
#include <optional>

namespace tovella {

// One streamed HTTP request whose body is handed over as it arrives. The
// transfer runs on a worker thread of its own; the signals come on the thread
// the object lives on. Unlike Qt's client it tells a complete answer from one
// that broke off for certain: a chunked body without its last chunk, a body
// shorter than its Content-Length, a compressed body that does not decompress
// or stops before its compressed stream ends, and a reset stream all end in a
// transport failure. Bodies are handed over decoded (gzip and deflate), and
// decoded only as fast as the main thread receives them, so a small
// compressed body cannot fill the memory before the owner's next look at it
// (the owner bounds what it keeps). Redirects are never
// followed: a 3xx answer is handed over like any other.
class HttpStream : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QUrl url;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body; // sent with POST
        int idleTimeoutMs = 0; // fails with Timeout when no byte moves for this long; 0: never
    };

    // Starts the request at once.
    explicit HttpStream(Request request, QObject *parent = nullptr);
    // Stops a transfer that still runs; no signal is emitted any more.
    ~HttpStream() override;

    // Ends the transfer now with TransportKind::Cancelled; finished() is emitted
    // before this returns.
    void cancel();

    // The final status once the headers are in (not 1xx).
    std::optional<int> status() const { return m_status; }
    // The body bytes received and not yet taken.
    QByteArray takeBody();
    bool isFinished() const { return m_finished; }
    // Set when the transfer failed; a complete answer (any status) has none.
    const std::optional<net::TransportFailure> &failure() const { return m_failure; }

    // What the worker thread shares with the object (an implementation detail).
    struct Shared;

Q_SIGNALS:
    void statusKnown();
    void readyRead();
    void finished();

private:
    void deliver();
    void stopWorker();

    std::shared_ptr<Shared> d;
    std::optional<int> m_status;
    QByteArray m_body;
    bool m_finished = false;
    std::optional<net::TransportFailure> m_failure;
};

} // namespace tovella
