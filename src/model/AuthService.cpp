#include "AuthService.h"

#include "model/DisposableEmailDomains.h"
#include "model/UnicodeText.h"
#include "platform/DefaultsStore.h"
#include "platform/FirebaseAuthClient.h"
#include "platform/OAuthGoogleSignIn.h"
#include "platform/SecretStore.h"

#include <QPointer>
#include <QScopeGuard>

namespace tovella {

namespace {

// The numeric code of a sign-in failure, whatever reported it; 0 when it has none.
int errorCode(const std::exception &error)
{
    if (const auto *auth = dynamic_cast<const AuthError *>(&error))
        return auth->code();
    if (const auto *google = dynamic_cast<const GoogleSignInError *>(&error))
        return google->code();
    return 0;
}

// Every error of ours carries its user-facing text; anything else shows what().
QString localizedDescription(const std::exception &error)
{
    return describeError(error);
}

QString signInFailureText(const std::exception &error)
{
    switch (errorCode(error)) {
    case AuthErrorCode::wrongPassword:
        return QStringLiteral("Incorrect password. Please try again.");
    case AuthErrorCode::userNotFound:
        return QStringLiteral("No account found with this email. Please sign up.");
    case AuthErrorCode::invalidEmail:
        return QStringLiteral("Please enter a valid email address.");
    case AuthErrorCode::userDisabled:
        return QStringLiteral("This account has been disabled.");
    default:
        return QStringLiteral("Sign in failed: ") + localizedDescription(error);
    }
}

QString signUpFailureText(const std::exception &error)
{
    switch (errorCode(error)) {
    case AuthErrorCode::emailAlreadyInUse:
        return QStringLiteral("An account with this email already exists. Please sign in.");
    case AuthErrorCode::invalidEmail:
        return QStringLiteral("Please enter a valid email address.");
    case AuthErrorCode::weakPassword:
        return QStringLiteral("Password is too weak. Please use a stronger password.");
    default:
        return QStringLiteral("Sign up failed: ") + localizedDescription(error);
    }
}
} // namespace

AuthService::AuthService(
    AuthClient *client, GoogleSignIn *google, APIService *api, DefaultsStore *defaults, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_google(google)
    , m_api(api)
    , m_defaults(defaults)
{
    m_isEmailVerified = m_defaults->boolValue(QLatin1String(emailVerifiedKey));
    QPointer<AuthService> self(this);
    m_authStateHandle = m_client->addStateListener(this, [self](AuthUserPtr user) {
        if (self)
            self->handleAuthStateChange(std::move(user));
    });
}

AuthService::~AuthService() = default;

AuthService *AuthService::shared()
{
    static AuthService *service = [] {
        auto *s = new AuthService(FirebaseAuthClient::shared(), OAuthGoogleSignIn::shared(),
            APIService::shared(), DefaultsStore::shared());
        APIService::shared()->setTokenRefresher(s);
        return s;
    }();
    return service;
}

QString AuthService::normalizedEmail(const QString &email)
{
    return unicode::trimmedWhitespaceAndNewlines(email).toLower();
}

// Sign-in state

void AuthService::handleAuthStateChange(AuthUserPtr user)
{
    runAuthStateChange(std::move(user));
}

QCoro::Task<> AuthService::runAuthStateChange(AuthUserPtr user)
{
    QPointer<AuthService> self(this);
    setCurrentUser(user);
    setIsAuthenticated(bool(user));
    if (!user) {
        m_api->setIdToken(std::nullopt);
        setIsEmailVerified(false);
        co_return;
    }
    QString token;
    try {
        token = co_await m_client->idToken(user, false);
    } catch (const std::exception &) {
        // Backend calls keep failing with notAuthenticated until a token arrives.
        co_return;
    }
    if (!self || m_currentUser != user || !storeToken(user, token))
        co_return;
    co_await checkEmailVerificationStatus();
}

bool AuthService::storeToken(const AuthUserPtr &user, const QString &token)
{
    if (!user || m_client->currentUser() != user)
        return false;
    m_api->setIdToken(token);
    return true;
}

QCoro::Task<> AuthService::signOut()
{
    QPointer<AuthService> self(this);
    m_google->signOut();
    try {
        co_await m_client->signOut();
    } catch (const std::exception &) {
        if (self)
            setErrorMessage(QStringLiteral("Failed to sign out"));
        co_return;
    }
    if (!self)
        co_return;
    setIsAuthenticated(false);
    setCurrentUser(nullptr);
    m_api->setIdToken(std::nullopt);
}

QCoro::Task<QString> AuthService::refreshIdToken()
{
    const AuthUserPtr user = m_client->currentUser();
    if (!user)
        throw APIError::notAuthenticated();
    QPointer<AuthService> self(this);
    const QString token = co_await m_client->idToken(user, true);
    if (self)
        storeToken(user, token);
    co_return token;
}

// Sign-in, sign-up and password reset

void AuthService::fail(const QString &message)
{
    setErrorMessage(message);
    setIsLoading(false);
}

void AuthService::signInWithGoogle()
{
    setIsLoading(true);
    setErrorMessage(std::nullopt);
    const std::optional<QString> clientId = m_client->googleClientId();
    if (!clientId) {
        fail(QStringLiteral("Missing Firebase client ID"));
        return;
    }
    m_google->configure(*clientId);
    if (!m_google->canPresent()) {
        fail(QStringLiteral("No window available"));
        return;
    }
    runGoogleSignIn();
}

void AuthService::cancelGoogleSignIn()
{
    if (!m_isSigningInWithGoogle)
        return;
    ++m_googleRun;
    setIsSigningInWithGoogle(false);
    setIsLoading(false);
    m_google->cancel();
}

QCoro::Task<> AuthService::runGoogleSignIn()
{
    QPointer<AuthService> self(this);
    const int run = ++m_googleRun;
    setIsSigningInWithGoogle(true);
    const auto ended = qScopeGuard([self, run] {
        if (self && self->m_googleRun == run)
            self->setIsSigningInWithGoogle(false);
    });
    GoogleSignInResult result;
    try {
        result = co_await m_google->signIn();
    } catch (const std::exception &error) {
        if (!self || self->m_googleRun != run)
            co_return;
        if (errorCode(error) == GoogleSignInErrorCode::canceled)
            setIsLoading(false);
        else
            fail(QStringLiteral("Sign in failed: ") + localizedDescription(error));
        co_return;
    }
    if (!self || self->m_googleRun != run)
        co_return;
    if (!result.idToken) {
        fail(QStringLiteral("Failed to get Google credentials"));
        co_return;
    }
    AuthUserPtr user;
    QString token;
    try {
        user = co_await m_client->signInWithGoogle(*result.idToken, result.accessToken);
        token = co_await m_client->idToken(user, false);
    } catch (const std::exception &error) {
        if (self)
            fail(QStringLiteral("Sign in failed: ") + localizedDescription(error));
        co_return;
    }
    if (!self)
        co_return;
    storeToken(user, token);
    setIsLoading(false);
}

QCoro::Task<> AuthService::signInWithEmail(QString email, QString password)
{
    QPointer<AuthService> self(this);
    setIsLoading(true);
    setErrorMessage(std::nullopt);
    const QString address = normalizedEmail(email);
    if (address.isEmpty()) {
        fail(QStringLiteral("Please enter your email address"));
        co_return;
    }
    if (password.isEmpty()) {
        fail(QStringLiteral("Please enter your password"));
        co_return;
    }
    AuthUserPtr user;
    QString token;
    try {
        user = co_await m_client->signIn(address, password);
        token = co_await m_client->idToken(user, false);
    } catch (const std::exception &error) {
        if (self)
            fail(signInFailureText(error));
        co_return;
    }
    if (!self)
        co_return;
    storeToken(user, token);
    setIsLoading(false);
}

QCoro::Task<> AuthService::signUpWithEmail(QString email, QString password, QString fullName)
{
    QPointer<AuthService> self(this);
    setIsLoading(true);
    setErrorMessage(std::nullopt);
    const QString address = normalizedEmail(email);
    const QString name = unicode::trimmedWhitespaceAndNewlines(fullName);
    if (name.isEmpty()) {
        fail(QStringLiteral("Please enter your name"));
        co_return;
    }
    if (address.isEmpty()) {
        fail(QStringLiteral("Please enter your email address"));
        co_return;
    }
    if (address.contains(QLatin1Char('+'))) {
        fail(QStringLiteral("Email addresses with '+' are not allowed"));
        co_return;
    }
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at >= 0 && disposableEmailDomains().contains(address.mid(at + 1).toLower())) {
        fail(QStringLiteral("Disposable email addresses are not allowed. Please use a personal email."));
        co_return;
    }
    if (unicode::graphemeCount(password, 8) < 8) {
        fail(QStringLiteral("Password must be at least 8 characters"));
        co_return;
    }

    AuthUserPtr user;
    try {
        user = co_await m_client->createUser(address, password);
    } catch (const std::exception &error) {
        if (self)
            fail(signUpFailureText(error));
        co_return;
    }
    if (!self)
        co_return;
    try {
        co_await m_client->updateDisplayName(user, name);
    } catch (const std::exception &) {
        // The account stands without its display name.
    }
    if (!self)
        co_return;
    QString token;
    try {
        token = co_await m_client->idToken(user, false);
    } catch (const std::exception &error) {
        if (self)
            fail(signUpFailureText(error));
        co_return;
    }
    if (!self)
        co_return;
    storeToken(user, token);
    setIsLoading(false);
}

QCoro::Task<> AuthService::sendPasswordReset(QString email)
{
    QPointer<AuthService> self(this);
    setIsLoading(true);
    setErrorMessage(std::nullopt);
    const QString address = normalizedEmail(email);
    if (address.isEmpty()) {
        fail(QStringLiteral("Please enter your email address"));
        co_return;
    }
    try {
        co_await m_client->sendPasswordReset(address);
    } catch (const std::exception &error) {
        if (self)
            fail(errorCode(error) == AuthErrorCode::userNotFound
                    ? QStringLiteral("No account found with this email.")
                    : QStringLiteral("Failed to send reset email: ") + localizedDescription(error));
        co_return;
    }
    if (!self)
        co_return;
    setMagicLinkEmail(address);
    setAwaitingMagicLink(true);
    setIsLoading(false);
}

void AuthService::resetMagicLinkState()
{
    setAwaitingMagicLink(false);
    setMagicLinkEmail(std::nullopt);
    setErrorMessage(std::nullopt);
}

// E-mail verification

QCoro::Task<> AuthService::checkEmailVerificationStatus()
{
    if (!m_isAuthenticated || m_isEmailVerified)
        co_return;
    QPointer<AuthService> self(this);
    setIsCheckingVerification(true);
    std::optional<bool> verified;
    try {
        verified = co_await m_api->checkVerificationStatus();
    } catch (const std::exception &) { }
    if (!self)
        co_return;
    if (verified)
        setIsEmailVerified(*verified);
    setIsCheckingVerification(false);
}

QCoro::Task<std::optional<QString>> AuthService::sendVerificationCode()
{
    QPointer<AuthService> self(this);
    setIsLoading(true);
    setErrorMessage(std::nullopt);
    VerificationResponse answer;
    try {
        answer = co_await m_api->sendVerificationCode();
    } catch (const APIError &error) {
        if (self) {
            fail(error.kind() == APIError::Kind::rateLimited
                    ? error.message()
                    : QStringLiteral("Failed to send verification code. Please try again."));
        }
        throw;
    } catch (const std::exception &) {
        if (self)
            fail(QStringLiteral("Failed to send verification code. Please try again."));
        throw;
    }
    if (!self)
        co_return answer.email;
    if (answer.alreadyVerified.value_or(false)) {
        setIsEmailVerified(true);
        setIsLoading(false);
        co_return std::nullopt;
    }
    setIsLoading(false);
    co_return answer.email;
}

QCoro::Task<bool> AuthService::verifyCode(QString code)
{
    QPointer<AuthService> self(this);
    setIsLoading(true);
    setErrorMessage(std::nullopt);
    VerifyCodeResponse answer;
    try {
        answer = co_await m_api->verifyCode(code);
    } catch (const std::exception &error) {
        if (self) {
            const auto *api = dynamic_cast<const APIError *>(&error);
            fail(api && api->kind() == APIError::Kind::validationError
                    ? api->message()
                    : QStringLiteral("Failed to verify code. Please try again."));
        }
        co_return false;
    }
    if (!self)
        co_return false;
    if (answer.verified.value_or(false)) {
        setIsEmailVerified(true);
        setIsLoading(false);
        co_return true;
    }
    setIsLoading(false);
    co_return false;
}

// Published state: signals fire only on a real change.

namespace {
// Assigns a published field and announces it, only when the value changes.
template<typename T, typename Signal>
void publish(AuthService *service, T &field, T value, Signal changed)
{
    if (value == field)
        return;
    field = std::move(value);
    Q_EMIT(service->*changed)();
}
} // namespace

void AuthService::setIsAuthenticated(bool value)
{
    publish(this, m_isAuthenticated, value, &AuthService::isAuthenticatedChanged);
}

void AuthService::setIsLoading(bool value)
{
    publish(this, m_isLoading, value, &AuthService::isLoadingChanged);
}

void AuthService::setIsSigningInWithGoogle(bool value)
{
    publish(this, m_isSigningInWithGoogle, value, &AuthService::isSigningInWithGoogleChanged);
}

void AuthService::setErrorMessage(std::optional<QString> value)
{
    publish(this, m_errorMessage, std::move(value), &AuthService::errorMessageChanged);
}

void AuthService::setCurrentUser(AuthUserPtr user)
{
    publish(this, m_currentUser, std::move(user), &AuthService::currentUserChanged);
}

void AuthService::setAwaitingMagicLink(bool value)
{
    publish(this, m_awaitingMagicLink, value, &AuthService::awaitingMagicLinkChanged);
}

void AuthService::setMagicLinkEmail(std::optional<QString> value)
{
    publish(this, m_magicLinkEmail, std::move(value), &AuthService::magicLinkEmailChanged);
}

void AuthService::setIsEmailVerified(bool value)
{
    m_defaults->setBool(QLatin1String(emailVerifiedKey), value);
    publish(this, m_isEmailVerified, value, &AuthService::isEmailVerifiedChanged);
}

void AuthService::setIsCheckingVerification(bool value)
{
    publish(this, m_isCheckingVerification, value, &AuthService::isCheckingVerificationChanged);
}

} // namespace tovella
