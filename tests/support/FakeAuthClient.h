#pragma once

#include "platform/AuthClient.h"
#include "platform/GoogleSignIn.h"
#include "platform/SecretStore.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace tovella::test {

// An in-memory sign-in client. Accounts live in a table; each operation can be
// told to fail with a given error; token requests can be held until the test
// releases them, to order their answers against other events.
class FakeAuthClient final : public AuthClient
{
    Q_OBJECT
public:
    struct TokenRequest
    {
        QString uid;
        bool forceRefresh;
    };

    // persisted: the user restored at start, if any.
    explicit FakeAuthClient(AuthUserPtr persisted = nullptr);
    // A keyring that answers late: nothing is restored until finishRestore().
    struct RestoreLater
    {
    };
    FakeAuthClient(AuthUserPtr persisted, RestoreLater);
    void finishRestore();

    void addAccount(const QString &email, const QString &password, const QString &uid = QString());
    static AuthUserPtr makeUser(const QString &uid, const QString &email);

    // Failures of the next calls of each operation (cleared with std::nullopt).
    std::optional<AuthError> signInError, createError, updateNameError, resetError, googleError, tokenError;
    bool signOutThrows = false;
    // A keyring that answers late: sign-out completes this long after it was asked for.
    int signOutDelayMs = 0;
    std::optional<QString> clientId = QStringLiteral("test-client.apps.example");

    // While held, token requests wait for releaseTokens().
    void holdTokens(bool hold) { m_holdTokens = hold; }
    void releaseTokens() { Q_EMIT tokensReleased(); }
    // Signs a user in or out as if another part of the client had.
    void switchUser(AuthUserPtr user);

    QList<TokenRequest> tokenRequests;
    QStringList signInCalls; // "email|password"
    QStringList createCalls; // "email|password"
    QStringList displayNames; // names set
    QStringList resetCalls; // addresses
    QStringList googleCalls; // "idToken|accessToken"
    int signOutCalls = 0;

    AuthUserPtr currentUser() const override { return m_current; }
    QCoro::Task<AuthUserPtr> signIn(QString email, QString password) override;
    QCoro::Task<AuthUserPtr> createUser(QString email, QString password) override;
    QCoro::Task<> updateDisplayName(AuthUserPtr user, QString displayName) override;
    QCoro::Task<> sendPasswordReset(QString email) override;
    QCoro::Task<AuthUserPtr> signInWithGoogle(QString googleIdToken, QString googleAccessToken) override;
    QCoro::Task<QString> idToken(AuthUserPtr user, bool forceRefresh) override;
    QCoro::Task<> signOut() override;
    std::optional<QString> googleClientId() const override { return clientId; }

Q_SIGNALS:
    void tokensReleased();

private:
    struct Account
    {
        QString password;
        QString uid;
    };
    QHash<QString, Account> m_accounts;
    AuthUserPtr m_current;
    AuthUserPtr m_pendingRestore;
    bool m_holdTokens = false;
    int m_tokenSerial = 0;
};

// A Google sign-in that answers as told.
class FakeGoogleSignIn final : public GoogleSignIn
{
public:
    void configure(const QString &clientId) override { configuredClientId = clientId; }
    bool canPresent() const override { return presentable; }
    QCoro::Task<GoogleSignInResult> signIn() override;
    void signOut() override { ++signOutCalls; }
    void cancel() override { ++cancelCalls; }

    bool presentable = true;
    GoogleSignInResult result {QStringLiteral("google-id-token"), QStringLiteral("google-access-token")};
    std::optional<GoogleSignInError> error;
    QString configuredClientId;
    int signInCalls = 0;
    int signOutCalls = 0;
    int cancelCalls = 0;
};

// Secrets in memory; every call fails while failing is set.
class MemorySecretStore final : public SecretStore
{
public:
    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<> write(QString key, QByteArray value) override;
    QCoro::Task<> remove(QString key) override;

    QHash<QString, QByteArray> values;
    bool failing = false; // as if there were no keyring at all
    bool refusesRemoval = false; // as a locked keyring, or a dismissed prompt, does
};

} // namespace tovella::test
