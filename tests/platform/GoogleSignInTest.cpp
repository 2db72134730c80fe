// The Google account sign-in (OAuth 2.0 for installed applications) against a
// loopback stand-in for Google's authorisation server, with a browser
// stand-in that follows the redirects to the application's loopback address.
#include "platform/OAuthGoogleSignIn.h"

#include "FakeOAuthServer.h"
#include "ManualClock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include <qcoro/qcorotask.h>

using namespace tovella;
using namespace tovella::test;

namespace {

// Runs a sign-in to its end: the result, or the error's code and text.
struct Outcome
{
    // Empty after a failed sign-in, so tests tell success from failure by this field; a code of 0
    // is only the starting value.
    std::optional<GoogleSignInResult> result;
    int code = 0;
    QString text;
};

// Starts the sign-in and returns to the caller at the first suspension; the event loop drives the
// rest, though nobody holds the returned task. What the three pointers refer to must therefore
// outlive the sign-in. The flag is raised after a result and after a GoogleSignInError alike; any
// other exception would leave it down, and the waiting test would fail by its time-out.
QCoro::Task<> runInto(OAuthGoogleSignIn *google, Outcome *outcome, bool *done)
{
    try {
        outcome->result = co_await google->signIn();
    } catch (const GoogleSignInError &e) {
        outcome->code = e.code();
        outcome->text = e.description();
    }
    *done = true;
}

} // namespace

// Tests run a real OAuthGoogleSignIn with the server's addresses, the browser and the clock
// replaced. Requests still travel over loopback, so tests wait for them in the event loop, while
// the browser time-out moves only when a test advances m_clock.
class GoogleSignInTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeOAuthServer> m_oauth;
    std::unique_ptr<FakeBrowser> m_browser;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<OAuthGoogleSignIn> m_google;

    Outcome signInToTheEnd()
    {
        Outcome outcome;
        bool done = false;
        runInto(m_google.get(), &outcome, &done);
        // QTRY_VERIFY leaves the enclosing function with a bare return on failure, which does not
        // fit a function that returns an Outcome; the lambda takes that return. The 10 seconds are
        // real time, not m_clock's.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 10'000); }();
        return outcome;
    }

private Q_SLOTS:
    void init()
    {
        m_oauth = std::make_unique<FakeOAuthServer>();
        m_browser = std::make_unique<FakeBrowser>();
        m_clock = std::make_unique<ManualClock>();
        m_google = std::make_unique<OAuthGoogleSignIn>(QStringLiteral("installed-app-secret"), m_clock.get());
        m_google->setEndpoints({m_oauth->authorizationUrl(), m_oauth->tokenUrl()});
        // The opener looks m_browser up at each call, and its bool tells the sign-in whether a
        // browser opened; failures() swaps in one that returns false.
        m_google->setUrlOpener([this](const QUrl &url) { return m_browser->open(url); });
        m_google->configure(QStringLiteral("client-42.apps.example"));
    }
    void cleanup()
    {
        // The sign-in goes first, because its opener uses m_browser and it was given a plain
        // pointer to m_clock. The clock stays until the next init() replaces it, when no sign-in
        // refers to it any more.
        m_google.reset();
        m_browser.reset();
        m_oauth.reset();
    }

    void approvedSignIn()
    {
        const Outcome outcome = signInToTheEnd();
        QVERIFY2(outcome.result, qPrintable(outcome.text));
        QVERIFY(outcome.result->idToken);
        QVERIFY(outcome.result->accessToken.startsWith(QStringLiteral("google-access-")));

        const auto authorize = m_oauth->authorizeRequests();
        QCOMPARE(authorize.size(), size_t(1));
        FakeOAuthServer::Params a = authorize[0];
        QCOMPARE(a["client_id"], std::string("client-42.apps.example"));
        QCOMPARE(a["response_type"], std::string("code"));
        QCOMPARE(a["code_challenge_method"], std::string("S256"));
        QCOMPARE(a["scope"], std::string("openid email profile"));
        QVERIFY(a["state"].size() >= 32);
        QVERIFY(QUrl(QString::fromStdString(a["redirect_uri"])).host() == u"127.0.0.1");

        // The token endpoint checked the PKCE verifier against the challenge.
        const auto token = m_oauth->tokenRequests();
        QCOMPARE(token.size(), size_t(1));
        FakeOAuthServer::Params t = token[0];
        QCOMPARE(t["client_secret"], std::string("installed-app-secret"));
        QCOMPARE(t["redirect_uri"], a["redirect_uri"]);
        // 43 characters is the shortest verifier PKCE allows: 32 bytes in base64url without
        // padding, 256 bits at 6 per character, rounded up.
        QVERIFY(t["code_verifier"].size() >= 43);

        // The browser was told it may close.
        QTRY_VERIFY(m_browser->pagesLoaded > 0);
        QCOMPARE(m_browser->lastStatus, 200);
        QVERIFY(m_browser->lastPage.contains("You are signed in"));
        // The browser time-out has to be stopped on success too, or it would still be pending for
        // a finished sign-in.
        QCOMPARE(m_clock->activeTimerCount(), 0);
    }

    void eachSignInHasItsOwnStateAndVerifier()
    {
        QVERIFY(signInToTheEnd().result);
        QVERIFY(signInToTheEnd().result);
        const auto authorize = m_oauth->authorizeRequests();
        QVERIFY(authorize[0].at("state") != authorize[1].at("state"));
        QVERIFY(authorize[0].at("code_challenge") != authorize[1].at("code_challenge"));
        QVERIFY(authorize[0].at("redirect_uri") != authorize[1].at("redirect_uri"));
    }

    void refusalIsACancel()
    {
        m_oauth->setMode(FakeOAuthServer::Mode::Deny);
        const Outcome outcome = signInToTheEnd();
        QVERIFY(!outcome.result);
        QCOMPARE(outcome.code, int(GoogleSignInErrorCode::canceled));
        // A refusal brings no code, so there is nothing to exchange.
        QVERIFY(m_oauth->tokenRequests().empty());
    }

    // An answer without this sign-in's state is refused and the sign-in keeps
    // waiting; a page left open ends as a cancel after the time-out.
    void forgedStateIsIgnoredUntilTheTimeOut()
    {
        m_oauth->setMode(FakeOAuthServer::Mode::ForgedState);
        Outcome outcome;
        bool done = false;
        runInto(m_google.get(), &outcome, &done);
        QTRY_VERIFY(m_browser->pagesLoaded == 1);
        QCOMPARE(m_browser->lastStatus, 400);

        // Stray requests to the loopback address do not end it either.
        const QUrl redirect(QString::fromStdString(m_oauth->authorizeRequests()[0].at("redirect_uri")));
        // Resolving an absolute path keeps scheme, host and port but drops the redirect's own path
        // and query, so the request reaches the sign-in's listener without an answer in it.
        m_browser->open(redirect.resolved(QUrl(QStringLiteral("/favicon.ico"))));
        QTRY_VERIFY(m_browser->pagesLoaded == 2);
        QCOMPARE(m_browser->lastStatus, 404);
        QVERIFY(!done);

        // One millisecond short of the limit nothing may end; processEvents() gives a time-out
        // that fired too early the chance to show. The advance(1) below then reaches the limit
        // exactly.
        m_clock->advance(OAuthGoogleSignIn::kBrowserTimeoutMs - 1);
        QCoreApplication::processEvents();
        QVERIFY(!done);
        m_clock->advance(1);
        QTRY_VERIFY(done);
        QCOMPARE(outcome.code, int(GoogleSignInErrorCode::canceled));
        QVERIFY(m_oauth->tokenRequests().empty());

        // The loopback address is closed afterwards.
        m_browser->open(redirect);
        QTRY_VERIFY(m_browser->pagesLoaded == 3);
        // With nobody listening there is no HTTP status, which shows as 0; the failed load still
        // counts in pagesLoaded.
        QCOMPARE(m_browser->lastStatus, 0);
    }

    void cancelEndsAnOpenSignIn()
    {
        m_oauth->setMode(FakeOAuthServer::Mode::NeverAnswer);
        Outcome outcome;
        bool done = false;
        runInto(m_google.get(), &outcome, &done);
        // Waits for the page, so that cancel() meets a sign-in that is already waiting for its
        // answer, not one still starting.
        QTRY_VERIFY(m_browser->pagesLoaded == 1);
        QVERIFY(!done);
        m_google->cancel();
        QTRY_VERIFY(done);
        QCOMPARE(outcome.code, int(GoogleSignInErrorCode::canceled));
    }

    void newSignInCancelsTheOlderOne()
    {
        m_oauth->setMode(FakeOAuthServer::Mode::NeverAnswer);
        Outcome first;
        bool firstDone = false;
        runInto(m_google.get(), &first, &firstDone);
        QTRY_VERIFY(m_browser->pagesLoaded == 1);
        // Switched only after the first page has loaded, so the first sign-in is not approved and
        // has to end through the start of the second.
        m_oauth->setMode(FakeOAuthServer::Mode::Approve);
        const Outcome second = signInToTheEnd();
        QVERIFY(firstDone);
        QCOMPARE(first.code, int(GoogleSignInErrorCode::canceled));
        QVERIFY(second.result);
    }

    // The setup column picks the branch in failures(); text is the exact message expected. In the
    // first row "code expired" is the server's error_description, appended to fixed wording.
    void failures_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("text");
        QTest::newRow("code refused") << "refuse"
                                      << "Google did not accept the sign-in: code expired";
        QTest::newRow("answer not JSON") << "garbage"
                                         << "Google's answer could not be understood.";
        QTest::newRow("no browser") << "noBrowser"
                                    << "The web browser could not be opened.";
        QTest::newRow("no client") << "noClient"
                                   << "No Google client is configured.";
        QTest::newRow("plain HTTP elsewhere") << "insecure"
                                              << "The Google sign-in addresses must use HTTPS.";
    }

    void failures()
    {
        QFETCH(QString, setup);
        QFETCH(QString, text);
        if (setup == u"refuse")
            m_oauth->overrideTokenAnswer(
                400, R"({"error":"invalid_grant","error_description":"code expired"})");
        else if (setup == u"garbage")
            m_oauth->overrideTokenAnswer(200, "<html>hello</html>");
        else if (setup == u"noBrowser")
            m_google->setUrlOpener([](const QUrl &) { return false; });
        else if (setup == u"noClient")
            m_google->configure(QString());
        else if (setup == u"insecure")
            m_google->setEndpoints(
                {QUrl(QStringLiteral("http://accounts.example.com/auth")), m_oauth->tokenUrl()});
        // init() has already made a working sign-in, and each row has broken one part of it before
        // this call.
        const Outcome outcome = signInToTheEnd();
        QVERIFY(!outcome.result);
        QCOMPARE(outcome.code, int(GoogleSignInErrorCode::unknown));
        QCOMPARE(outcome.text, text);
        QCOMPARE(m_clock->activeTimerCount(), 0);
    }

    void presentsOnlyWithABrowser()
    {
        QVERIFY(m_google->canPresent());
        // Goes without the configure() and setUrlOpener() calls that init() makes for m_google.
        OAuthGoogleSignIn bare(QString(), m_clock.get());
        QVERIFY(!bare.canPresent());
    }
};

QTEST_GUILESS_MAIN(GoogleSignInTest)
#include "GoogleSignInTest.moc"
