#pragma once

#include "platform/AuthClient.h"
#include "platform/net/HttpRules.h"

#include <QJsonObject>
#include <QUrl>

class QNetworkAccessManager;

namespace tovella {

struct AppConfig;
class Clock;
class SecretStore;

// The sign-in client over the Firebase Authentication REST endpoints (Identity
// Toolkit for accounts, Secure Token for refreshing ID tokens). The signed-in
// user, with its refresh token, is kept in the secret store and restored at
// start.
class FirebaseAuthClient final : public AuthClient
{
    Q_OBJECT
public:
    struct Config
    {
        QString apiKey;
        QString projectId;
        // "host:port" of a local emulator; empty for the real service.
        QString emulatorHost;
        QString googleClientId;

        // The configuration's key, project and Google client, and the emulator
        // named by FIREBASE_AUTH_EMULATOR_HOST.
        static Config fromAppConfig(const AppConfig &config);
    };

    static constexpr int kRequestTimeoutMs = 30'000;
    // A cached ID token is renewed when it has less than this left.
    static constexpr int kTokenRenewMarginSeconds = 300;

    FirebaseAuthClient(Config config, SecretStore *secrets, Clock *clock,
        QNetworkAccessManager *network = nullptr, QObject *parent = nullptr);
    ~FirebaseAuthClient() override;

    // The process-wide client over the configuration, the keyring and the system clock.
    static FirebaseAuthClient *shared();

    const Config &config() const { return m_config; }
    void setRequestTimeoutMs(int ms) { m_timeoutMs = ms; }
    // The secret-store key the signed-in user is kept under.
    QString storageKey() const;

    AuthUserPtr currentUser() const override { return m_current; }
    QCoro::Task<AuthUserPtr> signIn(QString email, QString password) override;
    QCoro::Task<AuthUserPtr> createUser(QString email, QString password) override;
    QCoro::Task<> updateDisplayName(AuthUserPtr user, QString displayName) override;
    QCoro::Task<> sendPasswordReset(QString email) override;
    QCoro::Task<AuthUserPtr> signInWithGoogle(QString googleIdToken, QString googleAccessToken) override;
    QCoro::Task<QString> idToken(AuthUserPtr user, bool forceRefresh) override;
    QCoro::Task<> signOut() override;
    std::optional<QString> googleClientId() const override;

Q_SIGNALS:
    // The secret store holds the current user (or nothing) as of now.
    void persistenceSettled();

private:
    QUrl accountsUrl(const QString &operation) const;
    QUrl tokenUrl() const;
    QCoro::Task<QJsonObject> post(QUrl url, QByteArray body, QByteArray contentType);
    QCoro::Task<QJsonObject> postJson(QUrl url, QJsonObject body);
    AuthUserPtr sessionFrom(const QJsonObject &answer);
    void applyTokens(
        AuthUser &user, const QString &idToken, const QString &refreshToken, const QJsonValue &expiresIn);
    void setCurrent(AuthUserPtr user);
    QCoro::Task<> restore();
    void persist();
    QCoro::Task<> runPersistence();

    Config m_config;
    SecretStore *m_secrets;
    Clock *m_clock;
    QNetworkAccessManager *m_network;
    int m_timeoutMs = kRequestTimeoutMs;
    QString m_configError;
    AuthUserPtr m_current;
    bool m_changedBeforeRestore = false;
    bool m_persistWanted = false;
    bool m_persisting = false;
    // True while the secret store may hold a session of ours: one was read
    // from it or written to it, and no removal has gone through since.
    bool m_keyringMayHoldSession = false;
    net::InFlightReplies m_replies; // cancelled when the client goes away
};

} // namespace tovella
