// The sign-in state service over an in-memory sign-in client, with the
// verification calls answered by a loopback backend and the verified flag in
// a real defaults file.
#include "model/AuthService.h"
#include "model/DisposableEmailDomains.h"
#include "platform/DefaultsStore.h"

#include "FakeAuthClient.h"
#include "TestBackendServer.h"

#include "AwaitTask.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

using namespace tovella;
using namespace tovella::test;

namespace {

// The tests seed and read the stored flag under the service's own key, so a renamed key cannot
// leave them checking a stale name.
const QString kFlag = QString::fromLatin1(AuthService::emailVerifiedKey);

} // namespace

// Each test builds the service with start() after it has prepared the stored flag and the backend
// script, because the service begins acting on its own once the event loop runs. Results of an
// awaited call are checked at once. Changes that come through the client's sign-in listener arrive
// later, so those checks use the QTRY macros, which keep the event loop turning.
class AuthServiceTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestBackendServer> m_server;
    std::unique_ptr<APIService> m_api;
    std::unique_ptr<DefaultsStore> m_defaults;
    std::unique_ptr<FakeAuthClient> m_client;
    // Held by value and assigned afresh in init(), so its address stays the same for the service,
    // which receives a plain pointer to it.
    FakeGoogleSignIn m_google;
    std::unique_ptr<AuthService> m_auth;

    // Builds the client and the service on top of what init() made. A null user means nobody is
    // signed in; otherwise the user is reported as already signed in, as after a restart. Anything
    // that must be in place at construction, such as the stored flag, has to be set before this
    // call.
    void start(AuthUserPtr persisted = nullptr)
    {
        m_client = std::make_unique<FakeAuthClient>(persisted);
        // The one account that can sign in. Its password has spaces at both ends, so a service
        // that trimmed passwords would fail to match it.
        m_client->addAccount(QStringLiteral("jane@example.com"), QStringLiteral("  pass word "));
        // The service gets plain pointers and the fixture keeps ownership, which is why cleanup()
        // destroys the service before the objects it uses.
        m_auth = std::make_unique<AuthService>(m_client.get(), &m_google, m_api.get(), m_defaults.get());
        // Lets the API service ask for a new token after a 401 answer;
        // backendRetryUsesTheRefreshedToken() depends on this link.
        m_api->setTokenRefresher(m_auth.get());
    }

    // Starts signed in as a verified user whose token is stored.
    void startSignedIn()
    {
        // Must come before start(), because the service takes the verified state from the store
        // when it is built. With the flag set, start-up also makes no status request.
        m_defaults->setBool(kFlag, true);
        start(FakeAuthClient::makeUser(QStringLiteral("u1"), QStringLiteral("u1@example.com")));
        // The stored token is the last step of start-up, so waiting for it means that the
        // listener's report and the first token request are over.
        QTRY_VERIFY(m_api->idToken().has_value());
    }

    // Converted to int so that QCOMPARE can set it against plain integer literals.
    int statusRequests() const { return int(m_server->requests("/api/verification-status").size()); }

private Q_SLOTS:
    // Runs before each test function and before each data row, so no row sees the calls, errors or
    // stored flag of another. The server comes before the API service, which needs its address,
    // and the directory before the defaults file inside it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<TestBackendServer>();
        m_api = std::make_unique<APIService>(m_server->url(QStringLiteral("/api")));
        m_defaults = std::make_unique<DefaultsStore>(m_dir->filePath(QStringLiteral("defaults.json")));
        // Undoes what an earlier row changed, such as presentable set to false or a missing id
        // token.
        m_google = FakeGoogleSignIn();
        // The default answer keeps a signed-in user unverified. A test that needs another answer
        // scripts the same path again before it calls start().
        m_server->script(
            "GET", "/api/verification-status", {ScriptedResponse::json(200, R"({"emailVerified":false})")});
    }
    // Tears down users before what they use: the service first, then the client and the API
    // service it points to, then the server, and the directory after the defaults file that lives
    // in it.
    void cleanup()
    {
        m_auth.reset();
        m_client.reset();
        m_api.reset();
        m_server.reset();
        m_defaults.reset();
        m_dir.reset();
    }

    // Sign-in state

    void firstLaunchNobodySignedIn()
    {
        start();
        // Nothing is written during construction; the flag appears once the listener has made its
        // first report.
        QVERIFY(!m_defaults->contains(kFlag));
        // The report that nobody is signed in stores an explicit false. The presence of the key,
        // not its value, shows that the report was handled, and other tests wait on it for the
        // same reason.
        QTRY_VERIFY(m_defaults->contains(kFlag));
        QVERIFY(!m_defaults->boolValue(kFlag));
        QVERIFY(!m_auth->isAuthenticated());
        QVERIFY(!m_auth->currentUser());
        QVERIFY(!m_api->idToken());
        QCOMPARE(statusRequests(), 0);
    }

    void restartWhenVerified()
    {
        m_defaults->setBool(kFlag, true);
        start(FakeAuthClient::makeUser(QStringLiteral("u1"), QStringLiteral("u1@example.com")));
        // The verified state is known at once from the store, while the user is not known until
        // the listener reports. The two checks before the first wait pin down that gap.
        QVERIFY(m_auth->isEmailVerified());
        QVERIFY(!m_auth->isAuthenticated());
        // The fake's tokens are made of the user id and a running number of the token request, so
        // token-u1-1 is the answer to the first request.
        QTRY_COMPARE(m_api->idToken(), std::optional<QString>(QStringLiteral("token-u1-1")));
        QVERIFY(m_auth->isAuthenticated());
        QCOMPARE(m_auth->currentUser()->email, QStringLiteral("u1@example.com"));
        QCOMPARE(m_client->tokenRequests.size(), 1);
        // An ordinary start may use a cached token; forcing a new one is left to refreshIdToken().
        QVERIFY(!m_client->tokenRequests.first().forceRefresh);
        // Lets queued work run before counting, so that an unwanted status request gets a chance
        // to show up.
        QCoreApplication::processEvents();
        QCOMPARE(statusRequests(), 0);
    }

    void restartWhenNotVerifiedAsksOnce()
    {
        // Replaces the answer set in init(). It has to be in place before start(), since the
        // status check follows the token without any call from the test.
        m_server->script(
            "GET", "/api/verification-status", {ScriptedResponse::json(200, R"({"emailVerified":true})")});
        start(FakeAuthClient::makeUser(QStringLiteral("u1"), QStringLiteral("u1@example.com")));
        // Attached after start() and still in time, because the check cannot begin until the event
        // loop runs.
        QSignalSpy checking(m_auth.get(), &AuthService::isCheckingVerificationChanged);
        QTRY_VERIFY(m_auth->isEmailVerified());
        QCOMPARE(statusRequests(), 1);
        // The check carries the user's token, so the token must be stored before the request goes
        // out.
        QCOMPARE(m_server->requests("/api/verification-status").front().header("Authorization"),
            std::string("Bearer token-u1-1"));
        QVERIFY(m_defaults->boolValue(kFlag));
        // Two changes, on and off, mean one check that also ended.
        QTRY_COMPARE(checking.count(), 2);
        QVERIFY(!m_auth->isCheckingVerification());
    }

    void failedStatusCheckChangesNothing()
    {
        m_server->script("GET", "/api/verification-status", {ScriptedResponse::json(500, "{}")});
        start(FakeAuthClient::makeUser(QStringLiteral("u1"), QStringLiteral("u1@example.com")));
        // Waits for the request first, because the checking state is also false before the check
        // has begun, and the next wait would then pass too early.
        QTRY_COMPARE(statusRequests(), 1);
        QTRY_VERIFY(!m_auth->isCheckingVerification());
        QVERIFY(!m_auth->isEmailVerified());
        QVERIFY(!m_auth->errorMessage());
        // The key is still absent rather than false: a failed check leaves the store alone, so a
        // backend outage cannot overwrite what was known.
        QVERIFY(!m_defaults->contains(kFlag));
    }

    // Builds the client by hand instead of through start(), so that its token error is set before
    // the service is attached to it.
    void failedTokenLeavesNoToken()
    {
        m_client = nullptr;
        auto client
            = std::make_unique<FakeAuthClient>(FakeAuthClient::makeUser(QStringLiteral("u1"), QString()));
        client->tokenError = AuthError(AuthErrorCode::networkError, QStringLiteral("offline"));
        m_client = std::move(client);
        m_auth = std::make_unique<AuthService>(m_client.get(), &m_google, m_api.get(), m_defaults.get());
        // The user counts as signed in although no token could be fetched; the two states are
        // independent.
        QTRY_VERIFY(m_auth->isAuthenticated());
        QTRY_COMPARE(m_client->tokenRequests.size(), 1);
        QCoreApplication::processEvents();
        QVERIFY(!m_api->idToken());
        // A token failure during start-up stays silent, unlike one during a sign-in the user asked
        // for, which clientFailures() expects to produce a message.
        QVERIFY(!m_auth->errorMessage());
        // Without a token there is nothing to authorise the status check with, so it is not
        // attempted.
        QCOMPARE(statusRequests(), 0);
    }

    void signOut()
    {
        startSignedIn();
        // Attached after start-up, so it counts just the change caused by signing out.
        QSignalSpy verified(m_auth.get(), &AuthService::isEmailVerifiedChanged);
        awaitTask(m_auth->signOut());
        QVERIFY(!m_auth->isAuthenticated());
        QVERIFY(!m_auth->currentUser());
        QVERIFY(!m_api->idToken());
        // Google is signed out as well, even though this user did not come in through
        // signInWithGoogle().
        QCOMPARE(m_google.signOutCalls, 1);
        // The listener's report of the sign-out clears the verified state.
        QVERIFY(m_auth->isEmailVerified());
        QTRY_VERIFY(!m_auth->isEmailVerified());
        QVERIFY(!m_defaults->boolValue(kFlag));
        QCOMPARE(verified.count(), 1);
    }

    void signOutFailure()
    {
        // The reverse of signOut(): when the client throws, the user and the token both stay, so
        // the app does not look signed out while the client still holds a session. The message is
        // a fixed text without the client's reason.
        startSignedIn();
        m_client->signOutThrows = true;
        awaitTask(m_auth->signOut());
        QCOMPARE(m_auth->errorMessage(), std::optional<QString>(QStringLiteral("Failed to sign out")));
        QVERIFY(m_auth->isAuthenticated());
        QVERIFY(m_auth->currentUser());
        QVERIFY(m_api->idToken());
    }

    void refreshIdToken()
    {
        startSignedIn();
        const QString token = awaitTask(m_auth->refreshIdToken());
        // Start-up used request 1, so the refresh is request 2. The returned token and the stored
        // one must be the same.
        QCOMPARE(token, QStringLiteral("token-u1-2"));
        QCOMPARE(m_api->idToken(), std::optional<QString>(token));
        // The refresh has to be forced, or the client could hand back the token the backend has
        // just refused.
        QVERIFY(m_client->tokenRequests.last().forceRefresh);

        awaitTask(m_auth->signOut());
        // Taken after the sign-out, so the comparison at the end proves that the refused refresh
        // never reached the client.
        const int requests = m_client->tokenRequests.size();
        const auto failure = failureOf(m_auth->refreshIdToken());
        // Needed before the rethrow, since std::rethrow_exception has undefined behaviour on a
        // null pointer.
        QVERIFY(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const APIError &e) {
            QCOMPARE(e.kind(), APIError::Kind::notAuthenticated);
        }
        QCOMPARE(m_client->tokenRequests.size(), requests);
    }

    void backendRetryUsesTheRefreshedToken()
    {
        startSignedIn();
        // The answers are served in order: the first request gets the 401, the repeated one the
        // 200.
        m_server->script(
            "GET", "/api/user", {ScriptedResponse::json(401, "{}"), ScriptedResponse::json(200, "{}")});
        awaitTask(m_api->getUserInfo());
        const auto sent = m_server->requests("/api/user");
        // Exactly two requests: the refused one and a single retry. The retry carries token-u1-2,
        // so the refresh finished before the request was repeated.
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(sent[1].header("Authorization"), std::string("Bearer token-u1-2"));
    }

    // A token that arrives for a user who is no longer signed in is dropped.
    void lateTokenAfterSignOutIsDropped()
    {
        start();
        // Waits until the first report, that nobody is signed in, has been handled, so it cannot
        // mix with the switch of user below.
        QTRY_VERIFY(m_defaults->contains(kFlag));
        QSignalSpy tokens(m_api.get(), &APIService::idTokenChanged);
        // Requests are still recorded while tokens are held, but they get no answer until
        // releaseTokens(). That opens the window in which the user can change.
        m_client->holdTokens(true);
        m_client->switchUser(FakeAuthClient::makeUser(QStringLiteral("a"), QStringLiteral("a@example.com")));
        // The sign-out must happen while the request is pending; without this wait there might be
        // no late token to drop.
        QTRY_COMPARE(m_client->tokenRequests.size(), 1);
        awaitTask(m_auth->signOut());
        QTRY_VERIFY(!m_auth->isAuthenticated());
        m_client->releaseTokens();
        QCoreApplication::processEvents();
        QVERIFY(!m_api->idToken());
        // A count of zero is stronger than an empty token at the end: it shows that the late token
        // was not stored even for a moment.
        QCOMPARE(tokens.count(), 0);
        QCOMPARE(statusRequests(), 0);
    }

    void lateTokenOfEarlierUserIsDropped()
    {
        start();
        QTRY_VERIFY(m_defaults->contains(kFlag));
        QSignalSpy tokens(m_api.get(), &APIService::idTokenChanged);
        m_client->holdTokens(true);
        m_client->switchUser(FakeAuthClient::makeUser(QStringLiteral("a"), QStringLiteral("a@example.com")));
        QTRY_COMPARE(m_client->tokenRequests.size(), 1);
        m_client->switchUser(FakeAuthClient::makeUser(QStringLiteral("b"), QStringLiteral("b@example.com")));
        // Both requests are now pending at once, a's as number 1 and b's as number 2, hence
        // token-b-2 below.
        QTRY_COMPARE(m_client->tokenRequests.size(), 2);
        m_client->releaseTokens(); // a's token arrives first, then b's
        QTRY_COMPARE(m_api->idToken(), std::optional<QString>(QStringLiteral("token-b-2")));
        // One change for two answers: a's token was dropped instead of being stored and then
        // replaced.
        QCOMPARE(tokens.count(), 1);
        QCOMPARE(m_auth->currentUser()->uid, QStringLiteral("b"));
        // The dropped token must not start a status check either, so there is one request and it
        // carries b's token.
        QTRY_COMPARE(statusRequests(), 1);
        QCOMPARE(m_server->requests("/api/verification-status").front().header("Authorization"),
            std::string("Bearer token-b-2"));
    }

    // E-mail sign-in, sign-up and reset

    void signInNormalisesTheAddressOnly()
    {
        start();
        QSignalSpy loading(m_auth.get(), &AuthService::isLoadingChanged);
        awaitTask(m_auth->signInWithEmail(
            QStringLiteral(" \t Jane@Example.COM \n"), QStringLiteral("  pass word ")));
        // The address is trimmed and lowercased, while the password reaches the client with its
        // spaces. The fake records a call as address, bar, password.
        QCOMPARE(m_client->signInCalls, QStringList({"jane@example.com|  pass word "}));
        QVERIFY(!m_auth->errorMessage());
        // Loading went on once and off once.
        QCOMPARE(loading.count(), 2);
        QVERIFY(!m_auth->isLoading());
        // The token is stored by the time the task ends, but the user arrives with the listener's
        // report, so the next check has to wait.
        QCOMPARE(m_api->idToken(), std::optional<QString>(QStringLiteral("token-uid-jane@example.com-1")));
        QTRY_VERIFY(m_auth->isAuthenticated());
        QCOMPARE(m_auth->currentUser()->email, QStringLiteral("jane@example.com"));
    }

    void validation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // empty: the client is called

        QTest::newRow("sign-in: blank address") << "signIn"
                                                << " \n "
                                                << "secret"
                                                << ""
                                                << "Please enter your email address";
        QTest::newRow("sign-in: no password") << "signIn"
                                              << "a@b.org"
                                              << ""
                                              << ""
                                              << "Please enter your password";
        // Blank is not the same as empty here: a password is refused only when it has no
        // characters, since spaces may be a real part of it.
        QTest::newRow("sign-in: spaces are a password") << "signIn"
                                                        << "a@b.org"
                                                        << "   "
                                                        << ""
                                                        << "";
        // All three fields are unusable, so the message shows which check runs first.
        QTest::newRow("sign-up: name comes first") << "signUp"
                                                   << ""
                                                   << ""
                                                   << " "
                                                   << "Please enter your name";
        QTest::newRow("sign-up: blank address") << "signUp"
                                                << "  "
                                                << "longenough"
                                                << "Ann"
                                                << "Please enter your email address";
        QTest::newRow("sign-up: plus") << "signUp"
                                       << "ann+news@gmail.com"
                                       << "longenough"
                                       << "Ann"
                                       << "Email addresses with '+' are not allowed";
        // The domain is matched without regard to case; the entries of the list are lowercase, as
        // disposableDomainsAreFixed() checks.
        QTest::newRow("sign-up: disposable")
            << "signUp"
            << "ann@Mailinator.com"
            << "longenough"
            << "Ann"
            << "Disposable email addresses are not allowed. Please use a personal email.";
        // What follows the last @ is looked up, here yopmail.com, and not the rest of the text
        // after the first one.
        QTest::newRow("sign-up: last @ decides")
            << "signUp"
            << "x@mailinator.com@yopmail.com"
            << "longenough"
            << "Ann"
            << "Disposable email addresses are not allowed. Please use a personal email.";
        // Entries match a whole domain, so a listed domain does not block its subdomains.
        QTest::newRow("sign-up: subdomain passes") << "signUp"
                                                   << "ann@eu.mailinator.com"
                                                   << "longenough"
                                                   << "Ann"
                                                   << "";
        // Without an @ there is no domain to look up. The service does not judge the address
        // format and leaves that to the client.
        QTest::newRow("sign-up: no @ skips the domain") << "signUp"
                                                        << "annmailinator.com"
                                                        << "longenough"
                                                        << "Ann"
                                                        << "";
        QTest::newRow("sign-up: 7 characters") << "signUp"
                                               << "ann@example.com"
                                               << "1234567"
                                               << "Ann"
                                               << "Password must be at least 8 characters";
        QTest::newRow("sign-up: 8 characters") << "signUp"
                                               << "ann@example.com"
                                               << "12345678"
                                               << "Ann"
                                               << "";
        // Each letter is an e followed by a combining accent: 7 visible characters but 14 code
        // points. Counting QString's length would give 14 and let it through, so the limit has to
        // count characters as the user sees them.
        QTest::newRow("sign-up: 7 accented, 14 code points")
            << "signUp"
            << "ann@example.com" << QString::fromUtf8("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301")
            << "Ann"
            << "Password must be at least 8 characters";
        // Six Cyrillic letters and two emoji make 8 characters and pass. They take 10 UTF-16
        // units, as each emoji is a surrogate pair, and 20 bytes in UTF-8.
        QTest::newRow("sign-up: 8 outside Latin")
            << "signUp"
            << "ann@example.com" << QString::fromUtf8("пароль🔑🔑") << "Ann"
            << "";
        QTest::newRow("reset: blank address") << "reset"
                                              << "\t"
                                              << ""
                                              << ""
                                              << "Please enter your email address";
    }

    // Runs one row through the operation it names. Rows with a message must stop before the
    // client; the others must reach it exactly once.
    void validation()
    {
        QFETCH(QString, operation);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        start();
        if (operation == u"signIn")
            awaitTask(m_auth->signInWithEmail(email, password));
        else if (operation == u"signUp")
            awaitTask(m_auth->signUpWithEmail(email, password, name));
        else
            awaitTask(m_auth->sendPasswordReset(email));
        QVERIFY(!m_auth->isLoading());
        // The three call lists are added up, so a call to the wrong operation would be counted
        // too.
        const int calls
            = int(m_client->signInCalls.size() + m_client->createCalls.size() + m_client->resetCalls.size());
        if (expected.isEmpty()) {
            QCOMPARE(calls, 1);
        } else {
            QCOMPARE(m_auth->errorMessage(), std::optional<QString>(expected));
            QCOMPARE(calls, 0);
        }
    }

    void clientFailures_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        // The client's own text, which is shown only for codes without a text of their own, behind
        // a prefix that names the operation.
        const QString busy = QStringLiteral("Too many unsuccessful attempts. Please try again later.");
        QTest::newRow("sign-in 17009") << "signIn" << 17009 << "Incorrect password. Please try again.";
        QTest::newRow("sign-in 17011")
            << "signIn" << 17011 << "No account found with this email. Please sign up.";
        QTest::newRow("sign-in 17008") << "signIn" << 17008 << "Please enter a valid email address.";
        QTest::newRow("sign-in 17005") << "signIn" << 17005 << "This account has been disabled.";
        QTest::newRow("sign-in other") << "signIn" << 17010 << "Sign in failed: " + busy;
        // The Token rows let the client accept the sign-in or sign-up and fail the token request
        // that follows.
        QTest::newRow("sign-in token") << "signInToken" << 17020 << "Sign in failed: " + busy;
        QTest::newRow("sign-up 17007")
            << "signUp" << 17007 << "An account with this email already exists. Please sign in.";
        QTest::newRow("sign-up 17008") << "signUp" << 17008 << "Please enter a valid email address.";
        QTest::newRow("sign-up 17026")
            << "signUp" << 17026 << "Password is too weak. Please use a stronger password.";
        QTest::newRow("sign-up other") << "signUp" << 17010 << "Sign up failed: " + busy;
        QTest::newRow("sign-up token") << "signUpToken" << 17020 << "Sign up failed: " + busy;
        // The same code reads differently by operation: sign-in adds the advice to sign up, a
        // password reset does not.
        QTest::newRow("reset 17011") << "reset" << 17011 << "No account found with this email.";
        QTest::newRow("reset other") << "reset" << 17010 << "Failed to send reset email: " + busy;
    }

    void clientFailures()
    {
        QFETCH(QString, operation);
        QFETCH(int, code);
        QFETCH(QString, expected);
        start();
        const AuthError error(
            code, QStringLiteral("Too many unsuccessful attempts. Please try again later."));
        // Exact names choose the step that fails, and the two Token names fall through to the last
        // branch. The calls below compare prefixes instead, so signInToken still runs a sign-in.
        if (operation == u"signIn")
            m_client->signInError = error;
        else if (operation == u"signUp")
            m_client->createError = error;
        else if (operation == u"reset")
            m_client->resetError = error;
        else
            m_client->tokenError = error;

        // Uses the seeded account with its exact password, so that the token row gets past the
        // sign-in and fails where it should.
        if (operation.startsWith(u"signIn"))
            awaitTask(
                m_auth->signInWithEmail(QStringLiteral("jane@example.com"), QStringLiteral("  pass word ")));
        else if (operation.startsWith(u"signUp"))
            awaitTask(m_auth->signUpWithEmail(
                QStringLiteral("new@example.com"), QStringLiteral("longenough"), QStringLiteral("New")));
        else
            awaitTask(m_auth->sendPasswordReset(QStringLiteral("jane@example.com")));
        QCOMPARE(m_auth->errorMessage(), std::optional<QString>(expected));
        QVERIFY(!m_auth->isLoading());
        // Holds for the token rows too: a half-finished sign-in leaves no token behind.
        QVERIFY(!m_api->idToken());
        QVERIFY(!m_auth->awaitingMagicLink());
    }

    void signUpSetsTheTrimmedName()
    {
        start();
        awaitTask(m_auth->signUpWithEmail(QStringLiteral("New@Example.com "), QStringLiteral("longenough"),
            QStringLiteral("  Ann Lee \n")));
        QCOMPARE(m_client->createCalls, QStringList({"new@example.com|longenough"}));
        // The name is trimmed at its ends only; the space between its words stays.
        QCOMPARE(m_client->displayNames, QStringList({"Ann Lee"}));
        QVERIFY(m_api->idToken());
        QVERIFY(!m_auth->errorMessage());
    }

    void signUpSurvivesAFailedNameChange()
    {
        start();
        // The account already exists when the name is set, so a failure there is ignored: the
        // sign-up still ends with a token and without a message.
        m_client->updateNameError = AuthError(AuthErrorCode::networkError, QStringLiteral("offline"));
        awaitTask(m_auth->signUpWithEmail(
            QStringLiteral("new@example.com"), QStringLiteral("longenough"), QStringLiteral("Ann")));
        QVERIFY(!m_auth->errorMessage());
        QVERIFY(m_api->idToken());
        QVERIFY(!m_auth->isLoading());
    }

    void passwordResetState()
    {
        start();
        awaitTask(m_auth->sendPasswordReset(QStringLiteral(" Jane@Example.com")));
        QCOMPARE(m_client->resetCalls, QStringList({"jane@example.com"}));
        QVERIFY(m_auth->awaitingMagicLink());
        QCOMPARE(m_auth->magicLinkEmail(), std::optional<QString>(QStringLiteral("jane@example.com")));

        // A later failure leaves the confirmation as it is.
        m_client->resetError = AuthError(AuthErrorCode::userNotFound, QStringLiteral("none"));
        awaitTask(m_auth->sendPasswordReset(QStringLiteral("other@example.com")));
        QVERIFY(m_auth->awaitingMagicLink());
        // The address is still that of the reset that succeeded, not of the later one that failed,
        // though the failure does set the message.
        QCOMPARE(m_auth->magicLinkEmail(), std::optional<QString>(QStringLiteral("jane@example.com")));
        QVERIFY(m_auth->errorMessage());

        // Clears the confirmation, the address and the error message together.
        m_auth->resetMagicLinkState();
        QVERIFY(!m_auth->awaitingMagicLink());
        QVERIFY(!m_auth->magicLinkEmail());
        QVERIFY(!m_auth->errorMessage());
    }

    // Google

    void googleSignIn_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("expected"); // empty: signed in, no message
        QTest::newRow("success") << ""
                                 << "";
        QTest::newRow("no client id") << "noClientId"
                                      << "Missing Firebase client ID";
        QTest::newRow("nowhere to present") << "noWindow"
                                            << "No window available";
        // Cancelling is not an error, so there is no message, but nobody is signed in either. That
        // is why the test decides success by the empty setup and not by the empty message.
        QTest::newRow("cancelled") << "cancel"
                                   << "";
        QTest::newRow("google error") << "googleError"
                                      << "Sign in failed: Google refused";
        QTest::newRow("no id token") << "noIdToken"
                                     << "Failed to get Google credentials";
        // This row and the next show the same text but fail at different steps: the client
        // refusing the Google credential, and the token request after it was accepted.
        QTest::newRow("credential refused") << "credentialError"
                                            << "Sign in failed: The sign-in credential is malformed.";
        QTest::newRow("token refused") << "tokenError"
                                       << "Sign in failed: The sign-in credential is malformed.";
    }

    void googleSignIn()
    {
        QFETCH(QString, setup);
        QFETCH(QString, expected);
        // Comes before the setups, because several of them change the client that start() creates.
        start();
        if (setup == u"noClientId")
            m_client->clientId.reset();
        else if (setup == u"noWindow")
            m_google.presentable = false;
        else if (setup == u"cancel")
            m_google.error = GoogleSignInError(GoogleSignInErrorCode::canceled, QStringLiteral("cancelled"));
        else if (setup == u"googleError")
            m_google.error
                = GoogleSignInError(GoogleSignInErrorCode::unknown, QStringLiteral("Google refused"));
        else if (setup == u"noIdToken")
            m_google.result.idToken.reset();
        else if (setup == u"credentialError")
            m_client->googleError = AuthError(
                AuthErrorCode::invalidCredential, QStringLiteral("The sign-in credential is malformed."));
        else if (setup == u"tokenError")
            m_client->tokenError = AuthError(
                AuthErrorCode::invalidCredential, QStringLiteral("The sign-in credential is malformed."));

        m_auth->signInWithGoogle();
        // The call is not awaited, so the end of loading marks the end of the operation. This
        // works because loading is switched on before the call returns.
        QTRY_VERIFY(!m_auth->isLoading());
        if (expected.isEmpty()) {
            QVERIFY(!m_auth->errorMessage());
        } else {
            QCOMPARE(m_auth->errorMessage(), std::optional<QString>(expected));
        }
        const bool signedIn = setup.isEmpty();
        QCOMPARE(m_api->idToken().has_value(), signedIn);
        if (signedIn) {
            // The client id comes from the sign-in client and must be handed to Google; without it
            // the noClientId row stops with its message.
            QCOMPARE(m_google.configuredClientId, QStringLiteral("test-client.apps.example"));
            QCOMPARE(m_client->googleCalls, QStringList({"google-id-token|google-access-token"}));
            QTRY_VERIFY(m_auth->isAuthenticated());
        }
    }

    // E-mail verification

    void sendVerificationCode_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("result"); // "<none>" for no result, "<throws>"
        QTest::addColumn<QString>("message"); // empty: none
        QTest::addColumn<bool>("verified");
        // The answer holds an address, yet no result is returned, since no code was sent. The user
        // becomes verified instead.
        QTest::newRow("already verified") << 200 << R"({"alreadyVerified":true,"email":"u1@example.com"})"
                                          << "<none>"
                                          << "" << true;
        QTest::newRow("sent") << 200 << R"({"sent":true,"email":"u1@example.com"})"
                              << "u1@example.com"
                              << "" << false;
        QTest::newRow("sent, no address") << 200 << R"({"sent":true})"
                                          << "<none>"
                                          << "" << false;
        // The backend's own text is shown for a 429, because it tells the user how long to wait;
        // other failures get a fixed text.
        QTest::newRow("too soon") << 429 << R"({"error":"Wait 42 seconds"})"
                                  << "<throws>"
                                  << "Wait 42 seconds" << false;
        QTest::newRow("server error") << 500 << "<html/>"
                                      << "<throws>"
                                      << "Failed to send verification code. Please try again." << false;
    }

    void sendVerificationCode()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, result);
        QFETCH(QString, message);
        QFETCH(bool, verified);
        // Makes the start-up check fail, and so change nothing. A verified state seen below can
        // then come only from the call under test, and a late answer cannot undo it.
        m_server->script("GET", "/api/verification-status", {ScriptedResponse::json(500, "{}")});
        start(FakeAuthClient::makeUser(QStringLiteral("u1"), QStringLiteral("u1@example.com")));
        // The call needs a token, so it must not start before start-up has stored one.
        QTRY_VERIFY(m_api->idToken());
        m_server->script("POST", "/api/send-verification-code",
            {ScriptedResponse::text(status, body.toStdString(), "application/json")});
        std::optional<QString> answer;
        std::exception_ptr failure;
        // Failures are both thrown and shown as a message, so the exception is kept aside while
        // the state common to all outcomes is checked first.
        try {
            answer = awaitTask(m_auth->sendVerificationCode());
        } catch (...) {
            failure = std::current_exception();
        }
        QVERIFY(!m_auth->isLoading());
        QCOMPARE(m_auth->isEmailVerified(), verified);
        // A key that was never written reads as false, so this also fits the rows that store
        // nothing.
        QCOMPARE(m_defaults->boolValue(kFlag), verified);
        QCOMPARE(m_auth->errorMessage(), message.isEmpty() ? std::nullopt : std::optional<QString>(message));
        if (result == u"<throws>") {
            QVERIFY(failure);
            try {
                std::rethrow_exception(failure);
            } catch (const APIError &e) {
                QCOMPARE(e.kind(), status == 429 ? APIError::Kind::rateLimited : APIError::Kind::serverError);
                // The exception's description is compared just for the rate limit, where it equals
                // the text shown to the user.
                if (status == 429)
                    QCOMPARE(e.errorDescription(), message);
            }
        } else {
            QVERIFY(!failure);
            QCOMPARE(answer, result == u"<none>" ? std::nullopt : std::optional<QString>(result));
        }
    }

    void verifyCode_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("verified") << 200 << R"({"verified":true})" << true << "";
        QTest::newRow("not verified") << 200 << R"({"verified":false})" << false << "";
        // A 200 answer without the field counts as not verified: success has to be stated by the
        // backend.
        QTest::newRow("nothing said") << 200 << "{}" << false << "";
        QTest::newRow("wrong code") << 400 << R"({"error":"That code is wrong","remainingAttempts":2})"
                                    << false << "That code is wrong";
        QTest::newRow("undecodable") << 400 << "<html/>" << false
                                     << "Failed to verify code. Please try again.";
    }

    void verifyCode()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, result);
        QFETCH(QString, message);
        m_server->script("GET", "/api/verification-status", {ScriptedResponse::json(500, "{}")});
        start(FakeAuthClient::makeUser(QStringLiteral("u1"), QStringLiteral("u1@example.com")));
        QTRY_VERIFY(m_api->idToken());
        m_server->script("POST", "/api/verify-code",
            {ScriptedResponse::text(status, body.toStdString(), "application/json")});
        // Unlike sendVerificationCode(), a refused code does not throw; the caller gets false and
        // the reason is in the message.
        QCOMPARE(awaitTask(m_auth->verifyCode(QStringLiteral(" 0042 "))), result);
        // The code goes out exactly as typed and as a JSON string. As a number, 0042 would lose
        // its leading zeros.
        QCOMPARE(m_server->requests("/api/verify-code").front().body, std::string(R"({"code":" 0042 "})"));
        QCOMPARE(m_auth->isEmailVerified(), result);
        QCOMPARE(m_defaults->contains(kFlag) && m_defaults->boolValue(kFlag), result);
        QCOMPARE(m_auth->errorMessage(), message.isEmpty() ? std::nullopt : std::optional<QString>(message));
        QVERIFY(!m_auth->isLoading());
    }

    void verificationWithoutTokenUsesTheGenericText()
    {
        start();
        // Nobody is signed in, so there is no token for the request. The result is an ordinary
        // false with the generic text, not an exception.
        QCOMPARE(awaitTask(m_auth->verifyCode(QStringLiteral("1"))), false);
        QCOMPARE(m_auth->errorMessage(),
            std::optional<QString>(QStringLiteral("Failed to verify code. Please try again.")));
    }

    void disposableDomainsAreFixed()
    {
        const QSet<QString> &domains = disposableEmailDomains();
        // A fixed count makes an accidental change to the list fail here; a deliberate one has to
        // update this number.
        QCOMPARE(domains.size(), 131);
        // The address is lowercased before the lookup, so an entry with a capital or a stray space
        // could never match.
        for (const QString &d : domains)
            QCOMPARE(d, d.toLower().trimmed());
    }
};

// Runs on a QCoreApplication, which gives the tests their event loop without needing a display.
// The moc include after it is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(AuthServiceTest)
#include "AuthServiceTest.moc"
