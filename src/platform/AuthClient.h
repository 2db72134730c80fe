#pragma once

#include "platform/DescribedError.h"

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tovella {

// The numeric codes of sign-in failures. The sign-in state service words its
// messages by these numbers, so they never change.
namespace AuthErrorCode {
enum : int {
    invalidCredential = 17004, // wrong address or password when the service does not say which
    userDisabled = 17005,
    operationNotAllowed = 17006,
    emailAlreadyInUse = 17007,
    invalidEmail = 17008,
    wrongPassword = 17009,
    tooManyRequests = 17010,
    userNotFound = 17011,
    accountExistsWithDifferentCredential = 17012,
    invalidUserToken = 17017,
    networkError = 17020,
    userTokenExpired = 17021,
    invalidAPIKey = 17023,
    weakPassword = 17026,
    noSignedInUser = 17034,
    internalError = 17999,
};
}

// A failure of the sign-in service: a numeric code (AuthErrorCode) and the
// text a person is shown for it.
class AuthError : public DescribedError
{
public:
    AuthError(int code, QString description);
    int code() const { return m_code; }
    QString description() const override { return m_description; }

    // The error for a service error string such as "EMAIL_EXISTS" or
    // "WEAK_PASSWORD : Password should be at least 6 characters".
    static AuthError fromServiceMessage(const QString &message);
    static AuthError network(const QString &detail);
    static AuthError internal(const QString &detail);

private:
    int m_code;
    QString m_description;
};

// A signed-in account of the sign-in service. Every sign-in makes a new object,
// so comparing pointers tells one session from another. The tokens belong to
// the client that made the session: they are never shown, logged or written to
// a plain file.
struct AuthUser
{
    QString uid;
    QString email;
    QString displayName;

    QString idToken;
    QString refreshToken;
    QDateTime idTokenExpiry; // UTC
};
using AuthUserPtr = std::shared_ptr<AuthUser>;

// The client of the sign-in service: e-mail and password accounts, password
// reset, Google credentials, ID tokens and the sign-in state. Every operation
// runs on the thread the client lives on; failures throw AuthError.
class AuthClient : public QObject
{
    Q_OBJECT
public:
    using StateListener = std::function<void(AuthUserPtr)>;

    explicit AuthClient(QObject *parent = nullptr);
    ~AuthClient() override;

    // Registers a listener of the sign-in state. It is called once soon after
    // registration (never from within this call) with the persisted user or
    // none, then after every sign-in and sign-out, in order. It is dropped when
    // context is destroyed. Returns a handle for removeStateListener.
    int addStateListener(QObject *context, StateListener listener);
    void removeStateListener(int handle);

    // True once the persisted user, if any, has been restored.
    bool isRestored() const { return m_restored; }

    virtual AuthUserPtr currentUser() const = 0;
    virtual QCoro::Task<AuthUserPtr> signIn(QString email, QString password) = 0;
    // Creates the account and signs it in.
    virtual QCoro::Task<AuthUserPtr> createUser(QString email, QString password) = 0;
    virtual QCoro::Task<> updateDisplayName(AuthUserPtr user, QString displayName) = 0;
    virtual QCoro::Task<> sendPasswordReset(QString email) = 0;
    // Signs in with a Google account's tokens (the ID token is required).
    virtual QCoro::Task<AuthUserPtr> signInWithGoogle(QString googleIdToken, QString googleAccessToken) = 0;
    // The user's ID token, from the session unless it is about to expire or a
    // refresh is forced.
    virtual QCoro::Task<QString> idToken(AuthUserPtr user, bool forceRefresh) = 0;
    // Ends the session, including its stored copy; throws AuthError when that
    // is impossible, and the user then stays signed in.
    virtual QCoro::Task<> signOut() = 0;
    // The OAuth client identifier of the Google sign-in; none when not configured.
    virtual std::optional<QString> googleClientId() const = 0;

Q_SIGNALS:
    void restored();

protected:
    // Implementations call this once the persisted user is known...
    void markRestored();
    // ...and this after every change of the current user.
    void publishState();

private:
    void deliver(int handle, AuthUserPtr user);

    struct Listener
    {
        QObject *context;
        StateListener callback;
    };
    std::map<int, Listener> m_listeners;
    int m_nextHandle = 1;
    bool m_restored = false;
};

} // namespace tovella

Q_DECLARE_METATYPE(tovella::AuthUserPtr)
