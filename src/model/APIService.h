#pragma once

#include "model/APIError.h"
#include "model/AccountRecords.h"
#include "model/AsyncStream.h"
#include "model/Models.h"
#include "platform/net/HttpRules.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace tovella {

class HttpStream;

// Forces a fresh ID token of the signed-in user, stores it in the backend
// client and returns it; fails with APIError::notAuthenticated when nobody is
// signed in. The sign-in state service implements it.
class TokenRefresher
{
public:
    virtual ~TokenRefresher();
    virtual QCoro::Task<QString> refreshIdToken() = 0;
};

// The client of the backend's HTTP API: the base address, the signed-in user's
// ID token, the shared request frame and the streamed rewrite.
class APIService : public QObject
{
    Q_OBJECT
public:
    enum class Method { Get, Post };

    // An answer as received: status is absent when the peer did not answer HTTP.
    struct Reply
    {
        std::optional<int> status;
        QByteArray body;
    };

    static constexpr int kWordLimit = 5000;
    static constexpr int kContextCharacterLimit = 10000;
    static constexpr int kRequestTimeoutMs = 60'000;
    static constexpr int kStreamTimeoutMs = 120'000;

    // baseURL: the backend address including its "/api" path; each call appends its path.
    explicit APIService(QString baseURL, QNetworkAccessManager *network = nullptr, QObject *parent = nullptr);
    ~APIService() override;

    // The process-wide client, its address taken from the configuration.
    static APIService *shared();

    QString baseURL() const { return m_baseURL; }
    const std::optional<QString> &idToken() const { return m_idToken; }
    void setIdToken(std::optional<QString> token);
    void setTokenRefresher(TokenRefresher *refresher) { m_refresher = refresher; }
    QNetworkAccessManager *network() const { return m_network; }

    // Idle time-outs, shortened by tests.
    void setRequestTimeoutMs(int ms) { m_requestTimeoutMs = ms; }
    void setStreamTimeoutMs(int ms) { m_streamTimeoutMs = ms; }

    // A new ID token through the token refresher; any failure becomes notAuthenticated.
    QCoro::Task<QString> refreshToken();

    // Starts a rewrite at once and returns its chunk sequence. Every failure ends
    // the sequence: an APIError, or a TransportError for the network itself,
    // including an answer that broke off before its end. Destroying the client
    // ends a running sequence with TransportError (Cancelled).
    RewriteStream streamRewrite(const QString &text, const QString &action, const QString &model,
        const std::optional<QString> &tone = std::nullopt,
        const std::optional<QString> &language = std::nullopt,
        const std::optional<QString> &context = std::nullopt);

    // The request frame. send() uses the token it is given; sendAuthorized() reads
    // the current one (none: notAuthenticated, nothing sent); sendWithRefresh()
    // also refreshes once and retries once after a 401, and turns an answer that
    // is not HTTP into APIError::networkError. Transport failures throw
    // TransportError unchanged.
    QCoro::Task<Reply> send(Method method, QString path, std::optional<QJsonObject> body, QString token);
    QCoro::Task<Reply> sendAuthorized(
        Method method, QString path, std::optional<QJsonObject> body = std::nullopt);
    QCoro::Task<Reply> sendWithRefresh(
        Method method, QString path, std::optional<QJsonObject> body = std::nullopt);
    // The same, with the body built afresh for each attempt.
    using BodyMaker = std::function<std::optional<QJsonObject>()>;
    QCoro::Task<Reply> sendWithRefresh(Method method, QString path, BodyMaker makeBody);

    QNetworkRequest makeRequest(const QString &path, const QString &token, bool post, int timeoutMs) const;

    // The account, verification and catalogue calls. Each fails with an
    // APIError, a TransportError (unchanged) or a JsonDecodeError for an answer
    // that does not decode. The three verification calls never refresh the
    // token; initUser, getUserInfo and getModels refresh it once after a 401.
    QCoro::Task<VerificationResponse> sendVerificationCode();
    QCoro::Task<VerifyCodeResponse> verifyCode(QString code);
    QCoro::Task<bool> checkVerificationStatus();
    QCoro::Task<InitResponse> initUser();
    QCoro::Task<UserInfo> getUserInfo();
    QCoro::Task<ModelsResponse> getModels();

    // The time-zone database name sent to /user/init, read for every attempt;
    // the system's own by default, replaced by tests.
    void setTimeZoneSource(std::function<QString()> source) { m_timeZoneSource = std::move(source); }
    static QString systemTimeZoneId();

Q_SIGNALS:
    void idTokenChanged();

private:
    QCoro::Task<> runRewrite(
        RewriteStream stream, QString text, std::optional<QString> context, QJsonObject body);
    bool formsUrl(const QString &path) const;
    QCoro::Task<Reply> sendInitAttempts();

    QString m_baseURL;
    QNetworkAccessManager *m_network;
    std::optional<QString> m_idToken;
    TokenRefresher *m_refresher = nullptr;
    int m_requestTimeoutMs = kRequestTimeoutMs;
    int m_streamTimeoutMs = kStreamTimeoutMs;
    std::function<QString()> m_timeZoneSource;
    // In flight; cancelled when the client goes away.
    net::InFlightReplies m_replies;
    QList<QPointer<HttpStream>> m_streams;
};

// The transport failure a finished reply carries, if any (HTTP statuses are not
// transport failures; a body cut short of its announced length is one). Asked
// before any of the body is read. notHttp is set when the peer's answer was
// not HTTP.
std::optional<TransportError> transportErrorOf(QNetworkReply *reply, bool *notHttp = nullptr);

} // namespace tovella
