#include "HttpRules.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace tovella::net {

QString transportText(TransportKind kind)
{
    switch (kind) {
    case TransportKind::Timeout:
        return QStringLiteral("The request timed out.");
    case TransportKind::ConnectionRefused:
        return QStringLiteral("Could not connect to the server.");
    case TransportKind::HostNotFound:
        return QStringLiteral("A server with the specified hostname could not be found.");
    case TransportKind::ConnectionLost:
        return QStringLiteral("The network connection was lost.");
    case TransportKind::Cancelled:
        return QStringLiteral("The request was cancelled.");
    case TransportKind::Tls:
        return QStringLiteral("A secure connection to the server could not be made.");
    case TransportKind::BadServerResponse:
        return QStringLiteral("The server's answer could not be understood.");
    case TransportKind::CorruptBody:
        return QStringLiteral("The server's answer arrived damaged.");
    case TransportKind::Other:
        break;
    }
    return QStringLiteral("The request failed.");
}

TransportFailure transportFailure(TransportKind kind, const QString &otherText)
{
    if (kind == TransportKind::Other && !otherText.isEmpty())
        return {kind, otherText};
    return {kind, transportText(kind)};
}

void cancelReply(QNetworkReply *reply)
{
    reply->setProperty(cancelledProperty, true);
    reply->abort();
}

void limitAnswerSize(QNetworkReply *reply, qsizetype maxBytes)
{
    // Qt reads (and decodes) no further than its buffer while the bytes wait:
    // one byte past the bound is all it takes to tell.
    reply->setReadBufferSize(maxBytes + 1);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes] {
        if (reply->bytesAvailable() <= maxBytes || reply->property(oversizedProperty).toBool())
            return;
        reply->setProperty(oversizedProperty, true);
        reply->abort();
    });
}

void refuseRedirects(QNetworkRequest &request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
}

QNetworkReply *InFlightReplies::add(QNetworkReply *reply)
{
    m_replies.removeIf([](const QPointer<QNetworkReply> &r) { return r.isNull() || r->isFinished(); });
    m_replies.append(reply);
    return reply;
}

void InFlightReplies::cancelAll()
{
    // Cancelling resumes the reply's awaiter, which may add or drop replies.
    const QList<QPointer<QNetworkReply>> replies = std::exchange(m_replies, {});
    for (const QPointer<QNetworkReply> &reply : replies) {
        if (reply && !reply->isFinished())
            cancelReply(reply);
    }
}

std::optional<int> httpStatusOf(QNetworkReply *reply)
{
    const QVariant v = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!v.isValid())
        return std::nullopt;
    return v.toInt();
}

std::optional<TransportFailure> transportFailureOf(QNetworkReply *reply)
{
    using K = TransportKind;
    // Stopped at the bound, perhaps with its last bytes already in.
    if (reply->property(oversizedProperty).toBool())
        return transportFailure(K::CorruptBody);
    const QNetworkReply::NetworkError code = reply->error();
    if (code == QNetworkReply::NoError)
        return std::nullopt;
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
        return transportFailure(K::ConnectionRefused);
    case QNetworkReply::HostNotFoundError:
        return transportFailure(K::HostNotFound);
    case QNetworkReply::TimeoutError:
        return transportFailure(K::Timeout);
    case QNetworkReply::OperationCanceledError:
        // Our clients abort a reply only at teardown (marked so) or when its
        // idle time-out fires.
        return transportFailure(reply->property(cancelledProperty).toBool() ? K::Cancelled : K::Timeout);
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return transportFailure(K::ConnectionLost);
    case QNetworkReply::SslHandshakeFailedError:
        return transportFailure(K::Tls);
    default:
        break;
    }
    const std::optional<int> status = httpStatusOf(reply);
    if (!status) {
        // An answer came, but not an HTTP one (or, for a file address, none).
        const bool content
            = code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError;
        if (content
            || (code >= QNetworkReply::ProtocolUnknownError && code <= QNetworkReply::ProtocolFailure))
            return transportFailure(K::BadServerResponse);
        return transportFailure(K::Other, reply->errorString());
    }
    // After a successful status the failure is the body's: cut short, reset
    // (HTTP/2 maps a reset stream to these codes) or not decodable.
    if (*status >= 200 && *status < 300) {
        // Qt files a body that does not decompress, or decompresses far past
        // its size (its own bomb check), under these two.
        if (code == QNetworkReply::ProtocolFailure || code == QNetworkReply::UnknownContentError)
            return transportFailure(K::CorruptBody);
        return transportFailure(K::ConnectionLost);
    }
    // Otherwise Qt's content, protocol and server codes restate the status
    // (it files 400 and 418 under protocol errors): the status decides.
    if (code >= QNetworkReply::ContentAccessDenied)
        return std::nullopt;
    return transportFailure(K::Other, reply->errorString());
}

std::optional<TransportFailure> unreadReplyFailure(QNetworkReply *reply)
{
    if (auto failure = transportFailureOf(reply))
        return failure;
    // A compressed body's length is not that of what it decodes to, and a
    // HEAD answer carries none.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!announced.isValid() || reply->operation() == QNetworkAccessManager::HeadOperation
        || reply->hasRawHeader("Content-Encoding"))
        return std::nullopt;
    if (reply->bytesAvailable() < announced.toLongLong())
        return transportFailure(TransportKind::ConnectionLost);
    return std::nullopt;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isLoopbackOrHttps(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    return url.scheme() == u"http" && isLoopbackHost(url.host());
}

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    const auto scheme = [](const QUrl &url) { return url.scheme().toLower(); };
    const auto port = [&scheme](const QUrl &url) {
        const QString name = scheme(url);
        return url.port(name == u"https" ? 443 : name == u"http" ? 80 : -1);
    };
    return a.isValid() && b.isValid() && !a.host().isEmpty() && scheme(a) == scheme(b)
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

QString redactedAddress(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo);
}

QString redactedAddress(const QString &address)
{
    // Nothing before the last "@" after the scheme is kept, whether or not
    // the text parses as a URL: a password may hold "/", "?", "#" or "@"
    // unencoded, so the authority cannot be told from the path by its first
    // "/". An "@" in a path costs the log some of the address, never a secret.
    const qsizetype schemeEnd = address.indexOf(QLatin1String("://"));
    const qsizetype authorityStart = schemeEnd < 0 ? 0 : schemeEnd + 3;
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at < authorityStart)
        return address;
    return address.left(authorityStart) + address.mid(at + 1);
}

} // namespace tovella::net
