// The sign-in client against peers that misbehave (a loopback server scripted
// with the service's throttling answer, broken JSON, no HTTP, silence, a dead
// port) and the texts the sign-in state service shows for them; plus the
// requests it sends and the user it restores from the secret store.
#include "model/AuthService.h"
#include "platform/DefaultsStore.h"
#include "platform/FirebaseAuthClient.h"

#include "FakeAuthClient.h"
#include "ManualClock.h"
#include "TestBackendServer.h"

#include "AwaitTask.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

using namespace tovella;
using namespace tovella::test;

namespace {

// The service's host name is the first segment of the path: a client pointed at an emulator host
// sends its requests there, so scripts and recorded requests are matched on the whole string.
const std::string kSignInPath = "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword";
const std::string kTokenPath = "/securetoken.googleapis.com/v1/token";

// The answer to a good sign-in in most tests. Its "id-1" and "refresh-1" tell the first session's
// tokens from the "id-2" that a scripted refresh hands out, and expiresIn gives the ID token one
// hour.
const std::string kSession = R"({"localId":"uid-1","email":"a@example.com","displayName":"A",
  "idToken":"id-1","refreshToken":"refresh-1","expiresIn":"3600"})";

// Listening on port 0 lets the system choose a port that is free. The number is read before the
// probe is destroyed, and after that nobody listens there, so a connection is refused at once
// instead of running into a timeout.
int freePortThatRefuses()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // closed again when probe goes
}

} // namespace

// Clients are locals of the tests, while the secret store and the clock they are given pointers to
// are members and so outlive them. That also lets a second client in the same test find what the
// first one stored.
class AuthClientFaultsTest : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test, so scripts and recorded requests do not carry over and the request
    // counts start at zero.
    std::unique_ptr<TestBackendServer> m_server;
    MemorySecretStore m_secrets;
    ManualClock m_clock;

    // The key and project are the same on each call. Tests depend on that: clients built here
    // share one storage key, so one can restore what another saved.
    std::unique_ptr<FirebaseAuthClient> clientFor(const QString &host)
    {
        FirebaseAuthClient::Config config;
        config.apiKey = QStringLiteral("key-123");
        config.projectId = QStringLiteral("demo-faults");
        config.emulatorHost = host;
        return std::make_unique<FirebaseAuthClient>(config, &m_secrets, &m_clock);
    }

    // Reads the port of the current server, which differs from test to test, so the result must
    // not be kept beyond one test.
    QString serverHost() const { return QStringLiteral("127.0.0.1:%1").arg(m_server->port()); }

private Q_SLOTS:
    // Runs before each test function and each data row. The store's switches are put back here and
    // not at the end of a test, because a failed check returns early; one keyring test also ends
    // with failing still set.
    void init()
    {
        m_server = std::make_unique<TestBackendServer>();
        m_secrets.values.clear();
        m_secrets.failing = false;
        m_secrets.refusesRemoval = false;
        // A fixed start keeps token expiry independent of the machine's clock: a one-hour token
        // obtained now runs until 1'800'003'600 by this clock.
        m_clock.setNow(QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC));
    }
    // The test's local clients are already destroyed when this runs, so the server goes last.
    void cleanup() { m_server.reset(); }

    // Signs in, reads the token with and without a forced refresh, then compares what the server
    // recorded: paths, query, content types and bodies.
    void requestsSpeakTheRestApi()
    {
        m_server->script("POST", kSignInPath, {ScriptedResponse::json(200, kSession)});
        m_server->script("POST", kTokenPath,
            {ScriptedResponse::json(200,
                R"({"id_token":"id-2","refresh_token":"refresh-2","expires_in":"3600","user_id":"uid-1"})")});
        auto client = clientFor(serverHost());
        // The password has a space at each end on purpose. The recorded body below must hold it
        // unchanged, since trimming would lock out a user whose password really has such spaces.
        const AuthUserPtr user
            = awaitTask(client->signIn(QStringLiteral("a@example.com"), QStringLiteral(" pw ")));
        QCOMPARE(user->uid, QStringLiteral("uid-1"));
        QCOMPARE(user->displayName, QStringLiteral("A"));
        // With false the token from the sign-in is good enough and "id-1" comes back. With true
        // the client has to ask the token endpoint, which answers "id-2".
        QCOMPARE(awaitTask(client->idToken(user, false)), QStringLiteral("id-1"));
        QCOMPARE(awaitTask(client->idToken(user, true)), QStringLiteral("id-2"));
        // The refresh updates the user object the caller already holds. A refresh token replaced
        // by the service must land there, or the next refresh would send the old one.
        QCOMPARE(user->refreshToken, QStringLiteral("refresh-2"));

        const auto signIn = m_server->requests(kSignInPath);
        QCOMPARE(signIn.size(), size_t(1));
        QCOMPARE(signIn[0].query, std::string("key=key-123"));
        QCOMPARE(signIn[0].header("Content-Type"), std::string("application/json"));
        QCOMPARE(signIn[0].jsonBody(),
            QJsonObject({{QStringLiteral("email"), QStringLiteral("a@example.com")},
                {QStringLiteral("password"), QStringLiteral(" pw ")},
                {QStringLiteral("returnSecureToken"), true}}));
        const auto refresh = m_server->requests(kTokenPath);
        // One request for two idToken calls shows that the unforced call did not reach the server.
        QCOMPARE(refresh.size(), size_t(1));
        QCOMPARE(refresh[0].header("Content-Type"), std::string("application/x-www-form-urlencoded"));
        // The body names refresh-1, the token in force before the answer brought refresh-2. This
        // endpoint takes a form, unlike the sign-in, which takes JSON.
        QCOMPARE(refresh[0].body, std::string("grant_type=refresh_token&refresh_token=refresh-1"));
    }

    // The peer column picks a branch in faults(), code is what the client must throw, and message
    // is only the beginning of the text, so a row can leave out any details that follow.
    void faults_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message"); // what the sign-in screen shows
        const QString network
            = QStringLiteral("Sign in failed: A network error occurred while reaching the sign-in service: ");
        const QString unreadable
            = QStringLiteral("Sign in failed: The sign-in service's answer could not be understood");
        QTest::newRow("throttled")
            << "throttled" << int(AuthErrorCode::tooManyRequests)
            << "Sign in failed: Too many unsuccessful attempts. Please try again later.";
        QTest::newRow("broken JSON") << "brokenJson" << int(AuthErrorCode::internalError) << unreadable;
        QTest::newRow("JSON without a session")
            << "noSession" << int(AuthErrorCode::internalError) << unreadable;
        QTest::newRow("HTML error page") << "html" << int(AuthErrorCode::internalError) << unreadable;
        // Qt reports a peer that does not speak HTTP as a closed connection.
        QTest::newRow("not HTTP") << "raw" << int(AuthErrorCode::networkError)
                                  << network + "The network connection was lost.";
        QTest::newRow("silent") << "silent" << int(AuthErrorCode::networkError)
                                << network + "The request timed out.";
        QTest::newRow("dead emulator")
            << "dead" << int(AuthErrorCode::networkError) << network + "Could not connect to the server.";
        // A session whose body breaks off after a 200 is not a session.
        QTest::newRow("cut short") << "cutShort" << int(AuthErrorCode::networkError)
                                   << network + "The network connection was lost.";
        // The expected code is internalError and not networkError: a host that is not on this
        // machine is reported as a configuration mistake, not as a failed connection.
        QTest::newRow("emulator elsewhere") << "remote" << int(AuthErrorCode::internalError)
                                            << "Sign in failed: Sign-in is not configured correctly";
    }

    // Each peer is met twice with the same client: first directly, to check the error code, then
    // through AuthService, to check the text. The single scripted answer has to serve both
    // sign-ins.
    void faults()
    {
        QFETCH(QString, peer);
        QFETCH(int, code);
        QFETCH(QString, message);
        // Declared outside the branches so that the raw server stays up until the end of the test,
        // through both sign-ins.
        std::unique_ptr<RawSocketServer> raw;
        QString host = serverHost();
        // The service's message carries an explanation after " : ". The row expects
        // tooManyRequests, so the code word in front must be recognised with that tail attached.
        if (peer == u"throttled")
            m_server->script("POST", kSignInPath,
                {ScriptedResponse::json(400,
                    R"({"error":{"code":400,"message":"TOO_MANY_ATTEMPTS_TRY_LATER : Too many unsuccessful login attempts. Please try again later.","errors":[]}})")});
        else if (peer == u"brokenJson")
            m_server->script("POST", kSignInPath, {ScriptedResponse::json(200, R"({"localId":"uid-1",)")});
        else if (peer == u"noSession")
            m_server->script(
                "POST", kSignInPath, {ScriptedResponse::json(200, "{\"kind\":\"VerifyPasswordResponse\"}")});
        else if (peer == u"html")
            m_server->script("POST", kSignInPath, {ScriptedResponse::text(502, "<html>Bad gateway</html>")});
        else if (peer == u"cutShort") {
            ScriptedResponse cut = ScriptedResponse::events({kSession.substr(0, 40)});
            cut.drop = ScriptedResponse::Drop::ShortLength;
            m_server->script("POST", kSignInPath, {cut});
        } else if (peer == u"raw") {
            raw = std::make_unique<RawSocketServer>("220 mail.example.com ESMTP\r\n");
            host = QStringLiteral("127.0.0.1:%1").arg(raw->port());
        } else if (peer == u"silent") {
            // The answer comes after 3000 ms while the client below gives up after 300 ms, so the
            // timeout wins by a wide margin in both sign-ins.
            m_server->script("POST", kSignInPath, {slow(ScriptedResponse::json(200, kSession), 3000)});
        } else if (peer == u"dead")
            host = QStringLiteral("127.0.0.1:%1").arg(freePortThatRefuses());
        else if (peer == u"remote")
            host = QStringLiteral("auth.example.com:9099");

        // Built only after the branches, because raw, dead and remote replace the host.
        auto client = clientFor(host);
        client->setRequestTimeoutMs(300);
        // QFAIL records the failure and returns from the function; it does not throw, so the
        // handler below cannot swallow it.
        try {
            awaitTask(client->signIn(QStringLiteral("a@example.com"), QStringLiteral("password")));
            QFAIL("the sign-in succeeded");
        } catch (const AuthError &e) {
            QCOMPARE(e.code(), code);
        }
        // A failed sign-in must not leave a half-made user behind. The second half of the test
        // also starts from this signed-out state.
        QVERIFY(!client->currentUser());

        QTemporaryDir dir;
        DefaultsStore defaults(dir.filePath(QStringLiteral("d.json")));
        // No backend is started for this address. The test only looks at whether the API object
        // was handed a token.
        APIService api(QStringLiteral("http://127.0.0.1:1/api"));
        FakeGoogleSignIn google;
        AuthService auth(client.get(), &google, &api, &defaults);
        awaitTask(auth.signInWithEmail(QStringLiteral("a@example.com"), QStringLiteral("password")));
        // Checked before the next line dereferences the optional.
        QVERIFY(auth.errorMessage());
        QVERIFY2(auth.errorMessage()->startsWith(message), qPrintable(*auth.errorMessage()));
        QVERIFY(!auth.isLoading());
        QVERIFY(!api.idToken());
    }

    // The first client lives in a block of its own and is gone before the second is built, so the
    // second can know the user only from m_secrets.
    void restoresThePersistedUserOnce()
    {
        m_server->script("POST", kSignInPath, {ScriptedResponse::json(200, kSession)});
        {
            auto first = clientFor(serverHost());
            // The spy is set up before the sign-in because saving runs on its own and may finish
            // before the test gets to wait for it. Destroying the client earlier could leave
            // nothing stored.
            QSignalSpy settled(first.get(), &FirebaseAuthClient::persistenceSettled);
            awaitTask(first->signIn(QStringLiteral("a@example.com"), QStringLiteral("pw")));
            QTRY_VERIFY(settled.count() > 0);
        }
        QCOMPARE(m_secrets.values.size(), 1);
        QVERIFY(m_secrets.values.cbegin().value().contains("refresh-1"));

        auto second = clientFor(serverHost());
        QList<AuthUserPtr> reported;
        second->addStateListener(this, [&reported](AuthUserPtr user) { reported << user; });
        QVERIFY(reported.isEmpty()); // never from inside the registration
        QTRY_COMPARE(reported.size(), 1);
        QCOMPARE(reported.first()->uid, QStringLiteral("uid-1"));
        QCOMPARE(reported.first()->refreshToken, QStringLiteral("refresh-1"));
        // The stored ID token is still fresh and is served without a request.
        QCOMPARE(awaitTask(second->idToken(reported.first(), false)), QStringLiteral("id-1"));
        QCOMPARE(m_server->requests(kTokenPath).size(), size_t(0));
        // Gives a second report, if one were queued, the chance to arrive before the count is
        // checked again.
        QCoreApplication::processEvents();
        QCOMPARE(reported.size(), 1);

        QSignalSpy settled(second.get(), &FirebaseAuthClient::persistenceSettled);
        awaitTask(second->signOut());
        QTRY_VERIFY(settled.count() > 0);
        QVERIFY(m_secrets.values.isEmpty());
        // The first report was the restored user, the second is the null user that tells listeners
        // about the sign-out.
        QTRY_COMPARE(reported.size(), 2);
        QVERIFY(!reported.last());
    }

    void unreadableOrMissingKeyringMeansSignedOut()
    {
        // A throwaway client supplies the storage key, so the broken value sits exactly where the
        // next client looks.
        m_secrets.values.insert(clientFor(serverHost())->storageKey(), QByteArrayLiteral("not json"));
        auto corrupt = clientFor(serverHost());
        // Restoring has to end even when the entry cannot be read. Otherwise whoever waits for
        // isRestored would wait forever.
        QTRY_VERIFY(corrupt->isRestored());
        QVERIFY(!corrupt->currentUser());

        m_secrets.failing = true;
        auto locked = clientFor(serverHost());
        QTRY_VERIFY(locked->isRestored());
        QVERIFY(!locked->currentUser());
        // Signing in still works; the session lives in memory only.
        m_server->script("POST", kSignInPath, {ScriptedResponse::json(200, kSession)});
        QVERIFY(awaitTask(locked->signIn(QStringLiteral("a@example.com"), QStringLiteral("pw"))));
        QVERIFY(locked->currentUser());
    }

    // A keyring that will not remove the stored session (locked, or its prompt
    // dismissed) makes sign-out fail: the next launch would sign the user in
    // again, so the user stays signed in, with a working token.
    void signOutFailsWhileTheKeyringKeepsTheSession()
    {
        m_server->script("POST", kSignInPath, {ScriptedResponse::json(200, kSession)});
        m_server->script("POST", kTokenPath,
            {ScriptedResponse::json(200,
                R"({"id_token":"id-2","refresh_token":"refresh-1","expires_in":"3600","user_id":"uid-1"})")});
        auto client = clientFor(serverHost());
        // With restoring finished and the store empty, the user that follows can only come from
        // the sign-in.
        QTRY_VERIFY(client->isRestored());
        const AuthUserPtr user
            = awaitTask(client->signIn(QStringLiteral("a@example.com"), QStringLiteral("pw")));
        // Saving goes on after signIn has returned. Without this wait there might be no entry yet
        // whose removal could be refused.
        QTRY_VERIFY(m_secrets.values.contains(client->storageKey()));

        m_secrets.refusesRemoval = true;
        try {
            awaitTask(client->signOut());
            QFAIL("the sign-out succeeded");
        } catch (const AuthError &e) {
            QVERIFY2(e.description().contains(QStringLiteral("The keyring is locked")),
                qPrintable(e.description()));
        }
        QCOMPARE(client->currentUser(), user);
        QVERIFY(m_secrets.values.contains(client->storageKey()));
        // A forced refresh proves that the session is still usable, not just still displayed: the
        // failed sign-out has not dropped the refresh token.
        QCOMPARE(awaitTask(client->idToken(user, true)), QStringLiteral("id-2"));

        // Through the sign-in state service: its failure road, still signed in.
        QTemporaryDir dir;
        DefaultsStore defaults(dir.filePath(QStringLiteral("d.json")));
        APIService api(QStringLiteral("http://127.0.0.1:1/api"));
        FakeGoogleSignIn google;
        // The service is built over a client that already has a user, so it becomes authenticated
        // without any sign-in call of its own.
        AuthService auth(client.get(), &google, &api, &defaults);
        QTRY_VERIFY(auth.isAuthenticated());
        QTRY_VERIFY(api.idToken());
        awaitTask(auth.signOut());
        QCOMPARE(auth.errorMessage(), std::optional<QString>(QStringLiteral("Failed to sign out")));
        QVERIFY(auth.isAuthenticated());
        QVERIFY(api.idToken());

        // Once the keyring lets go, sign-out goes through and nothing is left.
        m_secrets.refusesRemoval = false;
        awaitTask(auth.signOut());
        QVERIFY(!auth.isAuthenticated());
        QVERIFY(!client->currentUser());
        QTRY_VERIFY(m_secrets.values.isEmpty());
    }

    // A keyring that held the session and then went away (its daemon ended,
    // the bus closed) may hold it again at the next launch: sign-out fails and
    // the user stays signed in. Only a keyring that was never there when the
    // session was saved holds nothing, and then sign-out goes through.
    void signOutFailsWhenTheKeyringHoldingTheSessionIsGone()
    {
        m_server->script("POST", kSignInPath, {ScriptedResponse::json(200, kSession)});
        auto client = clientFor(serverHost());
        QTRY_VERIFY(client->isRestored());
        const AuthUserPtr user
            = awaitTask(client->signIn(QStringLiteral("a@example.com"), QStringLiteral("pw")));
        QTRY_VERIFY(m_secrets.values.contains(client->storageKey()));

        // The values stay in the store while access to it fails, which is the state of a keyring
        // that has gone away with the session inside.
        m_secrets.failing = true;
        try {
            awaitTask(client->signOut());
            QFAIL("the sign-out succeeded");
        } catch (const AuthError &e) {
            QVERIFY2(e.description().contains(QStringLiteral("no keyring")), qPrintable(e.description()));
        }
        QCOMPARE(client->currentUser(), user);

        // The keyring is back: the session it kept is removed and sign-out ends.
        m_secrets.failing = false;
        awaitTask(client->signOut());
        QVERIFY(!client->currentUser());
        QVERIFY(m_secrets.values.isEmpty());

        // Restored from the keyring, which then goes away: the same.
        m_secrets.failing = false;
        auto first = clientFor(serverHost());
        QTRY_VERIFY(first->isRestored());
        awaitTask(first->signIn(QStringLiteral("a@example.com"), QStringLiteral("pw")));
        QTRY_VERIFY(m_secrets.values.contains(first->storageKey()));
        // Destroyed first, so that the next client gets its user by reading the store and has
        // saved nothing itself.
        first.reset();
        auto restored = clientFor(serverHost());
        QTRY_VERIFY(restored->currentUser());
        m_secrets.failing = true;
        QVERIFY_THROWS_EXCEPTION(AuthError, awaitTask(restored->signOut()));
        QVERIFY(restored->currentUser());

        // No keyring from the start: nothing was ever stored, sign-out goes through.
        m_secrets.values.clear();
        // The failing switch is still on from the step above, so this client never reaches a
        // working store. Clearing the values alone would have meant an empty but working keyring.
        auto memoryOnly = clientFor(serverHost());
        QTRY_VERIFY(memoryOnly->isRestored());
        QVERIFY(awaitTask(memoryOnly->signIn(QStringLiteral("a@example.com"), QStringLiteral("pw"))));
        awaitTask(memoryOnly->signOut());
        QVERIFY(!memoryOnly->currentUser());
    }

    // A client that goes away with a request in flight ends it with an error;
    // nothing waits for an answer that can no longer come.
    void destroyingTheClientEndsARunningRequest()
    {
        m_server->script("POST", kSignInPath, {slow(ScriptedResponse::json(200, kSession), 2000)});
        auto client = clientFor(serverHost());
        // The task is kept instead of awaited, so the test can act while the request runs. The
        // next step waits until the server has seen the request, which makes sure the client is
        // destroyed with it in flight.
        QCoro::Task<AuthUserPtr> signIn
            = client->signIn(QStringLiteral("a@example.com"), QStringLiteral("pw"));
        QTRY_COMPARE(m_server->requests(kSignInPath).size(), size_t(1));
        client.reset();
        // Checked with no event loop turn after the reset: the task must already be finished when
        // the destructor returns.
        QVERIFY(signIn.isReady());
        try {
            awaitTask(std::move(signIn));
            QFAIL("the sign-in succeeded");
        } catch (const AuthError &e) {
            QCOMPARE(e.code(), int(AuthErrorCode::networkError));
            QVERIFY2(e.description().endsWith(QStringLiteral("The request was cancelled.")),
                qPrintable(e.description()));
        }
    }

    // A refresh that the service refuses is final: the caller gets the mapped error and the client
    // drops its user.
    void refusedRefreshEndsTheSession()
    {
        m_server->script("POST", kSignInPath, {ScriptedResponse::json(200, kSession)});
        m_server->script("POST", kTokenPath,
            {ScriptedResponse::json(400, R"({"error":{"code":400,"message":"TOKEN_EXPIRED"}})")});
        auto client = clientFor(serverHost());
        const AuthUserPtr user
            = awaitTask(client->signIn(QStringLiteral("a@example.com"), QStringLiteral("pw")));
        try {
            awaitTask(client->idToken(user, true));
            QFAIL("the refresh succeeded");
        } catch (const AuthError &e) {
            QCOMPARE(e.code(), int(AuthErrorCode::userTokenExpired));
        }
        QVERIFY(!client->currentUser());
    }

    // Most rows are bare code words. The WEAK_PASSWORD row has a detail after " : " that must not
    // hide the code, and a word the mapping does not know falls back to internalError.
    void serviceMessagesMapToCodes_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code");
        QTest::newRow("EMAIL_EXISTS") << "EMAIL_EXISTS" << int(AuthErrorCode::emailAlreadyInUse);
        QTest::newRow("EMAIL_NOT_FOUND") << "EMAIL_NOT_FOUND" << int(AuthErrorCode::userNotFound);
        QTest::newRow("INVALID_PASSWORD") << "INVALID_PASSWORD" << int(AuthErrorCode::wrongPassword);
        QTest::newRow("INVALID_LOGIN_CREDENTIALS")
            << "INVALID_LOGIN_CREDENTIALS" << int(AuthErrorCode::invalidCredential);
        QTest::newRow("WEAK_PASSWORD with detail")
            << "WEAK_PASSWORD : Password should be at least 6 characters" << int(AuthErrorCode::weakPassword);
        QTest::newRow("INVALID_EMAIL") << "INVALID_EMAIL" << int(AuthErrorCode::invalidEmail);
        QTest::newRow("USER_DISABLED") << "USER_DISABLED" << int(AuthErrorCode::userDisabled);
        QTest::newRow("TOO_MANY_ATTEMPTS_TRY_LATER")
            << "TOO_MANY_ATTEMPTS_TRY_LATER" << int(AuthErrorCode::tooManyRequests);
        QTest::newRow("bad API key") << "API key not valid. Please pass a valid API key."
                                     << int(AuthErrorCode::invalidAPIKey);
        QTest::newRow("unknown") << "SOMETHING_NEW" << int(AuthErrorCode::internalError);
    }

    void serviceMessagesMapToCodes()
    {
        QFETCH(QString, message);
        QFETCH(int, code);
        QCOMPARE(AuthError::fromServiceMessage(message).code(), code);
    }
};

// Runs without a GUI but with an event loop, which the sockets, timers and QTRY checks need.
QTEST_GUILESS_MAIN(AuthClientFaultsTest)
#include "AuthClientFaultsTest.moc"
