#pragma once

#include "teams/BYOKRecords.h"
#include "teams/TeamRecords.h"

#include "model/APIError.h"
#include "platform/net/HttpRules.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QNetworkAccessManager;

namespace tovella {

class APIService;

// The client of the backend's team API: the user's team, its members and
// invitations, inviting, joining by token, renaming, removing members and
// changing roles. A thin request layer that keeps nothing between calls.
//
// Every operation follows the same rules (request() below): the current ID
// token of the backend client (none: APIError::notAuthenticated, nothing
// sent), a 60-second idle time-out, only HTTP 200 counts as success, any
// other status fails with APIError::serverError carrying the body's "error"
// text or "Server error: <status>". Transport failures (TransportError) and
// undecodable 200 answers (JsonDecodeError) reach the caller unchanged. Only
// getTeamInfo refreshes the token, once, after a 401.
class TeamService : public QObject
{
    Q_OBJECT
public:
    enum class Method { Get, Post, Put, Delete };
    // Whether a request carries the signed-in user's ID token.
    enum class Auth { bearer, none };

    static constexpr int kRequestTimeoutMs = 60'000;

    // baseURL: the team API's address, ending in "/team"; each operation
    // appends its path. The token comes from api, and so does the network
    // access unless one is given.
    TeamService(QString baseURL, APIService *api, QNetworkAccessManager *network = nullptr,
        QObject *parent = nullptr);
    ~TeamService() override;

    // The process-wide client beside the shared backend client.
    static TeamService *shared();
    // The team API sits beside the backend's "/api" base on the same host:
    // the address with its final "/api" made "/team".
    static QString teamBaseURL(const QString &backendURL);

    QString baseURL() const { return m_baseURL; }
    // Whether a failure of getTeamInfo says the user belongs to no team.
    static bool isNotTeamMember(const std::exception_ptr &error);

    QCoro::Task<TeamInfo> getTeamInfo();
    QCoro::Task<QList<TeamMember>> getMembers();
    QCoro::Task<QList<TeamInvite>> getInvites();
    QCoro::Task<InviteResult> inviteMember(QString email);
    QCoro::Task<> revokeInvite(QString inviteId);
    // Needs nobody signed in and sends no Authorization header.
    QCoro::Task<InviteInfo> getInviteInfo(QString token);
    QCoro::Task<JoinResult> joinTeam(QString token);
    QCoro::Task<> updateTeamName(QString name);
    QCoro::Task<> removeMember(QString userId);
    QCoro::Task<ChangeRoleResult> changeMemberRole(QString userId, QString role);

    // The team's own AI-provider keys (TeamServiceBYOK.cpp). A 401 is a plain
    // failure here. The key text goes into one request body and nowhere else.
    QCoro::Task<BYOKStatus> getBYOKKeys();
    // A 200 whose success is false is returned, not thrown.
    QCoro::Task<BYOKValidationResult> setBYOKKey(QString provider, QString apiKey);
    QCoro::Task<> deleteBYOKKey(QString provider);
    QCoro::Task<QList<BYOKProviderModel>> getBYOKModels();
    QCoro::Task<> setBYOKModels(QList<QString> modelIds);
    QCoro::Task<BYOKLimits> getBYOKLimits();
    QCoro::Task<> setBYOKLimits(BYOKLimits limits);

    // The common request rules, for every operation of the team API.

    // An id as one path segment, every byte but the unreserved ones
    // percent-encoded ("/" included). An empty id, "." or ".." would name
    // another resource: they fail with APIError before anything is sent.
    static QString pathSegment(const QString &id);
    // A query value, percent-encoded so that "&", "#", "=" and "+" stay part of it.
    static QString queryValue(const QString &value);

    // One request to baseURL + path under the rules above; returns the body of
    // a 200 answer, and fails for any other status with
    // APIError::failedAnswer(status, body, fallbackText). GET and DELETE carry
    // neither a body nor a Content-Type.
    QCoro::Task<QByteArray> request(Method method, QString path,
        std::optional<QJsonObject> body = std::nullopt, Auth auth = Auth::bearer,
        std::optional<QString> fallbackText = std::nullopt);

private:
    struct Answer
    {
        int status = 0;
        QByteArray body;
    };
    // Sends one request and waits for an HTTP answer; an answer that is not
    // HTTP fails with APIError::networkError, a transport failure as itself.
    QCoro::Task<Answer> send(
        Method method, QString path, std::optional<QJsonObject> body, std::optional<QString> token);
    // getTeamInfo's one refresh after a 401; a failed refresh or resend is
    // APIError::notAuthenticated.
    QCoro::Task<Answer> performAuthenticatedRequest(QString path);
    QString token() const;

    QString m_baseURL;
    APIService *m_api;
    QNetworkAccessManager *m_network;
    net::InFlightReplies m_replies;
};

} // namespace tovella
