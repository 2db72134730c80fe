/*
 * Carries one exchange with the backend and turns the reply into an AgentAPIResponse. send()
 * serialises the body, hands the bytes to post(), and sorts the HTTP status that comes back before
 * parseResponse() reads the JSON. Each send() notes m_generation at its start, and cancel() raises
 * that number, so a coroutine that wakes up later can tell that it was called off. Because the
 * client may be destroyed while a coroutine is suspended, members are touched after a wait only
 * once a QPointer has shown that the object still exists.
 */
#include "AgentAPIClient.h"

#include "model/APIError.h"
#include "model/APIService.h"
#include "model/Errors.h"
#include "platform/net/HttpRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <qcoro/qcoronetworkreply.h>

#include <optional>

namespace tovella {

// What came back from one request: no status when the peer did not answer HTTP.
struct AgentAPIClient::Answer
{
    std::optional<int> status;
    QByteArray body;
};

AgentAPIClient::AgentAPIClient(APIService *api, TokenRefresher *refresher, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_refresher(refresher)
{ }

AgentAPIClient::~AgentAPIClient()
{
    // Runs while the members still exist, so a post() resumed from inside the abort can still use
    // them. One resumed later finds its QPointer null.
    cancel();
}

QString AgentAPIClient::endpoint() const
{
    return m_api->baseURL() + QStringLiteral("/agent");
}

void AgentAPIClient::cancel()
{
    // Raised before the aborts, so a caller resumed by one of them already sees itself as
    // outdated.
    ++m_generation;
    // The list is emptied first because a resumed post() removes its reply from m_inFlight, which
    // must not change the list being walked here.
    const QList<QNetworkReply *> replies = std::exchange(m_inFlight, {});
    for (QNetworkReply *reply : replies)
        net::cancelReply(reply);
}

void AgentAPIClient::checkCurrent(quint64 generation) const
{
    if (generation != m_generation)
        throw TransportError(net::transportFailure(net::TransportKind::Cancelled));
}

// The bytes and the token are taken by value: a coroutine's reference parameters could dangle once
// it suspends.
QCoro::Task<AgentAPIClient::Answer> AgentAPIClient::post(QByteArray bytes, QString token, quint64 generation)
{
    const QNetworkRequest request
        = m_api->makeRequest(QStringLiteral("/agent"), token, /*post=*/true, m_timeoutMs);
    net::ReplyHandle reply(m_api->network()->post(request, bytes));
    // The answer becomes a turn that goes back with every later request.
    net::limitAnswerSize(reply.get());
    // Only borrowed: the ReplyHandle in this coroutine owns the reply, so the pointer has to leave
    // the list before the coroutine ends.
    m_inFlight.append(reply.get());
    const QPointer<AgentAPIClient> self(this);
    co_await reply.get();
    if (!self)
        throw TransportError(net::transportFailure(net::TransportKind::Cancelled));
    m_inFlight.removeOne(reply.get());
    bool notHttp = false;
    // A peer that did not speak HTTP gives an answer without a status, which send() reports as a
    // bad server response. Other transport failures are thrown as they are.
    if (auto failure = transportErrorOf(reply.get(), &notHttp)) {
        if (!notHttp)
            throw *failure;
        co_return Answer {std::nullopt, {}};
    }
    // Catches a reply that had finished before cancel() but whose coroutine resumed after it; its
    // body is dropped.
    checkCurrent(generation);
    co_return Answer {net::httpStatusOf(reply.get()), reply->readAll()};
}

QCoro::Task<AgentAPIResponse> AgentAPIClient::send(QJsonObject body)
{
    const std::optional<QString> token = m_api->idToken();
    if (!token)
        throw APIError::notAuthenticated();
    const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // Taken once and used for both posts. Reading it again before the retry would let a request go
    // out after cancel().
    const quint64 generation = m_generation;
    const QPointer<AgentAPIClient> self(this);

    Answer answer = co_await post(bytes, *token, generation);
    if (!answer.status)
        throw APIError::networkError(TransportError::badServerResponse());

    if (*answer.status == 401) {
        if (!m_refresher)
            throw APIError::notAuthenticated();
        const QString fresh = co_await m_refresher->refreshIdToken();
        // Must come before checkCurrent(), which reads a member. post() makes the same check for
        // its own wait.
        if (!self)
            throw TransportError(net::transportFailure(net::TransportKind::Cancelled));
        // A cancel() during the refresh ends here, before the new token is stored or the request
        // repeated.
        checkCurrent(generation);
        m_api->setIdToken(fresh);
        answer = co_await post(bytes, fresh, generation);
        // Whatever the second failure is, a 401 or a 500, it gives this one message; its body is
        // not read.
        if (!answer.status || !net::isSuccessStatus(*answer.status))
            throw APIError::serverError(QStringLiteral("Authentication failed after token refresh"));
        co_return parseResponse(answer.body);
    }

    if (!net::isSuccessStatus(*answer.status)) {
        // Looser than APIError::failedAnswer: a string "error" counts
        // whatever else the object holds.
        const QJsonDocument doc = QJsonDocument::fromJson(answer.body);
        // With status 500, {"error":"busy"} is reported as "busy", while a body that is not JSON,
        // or an "error" that is an object, gives "Server error: 500".
        const QJsonValue error = doc.isObject() ? doc.object().value(QStringLiteral("error")) : QJsonValue();
        if (error.isString())
            throw APIError::serverError(error.toString());
        throw APIError::serverError(QStringLiteral("Server error: %1").arg(*answer.status));
    }
    co_return parseResponse(answer.body);
}

AgentAPIResponse AgentAPIClient::parseResponse(const QByteArray &body)
{
    QJsonParseError parseError {};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw JsonDecodeError(QStringLiteral("not valid JSON: %1").arg(parseError.errorString()));
    if (!doc.isObject())
        throw APIError::serverError(QStringLiteral("Invalid response format"));
    const QJsonObject answer = doc.object();

    AgentAPIResponse response;
    const QJsonValue text = answer.value(QStringLiteral("text"));
    if (text.isString())
        response.text = text.toString();

    const QJsonValue raw = answer.value(QStringLiteral("raw_message"));
    const QJsonValue call = answer.value(QStringLiteral("tool_call"));
    // A call without a string name is ignored and leaves toolCall unset. Arguments that are not an
    // object become an empty one.
    if (call.isObject() && call.toObject().value(QStringLiteral("name")).isString()) {
        const QJsonObject callObject = call.toObject();
        ToolCallResponse toolCall;
        toolCall.name = callObject.value(QStringLiteral("name")).toString();
        toolCall.arguments = callObject.value(QStringLiteral("arguments")).toObject();
        // The identifier lives in the assistant message, never in the call.
        const QJsonValue content = raw.toObject().value(QStringLiteral("content"));
        // The first tool_use block with a string id wins. If raw_message or its content is absent,
        // the array is empty and toolUseId keeps its default.
        for (const QJsonValue &block : content.toArray()) {
            const QJsonObject object = block.toObject();
            const QJsonValue id = object.value(QStringLiteral("id"));
            if (object.value(QStringLiteral("type")) == QJsonValue(QStringLiteral("tool_use"))
                && id.isString()) {
                toolCall.toolUseId = id.toString();
                break;
            }
        }
        response.toolCall = std::move(toolCall);
    }

    if (raw.isObject()) {
        response.rawMessage = raw.toObject();
    } else {
        // Without a raw message, an assistant turn is built from the text, so the history still
        // has one to send back; missing text becomes an empty string.
        response.rawMessage = QJsonObject {{QStringLiteral("role"), QStringLiteral("assistant")},
            {QStringLiteral("content"), response.text.value_or(QString())}};
    }
    return response;
}

} // namespace tovella
