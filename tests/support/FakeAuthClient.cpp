/*
 * Plays the sign-in service, the Google prompt and the secret store from memory. Each sign-in
 * operation logs its arguments, throws the error the test configured if there is one, and
 * otherwise changes the state. User changes go through switchUser(), which stores the user before
 * publishing. QCoro tasks start running when called, so a call is logged even before its task is
 * awaited.
 */
#include "FakeAuthClient.h"

#include <QPointer>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

namespace tovella::test {

FakeAuthClient::FakeAuthClient(AuthUserPtr persisted)
    : m_current(std::move(persisted))
{
    markRestored();
}

// Does not mark the client restored; currentUser() stays null until finishRestore() moves the
// pending user in.
FakeAuthClient::FakeAuthClient(AuthUserPtr persisted, RestoreLater)
    : m_pendingRestore(std::move(persisted))
{ }

void FakeAuthClient::finishRestore()
{
    // The user is put in place before the restore is marked, so code reacting to it finds the
    // right currentUser().
    m_current = std::move(m_pendingRestore);
    markRestored();
}

AuthUserPtr FakeAuthClient::makeUser(const QString &uid, const QString &email)
{
    auto user = std::make_shared<AuthUser>();
    user->uid = uid;
    user->email = email;
    return user;
}

void FakeAuthClient::addAccount(const QString &email, const QString &password, const QString &uid)
{
    // Adding the same email again replaces the account. Without a uid, one is derived from the
    // email, so it is the same on each run.
    m_accounts.insert(email, Account {password, uid.isEmpty() ? QStringLiteral("uid-") + email : uid});
}

void FakeAuthClient::switchUser(AuthUserPtr user)
{
    m_current = std::move(user);
    publishState();
}

QCoro::Task<AuthUserPtr> FakeAuthClient::signIn(QString email, QString password)
{
    signInCalls << email + QLatin1Char('|') + password;
    // Checked before the account table, so it fails even correct credentials. The error stays set
    // and fails later calls until the test clears it.
    if (signInError)
        throw *signInError;
    const auto it = m_accounts.constFind(email);
    if (it == m_accounts.cend())
        throw AuthError(AuthErrorCode::userNotFound, QStringLiteral("no such account"));
    if (it->password != password)
        throw AuthError(AuthErrorCode::wrongPassword, QStringLiteral("wrong password"));
    switchUser(makeUser(it->uid, email));
    co_return AuthUserPtr(m_current); // a copy: QCoro moves from lvalues
}

QCoro::Task<AuthUserPtr> FakeAuthClient::createUser(QString email, QString password)
{
    createCalls << email + QLatin1Char('|') + password;
    if (createError)
        throw *createError;
    if (m_accounts.contains(email))
        throw AuthError(AuthErrorCode::emailAlreadyInUse, QStringLiteral("in use"));
    // The new account stays in the table, so a later signIn() with the same password succeeds with
    // the same uid.
    addAccount(email, password);
    switchUser(makeUser(m_accounts.value(email).uid, email));
    co_return AuthUserPtr(m_current); // a copy: QCoro moves from lvalues
}

QCoro::Task<> FakeAuthClient::updateDisplayName(AuthUserPtr user, QString displayName)
{
    displayNames << displayName;
    if (updateNameError)
        throw *updateNameError;
    // Changes the shared user object in place, so every holder of it sees the name; no state is
    // published. The user must not be null here.
    user->displayName = displayName;
    co_return;
}

QCoro::Task<> FakeAuthClient::sendPasswordReset(QString email)
{
    resetCalls << email;
    if (resetError)
        throw *resetError;
    co_return;
}

QCoro::Task<AuthUserPtr> FakeAuthClient::signInWithGoogle(QString googleIdToken, QString googleAccessToken)
{
    googleCalls << googleIdToken + QLatin1Char('|') + googleAccessToken;
    if (googleError)
        throw *googleError;
    // Skips the account table: any pair of tokens signs in the same fixed user.
    switchUser(makeUser(QStringLiteral("google-uid"), QStringLiteral("google.user@example.com")));
    co_return AuthUserPtr(m_current); // a copy: QCoro moves from lvalues
}

QCoro::Task<QString> FakeAuthClient::idToken(AuthUserPtr user, bool forceRefresh)
{
    tokenRequests << TokenRequest {user ? user->uid : QString(), forceRefresh};
    QPointer<FakeAuthClient> self(this);
    // The hold is checked once, on entry. Ending it with holdTokens(false) does not wake requests
    // already waiting; only the signal from releaseTokens() does, and it resumes all of them. A
    // release sent before a request began does not count for it.
    if (m_holdTokens)
        co_await qCoro(this, &FakeAuthClient::tokensReleased);
    // Checked after the wait, so a test can decide the outcome while the request is held.
    if (tokenError)
        throw *tokenError;
    // The serial makes each token different: uid "u1" gets "token-u1-1", then "token-u1-2". Failed
    // requests do not use up a number.
    co_return QStringLiteral("token-%1-%2")
        .arg(user ? user->uid : QStringLiteral("none"))
        .arg(++m_tokenSerial);
}

QCoro::Task<> FakeAuthClient::signOut()
{
    ++signOutCalls;
    // The user remains signed in during the delay, and also when the sign-out then throws.
    if (signOutDelayMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(signOutDelayMs));
    if (signOutThrows)
        throw AuthError(AuthErrorCode::internalError, QStringLiteral("cannot sign out"));
    switchUser(nullptr);
    co_return;
}

QCoro::Task<GoogleSignInResult> FakeGoogleSignIn::signIn()
{
    ++signInCalls;
    if (error)
        throw *error;
    co_return GoogleSignInResult(result);
}

QCoro::Task<std::optional<QByteArray>> MemorySecretStore::read(QString key)
{
    if (failing)
        throw SecretStoreError(QStringLiteral("no keyring"), true);
    // A missing key is not an error and differs from a stored empty value, which is returned as
    // such.
    if (!values.contains(key))
        co_return std::nullopt;
    co_return values.value(key);
}

QCoro::Task<> MemorySecretStore::write(QString key, QByteArray value)
{
    if (failing)
        throw SecretStoreError(QStringLiteral("no keyring"), true);
    values.insert(key, value);
    co_return;
}

QCoro::Task<> MemorySecretStore::remove(QString key)
{
    if (failing)
        throw SecretStoreError(QStringLiteral("no keyring"), true);
    // Only removal is refused here; reads and writes go on working, and the value stays stored.
    if (refusesRemoval)
        throw SecretStoreError(QStringLiteral("The keyring is locked"));
    values.remove(key);
    co_return;
}

} // namespace tovella::test
