// Sign-in against the Firebase Authentication emulator started by the test
// session (FIREBASE_AUTH_EMULATOR_HOST): accounts, the service's error
// strings, password reset, token refresh, a disabled user, Google sign-in with
// an unsigned ID token, the sign-in state service end to end, the
// signed-in user kept in the real keyring, and sign-out on a desktop whose
// keyring is missing, never answers, or holds the first write on its prompt.
#include "model/AuthService.h"
#include "platform/Clock.h"
#include "platform/DefaultsStore.h"
#include "platform/FirebaseAuthClient.h"
#include "platform/OAuthGoogleSignIn.h"
#include "platform/SecretStore.h"

#include "FakeAuthClient.h"
#include "FakeOAuthServer.h"
#include "ManualClock.h"
#include "TestBackendServer.h"

#include "AwaitTask.h"
#include "PrivateSessionBus.h"
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

using namespace tovella;
using namespace tovella::test;

namespace {

// Empty when the variable is not set; initTestCase then fails before a test could try to connect.
QString emulatorHost()
{
    return qEnvironmentVariable("FIREBASE_AUTH_EMULATOR_HOST");
}

QString project()
{
    const QString p = qEnvironmentVariable("TOVELLA_TEST_FIREBASE_PROJECT");
    return p.isEmpty() ? QStringLiteral("demo-tovella") : p;
}

// The program that shows the keyring's prompts, which the keyring daemon
// reaches on the session bus; empty when it is not installed.
QString promptProgram()
{
    // With a list of directories given, findExecutable looks only in those and not in PATH. These
    // are helper directories that PATH does not normally contain.
    return QStandardPaths::findExecutable(QStringLiteral("gcr-prompter"),
        {QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/gcr"), QStringLiteral("/usr/libexec/gcr")});
}

QString uniqueEmail(const char *tag)
{
    return QStringLiteral("%1-%2@example.com")
        .arg(QLatin1String(tag), QUuid::createUuid().toString(QUuid::WithoutBraces).left(12));
}

// One configuration for all clients here. It makes their storage keys equal, and the Google test
// takes its client ID from it too, so the token is issued for the ID the client is set up with.
FirebaseAuthClient::Config emulatorConfig()
{
    FirebaseAuthClient::Config config;
    config.apiKey = QStringLiteral("demo-api-key");
    config.projectId = project();
    config.emulatorHost = emulatorHost();
    config.googleClientId = QStringLiteral("tovella-test.apps.example");
    return config;
}

// The emulator's administrative calls, made as the project owner.
QCoro::Task<QJsonObject> adminCall(QByteArray method, QString path, QJsonObject body)
{
    // The manager is a local of the coroutine and stays alive across the co_await, as do the
    // arguments, which are taken by value for that reason. References to a caller's temporaries
    // could dangle once the coroutine is suspended.
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QStringLiteral("http://%1%2").arg(emulatorHost(), path)));
    request.setRawHeader("Authorization", "Bearer owner");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(10'000);
    // A GET goes out without a body and ignores the body argument; PATCH and POST send it as
    // compact JSON.
    const QByteArray payload
        = method == "GET" ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.setHeader(QNetworkRequest::ContentLengthHeader, payload.size());
    QNetworkReply *reply
        = method == "GET" ? network.get(request) : network.sendCustomRequest(request, method, payload);
    co_await reply;
    const QByteArray answer = reply->readAll();
    // A request that got no HTTP answer, for instance after the ten-second timeout, has no status
    // attribute. It then reads as 0 and ends in the exception below like any refusal.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    if (status != 200)
        throw std::runtime_error("emulator admin call failed: " + answer.toStdString());
    co_return QJsonDocument::fromJson(answer).object();
}

// Changes a setting of the whole emulator project, so it holds for later tests too until it is
// switched back; cleanup does that.
void setEmailPrivacy(bool on)
{
    QJsonObject privacy {{QStringLiteral("enableImprovedEmailPrivacy"), on}};
    awaitTask(adminCall("PATCH", QStringLiteral("/emulator/v1/projects/%1/config").arg(project()),
        QJsonObject {{QStringLiteral("emailPrivacyConfig"), privacy}}));
}

// Goes past the client under test, which learns of it only from the service's next refusal.
void disableUser(const QString &uid)
{
    awaitTask(adminCall("POST",
        QStringLiteral("/identitytoolkit.googleapis.com/v1/projects/%1/accounts:update").arg(project()),
        QJsonObject {{QStringLiteral("localId"), uid}, {QStringLiteral("disableUser"), true}}));
}

// Decodes the middle one of the three dot-separated parts and does not check the signature. An
// unsigned token still splits into three, with an empty last part. Anything else gives an empty
// object, so a comparison with an expected claim fails instead of crashing.
QJsonObject jwtClaims(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding))
        .object();
}

// Turns a captured exception into a number that QCOMPARE can print: 0 when nothing was thrown, the
// code of an AuthError, and -1 for any other exception. Rethrowing is how the exception inside the
// pointer can be examined.
int codeOf(const std::exception_ptr &failure)
{
    if (!failure)
        return 0;
    try {
        std::rethrow_exception(failure);
    } catch (const AuthError &e) {
        return e.code();
    } catch (...) {
        return -1;
    }
}

} // namespace

// The sign-in state service over a client, with a backend whose e-mail
// verification check passes.
struct SignInService
{
    // The service is given pointers to the members above it. Members are built in the order of
    // their declaration and destroyed in reverse, so auth has to stay the last one; likewise dir
    // must precede defaults, and backend must precede api.
    explicit SignInService(AuthClient *client)
        : auth(client, &google, &api, &defaults)
    {
        backend.script(
            "GET", "/api/verification-status", {ScriptedResponse::json(200, R"({"emailVerified":true})")});
    }

    QTemporaryDir dir;
    DefaultsStore defaults {dir.filePath(QStringLiteral("defaults.json"))};
    TestBackendServer backend;
    APIService api {backend.url(QStringLiteral("/api"))};
    OAuthGoogleSignIn google {QString(), Clock::system()};
    AuthService auth;
};

// Opened once, by the test.
class Gate : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    // A signal is not remembered. One emission resumes the writes waiting at that moment, and a
    // write that comes later waits for the next emission.
    void opened();
};

// The keyring of the test session, with each write held back until it is let
// go, as a keyring holds it while its own prompt waits for the user.
class HeldWriteStore final : public SecretStore
{
public:
    // The keyring is not owned and has to outlive this store.
    explicit HeldWriteStore(SecretStore *keyring)
        : m_keyring(keyring)
    { }
    QCoro::Task<std::optional<QByteArray>> read(QString key) override { return m_keyring->read(key); }
    // The write is counted before it is suspended, so a test can see that it has arrived while the
    // keyring knows nothing of it yet. Reads and removals are passed straight on, which lets the
    // removal of a sign-out overtake a held write.
    QCoro::Task<> write(QString key, QByteArray value) override
    {
        ++held;
        co_await qCoro(&m_gate, &Gate::opened);
        co_await m_keyring->write(key, value);
    }
    QCoro::Task<> remove(QString key) override { return m_keyring->remove(key); }
    void letGo() { Q_EMIT m_gate.opened(); }

    // Counts the writes that have arrived since the start; letting them go does not lower it.
    int held = 0;

private:
    SecretStore *m_keyring;
    Gate m_gate;
};

// Two of the slots, signInAndOutOnThisSession and signOutWhileTheFirstWriteWaitsOnItsPrompt, do
// their work only on a private session bus. In an ordinary run they skip themselves, and other
// slots start them by name.
class AuthEmulatorTest : public QObject
{
    Q_OBJECT

private:
    // Keeps the default stores alive until the test object goes, since clients get only a raw
    // pointer. Each store is allocated separately, so its address survives the growth of the
    // vector.
    std::vector<std::unique_ptr<MemorySecretStore>> m_stores;

    // A client over the given secret store, or a fresh empty one.
    std::unique_ptr<FirebaseAuthClient> makeClient(
        SecretStore *secrets = nullptr, Clock *clock = Clock::system())
    {
        if (!secrets) {
            m_stores.push_back(std::make_unique<MemorySecretStore>());
            secrets = m_stores.back().get();
        }
        auto client = std::make_unique<FirebaseAuthClient>(emulatorConfig(), secrets, clock);
        // Restoring may already be over, and the spy would then wait the full 5 seconds for a
        // signal that has passed. The wait is bounded, so tests for which it matters check
        // isRestored themselves.
        if (!client->isRestored()) {
            QSignalSpy restored(client.get(), &AuthClient::restored);
            restored.wait(5000);
        }
        return client;
    }

private Q_SLOTS:
    // A failure here makes Qt Test leave out all the test functions, so a missing emulator gives
    // one clear message instead of many connection errors.
    void initTestCase()
    {
        if (emulatorHost().isEmpty())
            QFAIL("FIREBASE_AUTH_EMULATOR_HOST is not set: run the tests through scripts/with-test-session");
        // The emulator outlives this program, so the setting could still be on from earlier use.
        setEmailPrivacy(false);
    }
    // Runs after each function and row, also after a failed one, so a check that returns early
    // cannot leave the setting on for the next.
    void cleanup() { setEmailPrivacy(false); }

    void signUpNameAndSignIn()
    {
        auto client = makeClient();
        QList<AuthUserPtr> reported;
        client->addStateListener(this, [&reported](AuthUserPtr user) { reported << user; });
        // The first report, with no user, is awaited before signing up. That way the second report
        // can be tied to the new account.
        QTRY_COMPARE(reported.size(), 1);
        QVERIFY(!reported.first());

        const QString email = uniqueEmail("signup");
        const AuthUserPtr user = awaitTask(client->createUser(email, QStringLiteral("correct horse")));
        QCOMPARE(user->email, email);
        QVERIFY(!user->uid.isEmpty());
        QCOMPARE(client->currentUser(), user);
        // Ties the user object to its token: both must name the same account.
        QCOMPARE(jwtClaims(user->idToken).value(QStringLiteral("user_id")).toString(), user->uid);
        QTRY_COMPARE(reported.size(), 2);
        QCOMPARE(reported.last(), user);

        awaitTask(client->updateDisplayName(user, QStringLiteral("Ann Lee")));
        QCOMPARE(user->displayName, QStringLiteral("Ann Lee"));

        // This client has an empty store of its own, so the display name it shows can only have
        // come from the service.
        auto other = makeClient();
        const AuthUserPtr again = awaitTask(other->signIn(email, QStringLiteral("correct horse")));
        QCOMPARE(again->uid, user->uid);
        QCOMPARE(again->displayName, QStringLiteral("Ann Lee"));
    }

    // The operation column picks the call in serviceErrors(). The two private rows repeat earlier
    // operations with the setting on: userNotFound and wrongPassword both become
    // invalidCredential, so the answer no longer tells whether an address has an account.
    void serviceErrors_data()
    {
        QTest::addColumn<bool>("privacy");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("code");
        QTest::newRow("unknown address") << false << "signInUnknown" << int(AuthErrorCode::userNotFound);
        QTest::newRow("wrong password")
            << false << "signInWrongPassword" << int(AuthErrorCode::wrongPassword);
        QTest::newRow("address in use") << false << "signUpExisting" << int(AuthErrorCode::emailAlreadyInUse);
        QTest::newRow("malformed address") << false << "signUpMalformed" << int(AuthErrorCode::invalidEmail);
        QTest::newRow("weak password") << false << "signUpWeak" << int(AuthErrorCode::weakPassword);
        QTest::newRow("reset unknown address") << false << "resetUnknown" << int(AuthErrorCode::userNotFound);
        QTest::newRow("private: unknown address")
            << true << "signInUnknown" << int(AuthErrorCode::invalidCredential);
        QTest::newRow("private: wrong password")
            << true << "signInWrongPassword" << int(AuthErrorCode::invalidCredential);
    }

    void serviceErrors()
    {
        QFETCH(bool, privacy);
        QFETCH(QString, operation);
        QFETCH(int, code);
        auto client = makeClient();
        const QString existing = uniqueEmail("existing");
        awaitTask(client->createUser(existing, QStringLiteral("long password")));
        // Switched only now, so that the account is created under the same setting in each row and
        // just the operation under test sees the difference.
        setEmailPrivacy(privacy);

        std::exception_ptr failure;
        // failureOf hands back the exception instead of throwing it. Should an operation succeed,
        // the pointer is null, codeOf gives 0 and the comparison fails.
        if (operation == u"signInUnknown")
            failure = failureOf(client->signIn(uniqueEmail("nobody"), QStringLiteral("whatever1")));
        else if (operation == u"signInWrongPassword")
            failure = failureOf(client->signIn(existing, QStringLiteral("not the password")));
        else if (operation == u"signUpExisting")
            failure = failureOf(client->createUser(existing, QStringLiteral("another password")));
        else if (operation == u"signUpMalformed")
            failure = failureOf(
                client->createUser(QStringLiteral("not-an-address"), QStringLiteral("long password")));
        else if (operation == u"signUpWeak")
            failure = failureOf(client->createUser(uniqueEmail("weak"), QStringLiteral("123")));
        else
            failure = failureOf(client->sendPasswordReset(uniqueEmail("nobody")));
        QCOMPARE(codeOf(failure), code);
    }

    // No mail is read. The emulator lists the codes it has issued, and the one for this address is
    // the proof that the request arrived.
    void passwordReset()
    {
        auto client = makeClient();
        const QString email = uniqueEmail("reset");
        awaitTask(client->createUser(email, QStringLiteral("long password")));
        awaitTask(client->sendPasswordReset(email));
        const QJsonObject codes = awaitTask(
            adminCall("GET", QStringLiteral("/emulator/v1/projects/%1/oobCodes").arg(project()), {}));
        bool found = false;
        for (const QJsonValue &code : codes.value(QStringLiteral("oobCodes")).toArray()) {
            const QJsonObject o = code.toObject();
            // The list covers the whole project, so an entry counts only when both the address and
            // the request type match.
            found = found
                || (o.value(QStringLiteral("email")).toString() == email
                    && o.value(QStringLiteral("requestType")).toString() == u"PASSWORD_RESET");
        }
        QVERIFY(found);
    }

    void tokenRefreshAndDisabledUser()
    {
        ManualClock clock;
        // The manual clock starts at the real time because the emulator dates its tokens by its
        // own clock. From here on it moves only when the test moves it.
        clock.setNow(QDateTime::currentDateTimeUtc());
        auto client = makeClient(nullptr, &clock);
        QList<AuthUserPtr> reported;
        client->addStateListener(this, [&reported](AuthUserPtr user) { reported << user; });
        const QString email = uniqueEmail("refresh");
        const AuthUserPtr user = awaitTask(client->createUser(email, QStringLiteral("long password")));

        const QString refreshed = awaitTask(client->idToken(user, true));
        QCOMPARE(jwtClaims(refreshed).value(QStringLiteral("user_id")).toString(), user->uid);
        QCOMPARE(user->idToken, refreshed);

        disableUser(user->uid);
        // A new sign-in meets the disabled account at once, while the session that is already open
        // does not notice yet.
        QCOMPARE(codeOf(failureOf(client->signIn(email, QStringLiteral("long password")))),
            int(AuthErrorCode::userDisabled));
        // Until it nears its expiry the session's token is served without asking the service...
        QCOMPARE(awaitTask(client->idToken(user, false)), refreshed);
        // ...then the refresh finds the account disabled and the session ends.
        clock.setNow(clock.now().addSecs(3600 - FirebaseAuthClient::kTokenRenewMarginSeconds + 1));
        // Of the token's 3600 seconds, one less than the renewal margin is now left: a margin of
        // 300, say, would mean moving 3301 seconds on and having 299 remaining. The unforced call
        // therefore has to refresh.
        QCOMPARE(codeOf(failureOf(client->idToken(user, false))), int(AuthErrorCode::userDisabled));
        QVERIFY(!client->currentUser());
        QTRY_VERIFY(!reported.isEmpty() && !reported.last());
    }

    void googleSignInWithUnsignedIdToken()
    {
        FakeOAuthServer oauth;
        const QString email = uniqueEmail("google");
        // The new UUID is the Google subject, so the emulator sees an account it has never met,
        // whatever earlier runs have created.
        oauth.setAccount(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(),
            email.toStdString(), "Gail Google");
        FakeBrowser browser;
        OAuthGoogleSignIn google(QStringLiteral("not-really-secret"), Clock::system());
        // The endpoints and the opener are replaced before signIn is called, so that neither the
        // real service nor a real browser is involved.
        google.setEndpoints({oauth.authorizationUrl(), oauth.tokenUrl()});
        google.setUrlOpener([&browser](const QUrl &url) { return browser.open(url); });
        google.configure(emulatorConfig().googleClientId);
        const GoogleSignInResult tokens = awaitTask(google.signIn());
        QVERIFY(tokens.idToken);

        auto client = makeClient();
        const AuthUserPtr user = awaitTask(client->signInWithGoogle(*tokens.idToken, tokens.accessToken));
        QCOMPARE(user->email, email);
        QCOMPARE(user->displayName, QStringLiteral("Gail Google"));
        // The provider sits one level down, inside the "firebase" claim, and shows that the
        // session was opened through Google and not by password.
        QCOMPARE(jwtClaims(user->idToken)
                     .value(QStringLiteral("firebase"))
                     .toObject()
                     .value(QStringLiteral("sign_in_provider"))
                     .toString(),
            QStringLiteral("google.com"));

        // The same account signs in again as the same user.
        const GoogleSignInResult again = awaitTask(google.signIn());
        // The second round brings its own tokens but the same subject. It must lead to the
        // existing user, not to a second account.
        QCOMPARE(awaitTask(client->signInWithGoogle(*again.idToken, again.accessToken))->uid, user->uid);
    }

    void malformedGoogleTokenIsRefused()
    {
        auto client = makeClient();
        QCOMPARE(codeOf(failureOf(client->signInWithGoogle(QStringLiteral("not a token"), QString()))),
            int(AuthErrorCode::invalidCredential));
    }

    // The sign-in state service over the emulator, with a loopback backend.
    void authServiceEndToEnd()
    {
        QTemporaryDir dir;
        DefaultsStore defaults(dir.filePath(QStringLiteral("defaults.json")));
        TestBackendServer backend;
        // The backend says the address is not verified, yet the user counts as authenticated
        // below: the check does not block the sign-in.
        backend.script(
            "GET", "/api/verification-status", {ScriptedResponse::json(200, R"({"emailVerified":false})")});
        APIService api(backend.url(QStringLiteral("/api")));
        auto client = makeClient();
        FakeOAuthServer oauth;
        FakeBrowser browser;
        OAuthGoogleSignIn google(QString(), Clock::system());
        google.setEndpoints({oauth.authorizationUrl(), oauth.tokenUrl()});
        google.setUrlOpener([&browser](const QUrl &url) { return browser.open(url); });
        AuthService auth(client.get(), &google, &api, &defaults);
        // Connects the API to the service that can renew its token. The step with the 401 further
        // down depends on this.
        api.setTokenRefresher(&auth);

        const QString email = uniqueEmail("service");
        // The address is padded and in upper case and the name is padded. The token must carry the
        // trimmed, lower-case address and the user the trimmed name.
        awaitTask(auth.signUpWithEmail(QStringLiteral("  ") + email.toUpper(),
            QStringLiteral("long password"), QStringLiteral(" Sam Service ")));
        QVERIFY(!auth.errorMessage());
        QVERIFY(api.idToken());
        QCOMPARE(jwtClaims(*api.idToken()).value(QStringLiteral("email")).toString(), email);
        QTRY_VERIFY(auth.isAuthenticated());
        QCOMPARE(auth.currentUser()->displayName, QStringLiteral("Sam Service"));
        QTRY_COMPARE(backend.requests("/api/verification-status").size(), size_t(1));

        // The backend's 401 makes the service refresh the token and retry.
        backend.script(
            "GET", "/api/user", {ScriptedResponse::json(401, "{}"), ScriptedResponse::json(200, "{}")});
        awaitTask(api.getUserInfo());
        // Two requests for one call: the first was answered with 401, the second, after the
        // refresh, with 200.
        QCOMPARE(backend.requests("/api/user").size(), size_t(2));

        awaitTask(auth.signOut());
        QVERIFY(!api.idToken());
        awaitTask(auth.signInWithEmail(email, QStringLiteral("wrong password")));
        QCOMPARE(auth.errorMessage(),
            std::optional<QString>(QStringLiteral("Incorrect password. Please try again.")));
        awaitTask(auth.signUpWithEmail(email, QStringLiteral("long password"), QStringLiteral("Sam")));
        QCOMPARE(auth.errorMessage(),
            std::optional<QString>(
                QStringLiteral("An account with this email already exists. Please sign in.")));
        // Switched on only after the check for "Incorrect password", because the same mistake gets
        // the merged text from here on.
        setEmailPrivacy(true);
        awaitTask(auth.signInWithEmail(email, QStringLiteral("wrong password")));
        QCOMPARE(auth.errorMessage(),
            std::optional<QString>(
                QStringLiteral("Sign in failed: The email address or password is incorrect.")));
        setEmailPrivacy(false);
        awaitTask(auth.signInWithEmail(email, QStringLiteral("long password")));
        // The error of the failed attempt before must be gone after a successful one.
        QVERIFY(!auth.errorMessage());
        QTRY_VERIFY(auth.isAuthenticated());

        // Google, through the browser stand-in and the emulator.
        oauth.setAccount("svc-google-subject", uniqueEmail("svcgoogle").toStdString(), "Svc Google");
        // This call is not awaited, so the test polls isLoading. The final check waits for the
        // name to change from Sam Service to Svc Google, which shows that the Google user has
        // replaced the one signed in.
        auth.signInWithGoogle();
        QTRY_VERIFY(!auth.isLoading());
        QVERIFY(!auth.errorMessage());
        QTRY_COMPARE(auth.currentUser()->displayName, QStringLiteral("Svc Google"));
    }

    // The signed-in user, refresh token included, is kept in the keyring and
    // restored by a fresh client; signing out removes it.
    void keyringKeepsTheSession()
    {
        // A service name of its own keeps this run's entries apart from the user's and from those
        // of other runs.
        KeychainSecretStore keyring(
            QStringLiteral("tovella-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        const QString email = uniqueEmail("keyring");
        QString uid;
        {
            auto client = makeClient(&keyring);
            QSignalSpy settled(client.get(), &FirebaseAuthClient::persistenceSettled);
            uid = awaitTask(client->createUser(email, QStringLiteral("long password")))->uid;
            // The signal may have come while createUser was awaited. wait() notices only new
            // emissions, so the count is looked at first.
            QVERIFY(settled.count() > 0 || settled.wait(10'000));
        }
        // The key follows from the configuration and not from the store, so a throwaway client
        // over an empty store can supply it.
        const std::optional<QByteArray> secret = awaitTask(keyring.read(makeClient()->storageKey()));
        QVERIFY(secret);
        QVERIFY(secret->contains("refreshToken"));
        {
            auto restored = makeClient(&keyring);
            QList<AuthUserPtr> reported;
            restored->addStateListener(this, [&reported](AuthUserPtr user) { reported << user; });
            QTRY_COMPARE(reported.size(), 1);
            QVERIFY(reported.first());
            QCOMPARE(reported.first()->uid, uid);
            QCOMPARE(reported.first()->email, email);
            // The restored refresh token still works.
            const QString token = awaitTask(restored->idToken(reported.first(), true));
            QCOMPARE(jwtClaims(token).value(QStringLiteral("user_id")).toString(), uid);

            // A new spy, so that only the end of the removal counts and nothing from restoring the
            // user.
            QSignalSpy settled(restored.get(), &FirebaseAuthClient::persistenceSettled);
            awaitTask(restored->signOut());
            QVERIFY(settled.wait(10'000));
        }
        auto after = makeClient(&keyring);
        QVERIFY(!after->currentUser());
    }

    void signOutWithoutAWorkingKeyring_data()
    {
        // The rows fill the peers column, which the test below passes on when it sets up the
        // private bus.
        PrivateSessionBus::addSessionsWithoutAWorkingKeyring(QStringLiteral(TOVELLA_SILENT_KEYRING));
    }
    void signOutWithoutAWorkingKeyring()
    {
        QFETCH(QStringList, peers);
        // The slot is named by a string, so renaming it without changing this text would go
        // unnoticed by the compiler.
        QVERIFY(PrivateSessionBus::runOnBusOfItsOwn("signInAndOutOnThisSession", peers));
    }

    // On the session that signOutWithoutAWorkingKeyring gives it: the session
    // lives in memory only, and signing out ends it.
    void signInAndOutOnThisSession()
    {
        if (!PrivateSessionBus::onPrivateSessionBus())
            QSKIP("runs on a session of its own, from signOutWithoutAWorkingKeyring");
        KeychainSecretStore keyring(
            QStringLiteral("tovella-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces), 1'000);
        auto client = makeClient(&keyring);
        // Restoring must come to an end on these sessions as well, within the 5 seconds makeClient
        // allows, or the application would hang at launch.
        QVERIFY(client->isRestored());
        SignInService service(client.get());
        AuthService &auth = service.auth;
        APIService &api = service.api;

        awaitTask(auth.signUpWithEmail(
            uniqueEmail("nokeyring"), QStringLiteral("long password"), QStringLiteral("No Keyring")));
        // A session that could not be saved is not an error for the user: the account exists and
        // the token is in memory.
        QVERIFY(!auth.errorMessage());
        QTRY_VERIFY(auth.isAuthenticated());
        QVERIFY(api.idToken());

        awaitTask(auth.signOut());
        // Nothing was stored, so there is nothing whose removal could fail. The sign-out succeeds
        // here, unlike one from a keyring that held the session.
        QCOMPARE(auth.errorMessage(), std::nullopt);
        QVERIFY(!auth.isAuthenticated());
        QVERIFY(!auth.currentUser());
        QVERIFY(!client->currentUser());
        QVERIFY(!api.idToken());
    }

    // The write that the keyring holds goes through after the user signed
    // out: the entry it made is removed, and the next launch is signed out.
    void signOutBeforeTheKeyringTakesTheWrite()
    {
        KeychainSecretStore keyring(
            QStringLiteral("tovella-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        HeldWriteStore held(&keyring);
        auto client = makeClient(&held);
        QSignalSpy settled(client.get(), &FirebaseAuthClient::persistenceSettled);
        QVERIFY(awaitTask(client->createUser(uniqueEmail("heldwrite"), QStringLiteral("long password"))));
        // Makes sure the write has reached the store and is held there; signing out earlier would
        // test a different order of events.
        QTRY_COMPARE(held.held, 1);

        // The gate is still closed, so a sign-out that waited for the write would run into the
        // 10-second limit.
        awaitTask(client->signOut(), 10'000);
        QVERIFY(!client->currentUser());
        held.letGo();
        // The session settles only when the late write has finished and its entry has been cleaned
        // up, so the keyring is read after this.
        QVERIFY(settled.wait(10'000));
        // Still one: the client did not try to save again on its way out.
        QCOMPARE(held.held, 1);
        // Reads the keyring itself, past the holding store, to see what is really left in it.
        QCOMPARE(awaitTask(keyring.read(client->storageKey())), std::nullopt);
        QVERIFY(!makeClient(&keyring)->currentUser());
    }

    void signOutWhileTheKeyringPrompts()
    {
        // Both programs are needed: the daemon to hold the write and the prompter to show its
        // question. A machine without them skips the test.
        if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty()
            || promptProgram().isEmpty())
            QSKIP("no keyring daemon or prompter on this machine");
        QVERIFY(PrivateSessionBus::runOnBusOfItsOwn("signOutWhileTheFirstWriteWaitsOnItsPrompt"));
    }

    // On the session that signOutWhileTheKeyringPrompts gives it: a keyring
    // daemon with no keyring yet, whose first write shows the prompt to choose
    // the new keyring's password, on the test session's display. Nobody
    // answers it; sign-out ends all the same, and once the prompt goes away
    // (its window closed) nothing of the session is left.
    void signOutWhileTheFirstWriteWaitsOnItsPrompt()
    {
        if (!PrivateSessionBus::onPrivateSessionBus())
            QSKIP("runs on a session of its own, from signOutWhileTheKeyringPrompts");
        // Asks the bus whether somebody owns the name. The waits below use it to go on only once
        // each program can really be reached.
        const auto owned = [](const char *name) {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(QString::fromLatin1(name));
        };
        QProcess prompter;
        prompter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Started before the daemon, so that the prompt has a program to show it when the first
        // write comes.
        prompter.start(promptProgram(), {});
        QTRY_VERIFY_WITH_TIMEOUT(owned("org.gnome.keyring.SystemPrompter"), 10'000);
        QTemporaryDir data;
        QProcess daemon;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the daemon at an empty directory. It finds no keyring there, which is what makes
        // the first write prompt, and the user's own keyrings stay untouched.
        env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
        daemon.setProcessEnvironment(env);
        daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // In the foreground the daemon remains the process started here, so terminate() at the end
        // reaches it.
        daemon.start(QStringLiteral("gnome-keyring-daemon"),
            {QStringLiteral("--foreground"), QStringLiteral("--components=secrets")});
        QTRY_VERIFY_WITH_TIMEOUT(owned("org.freedesktop.secrets"), 10'000);

        KeychainSecretStore keyring(
            QStringLiteral("tovella-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        auto client = makeClient(&keyring);
        // Looking for a stored session must not wait on a prompt: only the write later on does.
        QVERIFY(client->isRestored());
        QVERIFY(!client->currentUser());
        SignInService service(client.get());
        AuthService &auth = service.auth;
        APIService &api = service.api;
        QSignalSpy settled(client.get(), &FirebaseAuthClient::persistenceSettled);

        awaitTask(auth.signUpWithEmail(
            uniqueEmail("prompting"), QStringLiteral("long password"), QStringLiteral("Prompted")));
        QTRY_VERIFY(auth.isAuthenticated());
        // The write waits on the prompt.
        QVERIFY(!settled.wait(3'000));

        // The limit turns a sign-out that hangs behind the unanswered prompt into a failure. No
        // error may be shown either, although the write is still undecided.
        awaitTask(auth.signOut(), 10'000);
        QCOMPARE(auth.errorMessage(), std::nullopt);
        QVERIFY(!auth.isAuthenticated());
        QVERIFY(!client->currentUser());
        QVERIFY(!api.idToken());

        // The prompt's window goes away unanswered: the write ends and
        // nothing is kept for the next launch.
        prompter.kill();
        prompter.waitForFinished(5'000);
        // The write may already have ended while the test waited for the prompter to go, so the
        // count is checked before waiting for a new signal.
        QVERIFY(settled.count() > 0 || settled.wait(30'000));
        auto next = makeClient(&keyring);
        QVERIFY(next->isRestored());
        QVERIFY(!next->currentUser());
        // Checks the keyring directly as well, since a signed-out client alone would not show
        // whether an entry was left behind.
        QCOMPARE(awaitTask(keyring.read(client->storageKey())), std::nullopt);

        daemon.terminate();
        // Waits for the daemon so that it has stopped before its data directory is removed. When a
        // check above fails and returns early, the QProcess destructors kill both programs
        // instead.
        daemon.waitForFinished(10'000);
    }
};

QTEST_GUILESS_MAIN(AuthEmulatorTest)
#include "AuthEmulatorTest.moc"
