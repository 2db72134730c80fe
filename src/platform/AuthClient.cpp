/*
 * Turns the sign-in service's error strings into numbered errors and tells registered listeners
 * about the sign-in state. Listeners sit in a map by handle, and nothing reaches them until
 * markRestored() has run. From then on each publishState() queues one call per listener, carrying
 * the user who was current at that moment.
 */
#include "AuthClient.h"

namespace tovella {

AuthError::AuthError(int code, QString description)
    : m_code(code)
    , m_description(std::move(description))
{ }

// Only the part before the first colon picks the error: "WEAK_PASSWORD : Password should be at
// least 6 characters" is cut to "WEAK_PASSWORD" and gives 17026 with the table's text, dropping
// the service's explanation.
AuthError AuthError::fromServiceMessage(const QString &message)
{
    // The service answers "CODE" or "CODE : explanation".
    const QString code = message.section(QLatin1Char(':'), 0, 0).trimmed();
    struct Known
    {
        const char *code;
        int number;
        const char *text;
    };
    // Several service codes may share one number, as EMAIL_NOT_FOUND and USER_NOT_FOUND share
    // 17011, so the service's code can't be recovered from the error.
    static const Known known[] = {
        {"EMAIL_EXISTS", AuthErrorCode::emailAlreadyInUse,
            "The email address is already in use by another account."},
        {"EMAIL_NOT_FOUND", AuthErrorCode::userNotFound, "There is no account with this email address."},
        {"USER_NOT_FOUND", AuthErrorCode::userNotFound, "There is no account with this email address."},
        {"INVALID_PASSWORD", AuthErrorCode::wrongPassword, "The password is incorrect."},
        {"MISSING_PASSWORD", AuthErrorCode::wrongPassword, "The password is missing."},
        {"INVALID_LOGIN_CREDENTIALS", AuthErrorCode::invalidCredential,
            "The email address or password is incorrect."},
        {"INVALID_IDP_RESPONSE", AuthErrorCode::invalidCredential,
            "The sign-in credential is malformed or has expired."},
        {"INVALID_CREDENTIAL_OR_PROVIDER_ID", AuthErrorCode::invalidCredential,
            "The sign-in credential is malformed or has expired."},
        {"WEAK_PASSWORD", AuthErrorCode::weakPassword, "The password is too weak."},
        {"INVALID_EMAIL", AuthErrorCode::invalidEmail, "The email address is badly formatted."},
        {"MISSING_EMAIL", AuthErrorCode::invalidEmail, "The email address is missing."},
        {"USER_DISABLED", AuthErrorCode::userDisabled, "This account has been disabled by an administrator."},
        {"TOO_MANY_ATTEMPTS_TRY_LATER", AuthErrorCode::tooManyRequests,
            "Too many unsuccessful attempts. Please try again later."},
        {"OPERATION_NOT_ALLOWED", AuthErrorCode::operationNotAllowed,
            "This way of signing in is not enabled."},
        {"PASSWORD_LOGIN_DISABLED", AuthErrorCode::operationNotAllowed,
            "This way of signing in is not enabled."},
        {"FEDERATED_USER_ID_ALREADY_LINKED", AuthErrorCode::accountExistsWithDifferentCredential,
            "This account is already linked to another user."},
        {"TOKEN_EXPIRED", AuthErrorCode::userTokenExpired, "Your session has expired. Please sign in again."},
        {"INVALID_REFRESH_TOKEN", AuthErrorCode::invalidUserToken,
            "Your session is no longer valid. Please sign in again."},
        {"INVALID_ID_TOKEN", AuthErrorCode::invalidUserToken,
            "Your session is no longer valid. Please sign in again."},
        {"CREDENTIAL_TOO_OLD_LOGIN_AGAIN", AuthErrorCode::invalidUserToken,
            "Your session is no longer valid. Please sign in again."},
    };
    for (const Known &k : known) {
        // The match is exact and case-sensitive.
        if (code == QLatin1String(k.code))
            return AuthError(k.number, QString::fromLatin1(k.text));
    }
    // This failure is also recognised by its wording, hence the search through the whole message
    // instead of the extracted code.
    if (message.contains(QLatin1String("API key not valid")) || code == QLatin1String("INVALID_API_KEY"))
        return AuthError(
            AuthErrorCode::invalidAPIKey, QStringLiteral("The sign-in service rejected the app's API key."));
    // A message that starts with a colon leaves the code empty, so the whole message is quoted
    // instead.
    return AuthError(AuthErrorCode::internalError,
        QStringLiteral("The sign-in service reported an error (%1).").arg(code.isEmpty() ? message : code));
}

AuthError AuthError::network(const QString &detail)
{
    return AuthError(AuthErrorCode::networkError,
        QStringLiteral("A network error occurred while reaching the sign-in service: %1").arg(detail));
}

// Shares its number with unrecognised service codes; only the text tells the two apart.
AuthError AuthError::internal(const QString &detail)
{
    return AuthError(AuthErrorCode::internalError,
        QStringLiteral("The sign-in service's answer could not be understood (%1).").arg(detail));
}

AuthClient::AuthClient(QObject *parent)
    : QObject(parent)
{ }

AuthClient::~AuthClient() = default;

int AuthClient::addStateListener(QObject *context, StateListener listener)
{
    // Handles count up and are not reused, so a call still queued for a removed listener can't
    // reach a newer one.
    const int handle = m_nextHandle++;
    m_listeners.emplace(handle, Listener {context, std::move(listener)});
    // Without a context the listener stays until removeStateListener() is called or the client is
    // destroyed.
    if (context) {
        connect(context, &QObject::destroyed, this, [this, handle] { removeStateListener(handle); });
    }
    // A listener added before restoration gets its first call through markRestored() instead.
    if (m_restored)
        deliver(handle, currentUser());
    return handle;
}

void AuthClient::removeStateListener(int handle)
{
    // An unknown or already removed handle is ignored, so explicit removal followed by the
    // context's destruction is harmless.
    m_listeners.erase(handle);
}

void AuthClient::markRestored()
{
    if (m_restored)
        return;
    // Must be set before publishState(), which returns early while it is false.
    m_restored = true;
    Q_EMIT restored();
    publishState();
}

void AuthClient::publishState()
{
    if (!m_restored)
        return;
    const AuthUserPtr user = currentUser();
    // deliver() only queues, so no listener can change the map during this loop.
    for (const auto &[handle, listener] : m_listeners)
        deliver(handle, user);
}

// The user is captured with the call: a sign-in followed at once by a sign-out arrives as the user
// and then null, not as null twice. The shared pointer also keeps that session object alive until
// the call has run.
void AuthClient::deliver(int handle, AuthUserPtr user)
{
    // Queued, so a listener never runs inside the call that changed the state,
    // and calls reach it in the order of the changes.
    QMetaObject::invokeMethod(
        this,
        [this, handle, user] {
            // Looked up when the call runs, not when it is queued, so a listener removed in
            // between is no longer called.
            const auto it = m_listeners.find(handle);
            if (it == m_listeners.end())
                return;
            // Works on a copy because the callback may remove its own listener, which would
            // otherwise destroy the function while it is running.
            const StateListener callback = it->second.callback;
            callback(user);
        },
        Qt::QueuedConnection);
}

} // namespace tovella
