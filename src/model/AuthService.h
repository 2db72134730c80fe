#pragma once

#include "model/APIService.h"
#include "platform/AuthClient.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tovella {

class DefaultsStore;
class GoogleSignIn;

// Who is signed in: the published sign-in state the screens and the shell
// observe, the ID token kept in the backend client, the e-mail verification
// flag (mirrored in the defaults), and the sign-in, sign-up, password-reset
// and verification operations. Lives on the main thread.
class AuthService : public QObject, public TokenRefresher
{
    Q_OBJECT
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY isAuthenticatedChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool awaitingMagicLink READ awaitingMagicLink NOTIFY awaitingMagicLinkChanged)
    Q_PROPERTY(bool isEmailVerified READ isEmailVerified NOTIFY isEmailVerifiedChanged)
    Q_PROPERTY(bool isCheckingVerification READ isCheckingVerification NOTIFY isCheckingVerificationChanged)
public:
    static constexpr const char *emailVerifiedKey = "com.brennick.tovella.emailVerified";

    // Registers the sign-in state listener with the client at once.
    AuthService(AuthClient *client, GoogleSignIn *google, APIService *api, DefaultsStore *defaults,
        QObject *parent = nullptr);
    ~AuthService() override;

    // The process-wide service over the shared sign-in client, Google sign-in,
    // backend client and defaults; it is also the backend client's token refresher.
    static AuthService *shared();

    bool isAuthenticated() const { return m_isAuthenticated; }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    AuthUserPtr currentUser() const { return m_currentUser; }
    bool awaitingMagicLink() const { return m_awaitingMagicLink; }
    std::optional<QString> magicLinkEmail() const { return m_magicLinkEmail; }
    bool isEmailVerified() const { return m_isEmailVerified; }
    bool isCheckingVerification() const { return m_isCheckingVerification; }
    // A Google sign-in waits for the browser, or for the sign-in it led to.
    bool isSigningInWithGoogle() const { return m_isSigningInWithGoogle; }

    // Starts the Google account sign-in and returns; the outcome arrives
    // through the published state. A cancelled sign-in ends silently.
    void signInWithGoogle();
    // Gives up the running Google sign-in, as the person closing the Google
    // page does: loading ends without a message, and an answer that still
    // comes from the browser is refused.
    void cancelGoogleSignIn();
    // Fails (errorMessage "Failed to sign out", still signed in) when the
    // client cannot end the session.
    QCoro::Task<> signOut();
    QCoro::Task<> signInWithEmail(QString email, QString password);
    QCoro::Task<> signUpWithEmail(QString email, QString password, QString fullName);
    QCoro::Task<> sendPasswordReset(QString email);
    void resetMagicLinkState();
    // The sign-in screens write their own messages here too.
    void setErrorMessage(std::optional<QString> value);

    // Asks the backend whether the address is verified, unless nobody is
    // signed in or it is known to be verified already. Never fails.
    QCoro::Task<> checkEmailVerificationStatus();
    // The address the code went to; none when the address is verified already.
    // Throws APIError::rateLimited with the backend's text, or the failure itself.
    QCoro::Task<std::optional<QString>> sendVerificationCode();
    // True when the code verified the address. Never throws.
    QCoro::Task<bool> verifyCode(QString code);

    // A freshly issued ID token of the signed-in user, also stored in the
    // backend client. Throws APIError::notAuthenticated when nobody is signed in.
    QCoro::Task<QString> refreshIdToken() override;

    // White space and line breaks removed from both ends, then lower case.
    static QString normalizedEmail(const QString &email);

Q_SIGNALS:
    void isAuthenticatedChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void currentUserChanged();
    void awaitingMagicLinkChanged();
    void magicLinkEmailChanged();
    void isEmailVerifiedChanged();
    void isCheckingVerificationChanged();
    void isSigningInWithGoogleChanged();

private:
    void handleAuthStateChange(AuthUserPtr user);
    QCoro::Task<> runAuthStateChange(AuthUserPtr user);
    QCoro::Task<> runGoogleSignIn();
    // Stores the token only while user is still the signed-in user, so a
    // token that arrives after a sign-out or a change of user is dropped.
    bool storeToken(const AuthUserPtr &user, const QString &token);
    void fail(const QString &message);

    void setIsAuthenticated(bool value);
    void setIsLoading(bool value);
    void setCurrentUser(AuthUserPtr user);
    void setAwaitingMagicLink(bool value);
    void setMagicLinkEmail(std::optional<QString> value);
    // Also writes the stored flag, on every call.
    void setIsEmailVerified(bool value);
    void setIsCheckingVerification(bool value);
    void setIsSigningInWithGoogle(bool value);

    AuthClient *m_client;
    GoogleSignIn *m_google;
    APIService *m_api;
    DefaultsStore *m_defaults;
    std::optional<int> m_authStateHandle;

    bool m_isAuthenticated = false;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    AuthUserPtr m_currentUser;
    bool m_awaitingMagicLink = false;
    std::optional<QString> m_magicLinkEmail;
    bool m_isEmailVerified = false;
    bool m_isCheckingVerification = false;
    bool m_isSigningInWithGoogle = false;
    // Counts Google sign-ins, so that a cancelled one knows it was.
    int m_googleRun = 0;
};

} // namespace tovella
