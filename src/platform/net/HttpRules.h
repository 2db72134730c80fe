#pragma once

#include "platform/net/AnswerLimit.h"

#include <QList>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkRequest;

namespace tovella::net {

// Why a request failed below HTTP: the connection, the time-out, TLS, or an
// answer that ended short of its framing.
enum class TransportKind {
    Timeout,
    ConnectionRefused,
    HostNotFound,
    ConnectionLost, // closed or reset before the answer was complete
    Cancelled,
    Tls,
    BadServerResponse, // the peer's bytes were not an HTTP answer
    CorruptBody, // the body could not be decoded (a broken compressed stream)
    Other,
};

struct TransportFailure
{
    TransportKind kind = TransportKind::Other;
    QString description; // the text a person is shown
};

// The one wording of every transport failure; Other carries its own text.
QString transportText(TransportKind kind);
TransportFailure transportFailure(TransportKind kind, const QString &otherText = {});

// Marks a reply as cancelled by its owner and aborts it: it finishes at once
// with TransportKind::Cancelled.
inline constexpr const char *cancelledProperty = "tovella.cancelled";
void cancelReply(QNetworkReply *reply);

// Ends a reply as soon as its body holds more than maxBytes: it finishes at
// once with TransportKind::CorruptBody.
inline constexpr const char *oversizedProperty = "tovella.oversized";
void limitAnswerSize(QNetworkReply *reply, qsizetype maxBytes = kMaxAnswerBytes);

// Every request that carries a credential (an ID or refresh token, a key, a
// password) is built through this: it never follows a redirect, which would
// hand the credential to whatever address the answer names. The 3xx answer
// comes back as it is, for the client to fail by its status.
void refuseRedirects(QNetworkRequest &request);

// Whether an HTTP status is an answer to read. Redirects are refused, so a 3xx
// fails by its status like a 4xx.
inline bool isSuccessStatus(int status)
{
    return status >= 200 && status < 300;
}

// Owns a reply until scope end, then deletes it on the event loop: the reply
// may still be inside its own finished() signal when its awaiter resumes.
struct ReplyDeleter
{
    void operator()(QNetworkReply *reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};
using ReplyHandle = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// The replies a client has in flight. cancelAll() (the owner calls it when it
// goes away) cancels those still running, so whoever awaits one resumes with
// TransportKind::Cancelled instead of waiting forever.
class InFlightReplies
{
public:
    InFlightReplies() = default;
    InFlightReplies(const InFlightReplies &) = delete;
    InFlightReplies &operator=(const InFlightReplies &) = delete;
    ~InFlightReplies() { cancelAll(); }

    QNetworkReply *add(QNetworkReply *reply);
    void cancelAll();

private:
    QList<QPointer<QNetworkReply>> m_replies;
};

// The HTTP status of a finished or running reply, if the peer answered HTTP.
std::optional<int> httpStatusOf(QNetworkReply *reply);

// How a finished reply is judged. A reply whose status is known is judged by
// that status, except that any failure after a successful (2xx) status means
// the body broke off or failed to decode: that is a transport failure, never
// a complete answer. Without a status, the failure is the transport's.
// Returns nothing when the status alone decides.
std::optional<TransportFailure> transportFailureOf(QNetworkReply *reply);
// The same for a finished reply none of whose body was read yet, where a body
// shorter than its Content-Length announced is a lost connection whatever the
// status: Qt files such an answer under its status or as a lost connection,
// as the close happens to arrive.
std::optional<TransportFailure> unreadReplyFailure(QNetworkReply *reply);

// localhost or a loopback address.
bool isLoopbackHost(const QString &host);
// HTTPS anywhere, plain HTTP only to this machine: where secrets may travel.
bool isLoopbackOrHttps(const QUrl &url);

// Whether two web addresses name the same server: the same scheme, host and
// port, a port left out counting as its scheme's default (80 for http, 443
// for https). A credential meant for one goes to no other.
bool isSameOrigin(const QUrl &a, const QUrl &b);

// An address as it may appear in a log or a message: without user name or
// password.
QString redactedAddress(const QUrl &url);
QString redactedAddress(const QString &address);

} // namespace tovella::net
