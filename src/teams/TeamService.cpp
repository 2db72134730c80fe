/*
 * Turns each team operation into one HTTP request and decodes the answer. An operation builds its
 * path and JSON body, request() adds the token and accepts only status 200, and send() does the
 * network work and returns any HTTP status as an answer. getTeamInfo() goes through
 * performAuthenticatedRequest() instead, because it retries after a 401 and gives 404 a meaning of
 * its own. The replies in flight are the only state that changes after construction, and the
 * destructor cancels them.
 */
#include "TeamService.h"

#include "model/APIService.h"
#include "model/Models.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace tovella {

namespace {

const QString invalidAddressText = QStringLiteral("Invalid URL");
// getTeamInfo() throws this text and isNotTeamMember() recognises the error by it, so both must
// use the same constant.
const QString notTeamMemberText = QStringLiteral("Not a team member");

} // namespace

// Both pointers are borrowed and must outlive the service. The api must not be null, since each
// token is read from it.
TeamService::TeamService(QString baseURL, APIService *api, QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_baseURL(std::move(baseURL))
    , m_api(api)
    , m_network(network ? network : api->network())
{ }

TeamService::~TeamService()
{
    // Whoever awaits one of our requests resumes with a cancellation.
    m_replies.cancelAll();
}

TeamService *TeamService::shared()
{
    // Created on the first call and never deleted, so its destructor does not run at program exit.
    static TeamService *service
        = new TeamService(teamBaseURL(APIService::shared()->baseURL()), APIService::shared());
    return service;
}

QString TeamService::teamBaseURL(const QString &backendURL)
{
    QString base = backendURL;
    // Slashes go first, so that a base ending in "/api/" is recognised too: it becomes "/api",
    // loses those four characters and ends in "/team". A base without "/api" just gets "/team"
    // appended.
    while (base.endsWith(u'/'))
        base.chop(1);
    if (base.endsWith(QLatin1String("/api")))
        base.chop(4);
    return base + QStringLiteral("/team");
}

bool TeamService::isNotTeamMember(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const APIError &apiError) {
        // Kind and text must both match, so other server errors, and transport failures, do not
        // read as having no team.
        return apiError.kind() == APIError::Kind::serverError && apiError.message() == notTeamMemberText;
    } catch (...) { }
    return false;
}

QString TeamService::pathSegment(const QString &id)
{
    // Percent-encoding leaves dots alone, so "." and ".." have to be refused here. An id such as
    // "a/b" becomes "a%2Fb" and stays one segment.
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        throw APIError::serverError(invalidAddressText);
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString TeamService::queryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString TeamService::token() const
{
    // Read afresh for each request, so a token renewed by the backend client is used from the next
    // call on.
    const std::optional<QString> &token = m_api->idToken();
    if (!token)
        throw APIError::notAuthenticated();
    return *token;
}

// The parameters are taken by value because the coroutine outlives the call expression, and
// references to a caller's temporaries could dangle across the await.
QCoro::Task<TeamService::Answer> TeamService::send(
    Method method, QString path, std::optional<QJsonObject> body, std::optional<QString> token)
{
    // The path is already encoded; anything that still is not an address fails here.
    const QUrl url = QUrl::fromEncoded((m_baseURL + path).toUtf8(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        throw APIError::serverError(invalidAddressText);

    QNetworkRequest request(url);
    request.setTransferTimeout(kRequestTimeoutMs);
    net::refuseRedirects(request);
    if (token)
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    const bool hasBody = method == Method::Post || method == Method::Put;
    QByteArray payload;
    if (hasBody) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // A POST or PUT without a body still sends an empty JSON object, "{}". A body given with
        // GET or DELETE is ignored.
        payload = QJsonDocument(body.value_or(QJsonObject())).toJson(QJsonDocument::Compact);
    }

    QNetworkReply *sent = nullptr;
    switch (method) {
    case Method::Get:
        sent = m_network->get(request);
        break;
    case Method::Post:
        sent = m_network->post(request, payload);
        break;
    case Method::Put:
        sent = m_network->put(request, payload);
        break;
    case Method::Delete:
        sent = m_network->deleteResource(request);
        break;
    }
    // The reply is registered before the await, which is what lets the destructor cancel it while
    // this coroutine is suspended.
    net::ReplyHandle reply(m_replies.add(sent));
    co_await reply.get();
    bool notHttp = false;
    if (std::optional<TransportError> failure = transportErrorOf(reply.get(), &notHttp)) {
        if (notHttp)
            throw APIError::networkError(TransportError::badServerResponse());
        throw *failure;
    }
    const std::optional<int> status = net::httpStatusOf(reply.get());
    // A reply without a status cannot be judged by the callers, so it fails here instead of being
    // returned as status 0.
    if (!status)
        throw APIError::networkError(TransportError::badServerResponse());
    co_return Answer {*status, reply->readAll()};
}

QCoro::Task<QByteArray> TeamService::request(Method method, QString path, std::optional<QJsonObject> body,
    Auth auth, std::optional<QString> fallbackText)
{
    std::optional<QString> bearer;
    // The token is fetched before send(), so a missing one throws before any request goes out.
    if (auth == Auth::bearer)
        bearer = token();
    const Answer answer = co_await send(method, std::move(path), std::move(body), std::move(bearer));
    // Other success codes fail as well: a 204 is treated like any other status that is not 200.
    if (answer.status != 200)
        throw APIError::failedAnswer(answer.status, answer.body, fallbackText);
    co_return answer.body;
}

QCoro::Task<TeamService::Answer> TeamService::performAuthenticatedRequest(QString path)
{
    // This first send is outside the try block, so its transport failures keep their own type. The
    // path is copied and not moved because the resend needs it again.
    Answer answer = co_await send(Method::Get, path, std::nullopt, token());
    if (answer.status != 401)
        co_return answer;
    // The block covers the refresh and the resend, so even a time-out of the second request is
    // reported as not authenticated. A second 401 is an ordinary answer: it is returned, and
    // getTeamInfo() turns it into a failure.
    try {
        const QString fresh = co_await m_api->refreshToken();
        answer = co_await send(Method::Get, path, std::nullopt, fresh);
    } catch (...) {
        throw APIError::notAuthenticated();
    }
    co_return answer;
}

QCoro::Task<TeamInfo> TeamService::getTeamInfo()
{
    const Answer answer = co_await performAuthenticatedRequest(QString());
    // Tested before the general status check, which would otherwise report the 404 with the text
    // of the answer body and hide that the user has no team.
    if (answer.status == 404)
        throw APIError::serverError(notTeamMemberText);
    if (answer.status != 200)
        throw APIError::failedAnswer(answer.status, answer.body);
    co_return decodeRecord<TeamInfo>(answer.body);
}

QCoro::Task<QList<TeamMember>> TeamService::getMembers()
{
    const QByteArray body = co_await request(Method::Get, QStringLiteral("/members"));
    co_return decodeRecord<MembersResponse>(body).members;
}

QCoro::Task<QList<TeamInvite>> TeamService::getInvites()
{
    const QByteArray body = co_await request(Method::Get, QStringLiteral("/invites"));
    co_return decodeRecord<InvitesResponse>(body).invites;
}

QCoro::Task<InviteResult> TeamService::inviteMember(QString email)
{
    QJsonObject payload;
    payload.insert(QStringLiteral("email"), email);
    const QByteArray body = co_await request(Method::Post, QStringLiteral("/invite"), payload);
    co_return decodeRecord<InviteResult>(body);
}

QCoro::Task<> TeamService::revokeInvite(QString inviteId)
{
    const QString path = QStringLiteral("/invite/") + pathSegment(inviteId);
    co_await request(Method::Delete, path);
}

QCoro::Task<InviteInfo> TeamService::getInviteInfo(QString token)
{
    const QString path = QStringLiteral("/invite/info?token=") + queryValue(token);
    // No token is needed, so this works before sign-in. The last argument is the fallback text
    // handed on for a failed answer.
    const QByteArray body = co_await request(
        Method::Get, path, std::nullopt, Auth::none, QStringLiteral("Invalid or expired invite"));
    co_return decodeRecord<InviteInfo>(body);
}

QCoro::Task<JoinResult> TeamService::joinTeam(QString token)
{
    QJsonObject payload;
    // In a JSON body the token goes in as it is; only in getInviteInfo(), where it is part of the
    // address, does it need percent-encoding.
    payload.insert(QStringLiteral("token"), token);
    const QByteArray body = co_await request(Method::Post, QStringLiteral("/join"), payload);
    co_return decodeRecord<JoinResult>(body);
}

QCoro::Task<> TeamService::updateTeamName(QString name)
{
    QJsonObject payload;
    payload.insert(QStringLiteral("name"), name);
    // The empty path addresses the team itself, the same resource getTeamInfo() reads. The answer
    // body is dropped, so callers learn only of success or an exception.
    co_await request(Method::Put, QString(), payload);
}

QCoro::Task<> TeamService::removeMember(QString userId)
{
    const QString path = QStringLiteral("/member/") + pathSegment(userId);
    co_await request(Method::Delete, path);
}

QCoro::Task<ChangeRoleResult> TeamService::changeMemberRole(QString userId, QString role)
{
    // Only the id is encoded, and the fixed parts keep their slashes: the id "u1" gives
    // "/member/u1/role".
    const QString path = QStringLiteral("/member/") + pathSegment(userId) + QStringLiteral("/role");
    QJsonObject payload;
    payload.insert(QStringLiteral("role"), role);
    const QByteArray body = co_await request(Method::Put, path, payload);
    co_return decodeRecord<ChangeRoleResult>(body);
}

} // namespace tovella
