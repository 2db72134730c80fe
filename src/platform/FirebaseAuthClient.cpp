/*
 * Signs users in over Google's identity service, or an emulator of it, and keeps the session in
 * the secret store. Requests go through post(), which turns failures into AuthError; sessionFrom()
 * builds a user from an answer, and setCurrent() makes that user current, stores and announces it.
 * A restore started by the constructor runs beside all this, and a sign-in or sign-out made
 * meanwhile wins over it. Storing happens in one background loop at a time. The client can be
 * destroyed during any wait, so coroutines that use members afterwards check a QPointer first.
 */
#include "FirebaseAuthClient.h"

#include "platform/AppConfig.h"
#include "platform/Await.h"
#include "platform/Clock.h"
#include "platform/SecretStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimeZone>
#include <QUrlQuery>

#include <qcoro/qcoronetworkreply.h>

#include <algorithm>

namespace tovella {

namespace {

// A missing field and one of another type both give an empty string, so callers need only test for
// empty.
QString stringField(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

} // namespace

FirebaseAuthClient::Config FirebaseAuthClient::Config::fromAppConfig(const AppConfig &config)
{
    Config c;
    c.apiKey = config.firebaseApiKey;
    c.projectId = config.firebaseProjectId;
    c.googleClientId = config.googleClientId;
    c.emulatorHost = qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST").trimmed();
    return c;
}

FirebaseAuthClient::FirebaseAuthClient(
    Config config, SecretStore *secrets, Clock *clock, QNetworkAccessManager *network, QObject *parent)
    : AuthClient(parent)
    , m_config(std::move(config))
    , m_secrets(secrets)
    , m_clock(clock)
    , m_network(network ? network : new QNetworkAccessManager(this))
{
    // A bad address does not fail construction: the text is kept, and post() throws it on each
    // request before anything is sent. A bare "localhost" is refused, since without a port
    // QUrl::port() gives -1.
    if (!m_config.emulatorHost.isEmpty()) {
        // The emulator speaks plain HTTP, so it must run on this machine.
        const QUrl probe(QStringLiteral("http://") + m_config.emulatorHost);
        if (!probe.isValid() || probe.port() < 0 || !net::isLoopbackHost(probe.host()))
            m_configError = QStringLiteral("the emulator address \"%1\" must be host:port on this machine.")
                                .arg(m_config.emulatorHost);
    }
    // The coroutine runs up to its first wait here and continues on its own; nobody awaits the
    // task.
    restore();
}

FirebaseAuthClient::~FirebaseAuthClient()
{
    // A request still running resumes its awaiter with an error now.
    m_replies.cancelAll();
}

FirebaseAuthClient *FirebaseAuthClient::shared()
{
    static FirebaseAuthClient *client = new FirebaseAuthClient(
        Config::fromAppConfig(AppConfig::load()), KeychainSecretStore::shared(), Clock::system());
    return client;
}

// Each project and emulator has its own entry, so a test session never replaces a real one.
// Project "demo" gives "auth-user/demo", and with the emulator at localhost:9099
// "auth-user/demo@emulator/localhost:9099".
QString FirebaseAuthClient::storageKey() const
{
    QString key = QStringLiteral("auth-user/") + m_config.projectId;
    if (!m_config.emulatorHost.isEmpty())
        key += QStringLiteral("@emulator/") + m_config.emulatorHost;
    return key;
}

std::optional<QString> FirebaseAuthClient::googleClientId() const
{
    if (m_config.googleClientId.trimmed().isEmpty())
        return std::nullopt;
    return m_config.googleClientId;
}

// The operation follows a colon in the path, as in /v1/accounts:signUp. With the emulator, the
// real host name becomes the first part of the path.
QUrl FirebaseAuthClient::accountsUrl(const QString &operation) const
{
    const QString base = m_config.emulatorHost.isEmpty()
        ? QStringLiteral("https://identitytoolkit.googleapis.com")
        : QStringLiteral("http://%1/identitytoolkit.googleapis.com").arg(m_config.emulatorHost);
    QUrl url(base + QStringLiteral("/v1/accounts:") + operation);
    url.setQuery(QUrlQuery {{QStringLiteral("key"), m_config.apiKey}});
    return url;
}

QUrl FirebaseAuthClient::tokenUrl() const
{
    const QString base = m_config.emulatorHost.isEmpty()
        ? QStringLiteral("https://securetoken.googleapis.com")
        : QStringLiteral("http://%1/securetoken.googleapis.com").arg(m_config.emulatorHost);
    QUrl url(base + QStringLiteral("/v1/token"));
    url.setQuery(QUrlQuery {{QStringLiteral("key"), m_config.apiKey}});
    return url;
}

// The arguments are taken by value because the coroutine outlives the caller's temporaries.
// Returns the JSON object of a 200 answer and throws AuthError for everything else. No member is
// used after the wait, because the destructor's cancelAll() may be what resumes it.
QCoro::Task<QJsonObject> FirebaseAuthClient::post(QUrl url, QByteArray body, QByteArray contentType)
{
    if (!m_configError.isEmpty())
        throw AuthError(AuthErrorCode::internalError,
            QStringLiteral("Sign-in is not configured correctly: %1").arg(m_configError));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setTransferTimeout(m_timeoutMs);
    net::refuseRedirects(request);
    net::ReplyHandle reply(m_replies.add(m_network->post(request, body)));
    co_await reply.get();

    // Checked before the status and body, which mean nothing when the transfer itself failed.
    if (const auto failure = net::unreadReplyFailure(reply.get()))
        throw AuthError::network(failure->description);
    const std::optional<int> statusCode = net::httpStatusOf(reply.get());
    if (!statusCode)
        throw AuthError::network(net::transportText(net::TransportKind::BadServerResponse));
    const int status = *statusCode;
    const QByteArray bytes = reply->readAll();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (status == 200) {
        // parseError needs no look: a body that does not parse leaves a null document, which is no
        // object.
        if (!doc.isObject())
            throw AuthError::internal(QStringLiteral("not a JSON object"));
        co_return doc.object();
    }
    // The service explains a refusal as an object "error" with a text "message". Without that text
    // only the HTTP status is left to report.
    if (doc.isObject()) {
        const QJsonValue error = doc.object().value(QStringLiteral("error"));
        const QString message = error.isObject() ? stringField(error.toObject(), "message") : QString();
        if (!message.isEmpty())
            throw AuthError::fromServiceMessage(message);
    }
    throw AuthError::internal(QStringLiteral("HTTP status %1").arg(status));
}

QCoro::Task<QJsonObject> FirebaseAuthClient::postJson(QUrl url, QJsonObject body)
{
    co_return co_await post(std::move(url), QJsonDocument(body).toJson(QJsonDocument::Compact),
        QByteArrayLiteral("application/json"));
}

// Changes the shared user object in place, so everyone holding it sees the new tokens. An empty
// refresh token means the answer brought none, and the old one is kept. Storing the result is left
// to the caller.
void FirebaseAuthClient::applyTokens(
    AuthUser &user, const QString &idToken, const QString &refreshToken, const QJsonValue &expiresIn)
{
    user.idToken = idToken;
    if (!refreshToken.isEmpty())
        user.refreshToken = refreshToken;
    // The service sends the lifetime in seconds as a string.
    bool ok = false;
    // Both forms are accepted: "1800" and 1800 give 1800 seconds. A missing value gives -1 and
    // unreadable text is set to -1, and both then become 3600.
    qint64 seconds = expiresIn.isString() ? expiresIn.toString().toLongLong(&ok) : expiresIn.toInteger(-1);
    if (expiresIn.isString() && !ok)
        seconds = -1;
    if (seconds <= 0)
        seconds = 3600;
    user.idTokenExpiry = m_clock->now().toUTC().addSecs(seconds);
}

AuthUserPtr FirebaseAuthClient::sessionFrom(const QJsonObject &answer)
{
    const QString uid = stringField(answer, "localId");
    const QString idToken = stringField(answer, "idToken");
    const QString refreshToken = stringField(answer, "refreshToken");
    // All three are required: without the refresh token the session could not outlast its first ID
    // token. The email and display name may be empty.
    if (uid.isEmpty() || idToken.isEmpty() || refreshToken.isEmpty())
        throw AuthError::internal(QStringLiteral("no session in the answer"));
    auto user = std::make_shared<AuthUser>();
    user->uid = uid;
    user->email = stringField(answer, "email");
    user->displayName = stringField(answer, "displayName");
    applyTokens(*user, idToken, refreshToken, answer.value(QStringLiteral("expiresIn")));
    return user;
}

// Replaces the session; nullptr signs out. Before the restore is done, even a change from nobody
// to nobody goes on to persist(), so that a session still in the store gets removed. The flag
// keeps restore() from bringing that session back.
void FirebaseAuthClient::setCurrent(AuthUserPtr user)
{
    const bool restoring = !isRestored();
    if (restoring)
        m_changedBeforeRestore = true;
    // Before the restore has finished the store may still hold an older user.
    if (m_current == user && !restoring)
        return;
    m_current = std::move(user);
    persist();
    publishState();
}

QCoro::Task<AuthUserPtr> FirebaseAuthClient::signIn(QString email, QString password)
{
    QPointer<FirebaseAuthClient> self(this);
    QJsonObject request;
    request.insert(QStringLiteral("email"), email);
    request.insert(QStringLiteral("password"), password);
    request.insert(QStringLiteral("returnSecureToken"), true);
    const QJsonObject answer = co_await postJson(accountsUrl(QStringLiteral("signInWithPassword")), request);
    // Past this point members are used, and the caller expects a user, so a client that is gone
    // must be an error.
    if (!self)
        throw AuthError(AuthErrorCode::internalError, QStringLiteral("The sign-in client was shut down."));
    AuthUserPtr user = sessionFrom(answer);
    // Only a missing field leads to the lookup; an empty name in the answer is accepted as it is.
    if (!answer.contains(QStringLiteral("displayName"))) {
        // Not every server sends the profile with the session: look it up.
        try {
            QJsonObject lookup;
            lookup.insert(QStringLiteral("idToken"), user->idToken);
            const QJsonObject accounts = co_await postJson(accountsUrl(QStringLiteral("lookup")), lookup);
            // An empty list gives an empty account, whose missing localId cannot equal the uid,
            // which sessionFrom() made sure is not empty.
            const QJsonObject account = accounts.value(QStringLiteral("users")).toArray().first().toObject();
            if (stringField(account, "localId") == user->uid)
                user->displayName = stringField(account, "displayName");
        } catch (const AuthError &) {
            // The session stands without its display name.
        }
        // Needed after the catch: destroying the client during the lookup cancels the request, and
        // that error is swallowed above.
        if (!self)
            throw AuthError(
                AuthErrorCode::internalError, QStringLiteral("The sign-in client was shut down."));
    }
    // Done only after the lookup, so the user is announced with the display name already in place.
    setCurrent(user);
    co_return user;
}

QCoro::Task<AuthUserPtr> FirebaseAuthClient::createUser(QString email, QString password)
{
    QPointer<FirebaseAuthClient> self(this);
    QJsonObject request;
    request.insert(QStringLiteral("email"), email);
    request.insert(QStringLiteral("password"), password);
    request.insert(QStringLiteral("returnSecureToken"), true);
    const QJsonObject answer = co_await postJson(accountsUrl(QStringLiteral("signUp")), request);
    if (!self)
        throw AuthError(AuthErrorCode::internalError, QStringLiteral("The sign-in client was shut down."));
    // No lookup as in signIn(): the account was created by this very request, which sent no
    // display name.
    AuthUserPtr user = sessionFrom(answer);
    setCurrent(user);
    co_return user;
}

QCoro::Task<> FirebaseAuthClient::updateDisplayName(AuthUserPtr user, QString displayName)
{
    if (!user)
        throw AuthError(AuthErrorCode::noSignedInUser, QStringLiteral("Nobody is signed in."));
    QPointer<FirebaseAuthClient> self(this);
    // May renew the token first, and so may throw or even end the session.
    const QString token = co_await idToken(user, false);
    if (!self)
        co_return;
    QJsonObject request;
    request.insert(QStringLiteral("idToken"), token);
    request.insert(QStringLiteral("displayName"), displayName);
    request.insert(QStringLiteral("returnSecureToken"), true);
    const QJsonObject answer = co_await postJson(accountsUrl(QStringLiteral("update")), request);
    if (!self)
        co_return;
    // The name the service reports wins over the one asked for.
    user->displayName
        = answer.contains(QStringLiteral("displayName")) ? stringField(answer, "displayName") : displayName;
    // If the answer brings a new ID token it replaces the old one; otherwise the current tokens
    // stay in use.
    const QString freshToken = stringField(answer, "idToken");
    if (!freshToken.isEmpty())
        applyTokens(*user, freshToken, stringField(answer, "refreshToken"),
            answer.value(QStringLiteral("expiresIn")));
    // persist() stores m_current, so it is of use only when this user is still the current one.
    // setCurrent() would not do, as it returns early for the same user.
    if (user == m_current)
        persist();
}

// Uses no member after the wait, so it needs no check that the client still exists.
QCoro::Task<> FirebaseAuthClient::sendPasswordReset(QString email)
{
    QJsonObject request;
    request.insert(QStringLiteral("requestType"), QStringLiteral("PASSWORD_RESET"));
    request.insert(QStringLiteral("email"), email);
    co_await postJson(accountsUrl(QStringLiteral("sendOobCode")), request);
}

QCoro::Task<AuthUserPtr> FirebaseAuthClient::signInWithGoogle(
    QString googleIdToken, QString googleAccessToken)
{
    QPointer<FirebaseAuthClient> self(this);
    QUrlQuery credential;
    credential.addQueryItem(QStringLiteral("id_token"), googleIdToken);
    if (!googleAccessToken.isEmpty())
        credential.addQueryItem(QStringLiteral("access_token"), googleAccessToken);
    credential.addQueryItem(QStringLiteral("providerId"), QStringLiteral("google.com"));
    QJsonObject request;
    // The credential is a form-encoded string inside the JSON body, such as
    // id_token=...&providerId=google.com.
    request.insert(QStringLiteral("postBody"), credential.toString(QUrl::FullyEncoded));
    request.insert(QStringLiteral("requestUri"), QStringLiteral("http://localhost"));
    request.insert(QStringLiteral("returnSecureToken"), true);
    const QJsonObject answer = co_await postJson(accountsUrl(QStringLiteral("signInWithIdp")), request);
    if (!self)
        throw AuthError(AuthErrorCode::internalError, QStringLiteral("The sign-in client was shut down."));
    // Must come before sessionFrom(), which would report the missing token as an internal error
    // and hide the real reason.
    if (answer.value(QStringLiteral("needConfirmation")).toBool()
        || !answer.contains(QStringLiteral("idToken")))
        throw AuthError(AuthErrorCode::accountExistsWithDifferentCredential,
            QStringLiteral("An account already exists with this email address but signs in another way."));
    AuthUserPtr user = sessionFrom(answer);
    setCurrent(user);
    co_return user;
}

// Gives the cached token while it is fresh enough, otherwise trades the refresh token for a new
// one. The user need not be the current one; only the current user's tokens are stored.
QCoro::Task<QString> FirebaseAuthClient::idToken(AuthUserPtr user, bool forceRefresh)
{
    if (!user)
        throw AuthError(AuthErrorCode::noSignedInUser, QStringLiteral("Nobody is signed in."));
    // The comparison is strict, so a token with exactly the margin left is renewed. A user without
    // a valid expiry is renewed as well.
    if (!forceRefresh && !user->idToken.isEmpty() && user->idTokenExpiry.isValid()
        && m_clock->now().secsTo(user->idTokenExpiry) > kTokenRenewMarginSeconds)
        co_return QString(user->idToken); // a copy: co_return moves from lvalues
    if (user->refreshToken.isEmpty())
        throw AuthError(AuthErrorCode::userTokenExpired,
            QStringLiteral("Your session has expired. Please sign in again."));

    QPointer<FirebaseAuthClient> self(this);
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    form.addQueryItem(QStringLiteral("refresh_token"), user->refreshToken);
    QJsonObject answer;
    try {
        answer = co_await post(tokenUrl(), form.toString(QUrl::FullyEncoded).toUtf8(),
            QByteArrayLiteral("application/x-www-form-urlencoded"));
    } catch (const AuthError &error) {
        // A session the service no longer honours is over: sign it out here too.
        static const int ended[] = {AuthErrorCode::userDisabled, AuthErrorCode::userNotFound,
            AuthErrorCode::userTokenExpired, AuthErrorCode::invalidUserToken};
        // Only these codes end the session; a network failure leaves the user signed in. Comparing
        // with m_current keeps a late answer for an earlier user from signing out the present one.
        // The caller gets the error either way.
        if (self && user == self->m_current
            && std::find(std::begin(ended), std::end(ended), error.code()) != std::end(ended))
            self->setCurrent(nullptr);
        throw;
    }
    const QString token = stringField(answer, "id_token");
    if (token.isEmpty())
        throw AuthError::internal(QStringLiteral("no ID token in the answer"));
    // The token is good for the caller even though there is no client left to record it.
    if (!self)
        co_return token;
    applyTokens(
        *user, token, stringField(answer, "refresh_token"), answer.value(QStringLiteral("expires_in")));
    // Stored at once, because the service may have sent a new refresh token along with the ID
    // token.
    if (user == m_current)
        persist();
    co_return token;
}

// Removes the stored session first and forgets the user after that, so a refused removal leaves
// the user signed in and reports the error. The exception is the early path below, which signs out
// before the store has been updated.
QCoro::Task<> FirebaseAuthClient::signOut()
{
    QPointer<FirebaseAuthClient> self(this);
    if (m_persisting && isRestored() && !m_keyringMayHoldSession) {
        // The keyring was read and holds nothing of ours, and the write still
        // running may wait on the keyring's own prompt for as long as the
        // user leaves it open; the keyring takes one call at a time, so a
        // removal now would wait behind it. Signed out at once: the
        // persistence that follows the write removes whatever it stored.
        setCurrent(nullptr);
        co_return;
    }
    // A write still running could put the session back after the removal.
    while (m_persisting) {
        co_await nextSignal(this, &FirebaseAuthClient::persistenceSettled);
        if (!self)
            co_return;
    }
    try {
        co_await m_secrets->remove(storageKey());
    } catch (const SecretStoreError &error) {
        // A keyring that refuses keeps the refresh token, and the next launch
        // would sign the user in again. One that is gone now but held the
        // session earlier may still hold it when it comes back; only a keyring
        // that was never there when the session was saved holds nothing.
        if (!error.isUnavailable() || !self || self->m_keyringMayHoldSession)
            throw AuthError(AuthErrorCode::internalError,
                QStringLiteral("The stored sign-in could not be removed: %1").arg(error.description()));
    }
    if (!self)
        co_return;
    // Cleared before setCurrent(), which starts a removal of its own through persist() if a user
    // was still set.
    m_keyringMayHoldSession = false;
    setCurrent(nullptr);
}

// The persisted form: one JSON object in the secret store.
QCoro::Task<> FirebaseAuthClient::restore()
{
    QPointer<FirebaseAuthClient> self(this);
    const QString key = storageKey();
    std::optional<QByteArray> stored;
    bool mayHold = false;
    try {
        stored = co_await m_secrets->read(key);
        // A successful read that finds no entry proves there is nothing of ours to remove.
        mayHold = stored.has_value();
    } catch (const SecretStoreError &error) {
        // No keyring: nobody stays signed in across restarts. A keyring that
        // refused the read may still hold a session.
        mayHold = !error.isUnavailable();
    }
    if (!self)
        co_return;
    // Combined with the old value, because a write finished during the read may have set the flag,
    // and a read that found nothing must not undo that.
    m_keyringMayHoldSession = m_keyringMayHoldSession || mayHold;
    if (stored && !m_changedBeforeRestore) {
        // Damaged data parses to an empty object, so the uid stays empty and nobody is restored.
        const QJsonObject o = QJsonDocument::fromJson(*stored).object();
        auto user = std::make_shared<AuthUser>();
        user->uid = stringField(o, "uid");
        user->email = stringField(o, "email");
        user->displayName = stringField(o, "displayName");
        user->refreshToken = stringField(o, "refreshToken");
        user->idToken = stringField(o, "idToken");
        const QJsonValue expiry = o.value(QStringLiteral("idTokenExpiry"));
        // Without a stored number the expiry stays invalid, which makes idToken() renew on first
        // use.
        if (expiry.isDouble())
            user->idTokenExpiry = QDateTime::fromMSecsSinceEpoch(expiry.toInteger(), Qt::UTC);
        // The ID token is not required, since the refresh token can obtain a new one.
        if (!user->uid.isEmpty() && !user->refreshToken.isEmpty())
            m_current = user;
    }
    // Also reached when nothing was stored or the keyring failed, so that a missing session does
    // not leave the client unrestored.
    markRestored();
}

// Requests made while a write is running collapse into one: three changes during a slow write lead
// to a single further pass, which stores the latest state.
void FirebaseAuthClient::persist()
{
    m_persistWanted = true;
    if (!m_persisting)
        runPersistence();
}

QCoro::Task<> FirebaseAuthClient::runPersistence()
{
    QPointer<FirebaseAuthClient> self(this);
    m_persisting = true;
    // The client is checked first, since m_persistWanted belongs to it and may be gone after a
    // wait.
    while (self && m_persistWanted) {
        // Cleared before m_current is read, so a change made during the wait sets it again and
        // causes another pass.
        m_persistWanted = false;
        const QString key = storageKey();
        // A copy of the pointer keeps this user alive through the wait, even if m_current changes
        // meanwhile.
        const AuthUserPtr user = m_current;
        try {
            if (user) {
                // A snapshot taken before the wait. The expiry is stored as UTC milliseconds, or
                // as null when invalid, which restore() reads back as no expiry.
                const QJsonObject o {
                    {QStringLiteral("uid"), user->uid},
                    {QStringLiteral("email"), user->email},
                    {QStringLiteral("displayName"), user->displayName},
                    {QStringLiteral("refreshToken"), user->refreshToken},
                    {QStringLiteral("idToken"), user->idToken},
                    {QStringLiteral("idTokenExpiry"),
                        user->idTokenExpiry.isValid()
                            ? QJsonValue(double(user->idTokenExpiry.toMSecsSinceEpoch()))
                            : QJsonValue()},
                };
                co_await m_secrets->write(key, QJsonDocument(o).toJson(QJsonDocument::Compact));
                if (self)
                    m_keyringMayHoldSession = true;
            } else {
                co_await m_secrets->remove(key);
                if (self)
                    m_keyringMayHoldSession = false;
            }
        } catch (const SecretStoreError &) {
            // Without a keyring the session lives in memory only; what an
            // earlier write stored stays there.
        }
    }
    if (!self)
        co_return;
    // Cleared before the signal, because signOut() tests it on waking and would otherwise wait
    // again. The signal comes last, so no member is used after its listeners have run.
    m_persisting = false;
    Q_EMIT persistenceSettled();
}

} // namespace tovella
