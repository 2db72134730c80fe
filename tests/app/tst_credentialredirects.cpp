// Every client whose requests carry a credential (an ID token, a refresh
// token, a provider key, a password, an authorisation code) against a
// loopback server that answers 307 to a second loopback server: the second
// one must receive nothing, and the client fails by the 3xx status.

#include "AwaitTask.h"
#include "FakeAuthClient.h"
#include "FakeOAuthServer.h"
#include "ManualClock.h"
#include "TestBackendServer.h"
#include "agent/AgentAPIClient.h"
#include "model/APIService.h"
#include "platform/DescribedError.h"
#include "platform/FirebaseAuthClient.h"
#include "platform/FirestoreDocumentListener.h"
#include "platform/OAuthGoogleSignIn.h"
#include "teams/TeamService.h"

#include <QJsonObject>
#include <QTest>

#include <functional>

using namespace tovella;
using namespace tovella::test;

namespace {

// The servers of one row: origin answers with the redirect, elsewhere is
// where it points.
struct Peers
{
    // Both servers belong to the row's own Peers, so each row starts with empty request lists and
    // nothing sent by an earlier row can count for or against it.
    TestBackendServer origin;
    TestBackendServer elsewhere;

    // origin answers method path with a 307 to the same path on elsewhere,
    // which would answer okBody.
    void redirect(const std::string &method, const std::string &path, const std::string &okBody = "{}")
    {
        // A 307 asks for the same method and body to be repeated at the new address, so a client
        // that obeyed would resend a secret in its body as well as one in its headers. The empty
        // body leaves the status number as the only detail a client can report.
        ScriptedResponse moved = ScriptedResponse::json(307, "");
        moved.headers = {{"Location", elsewhere.url(QString::fromStdString(path)).toStdString()}};
        origin.script(method, path, {moved});
        // The second server answers the same path with 200, so a client that followed the redirect
        // would meet a success status and not the 307 its row expects.
        elsewhere.script(method, path, {ScriptedResponse::json(200, okBody)});
    }
};

// A call that succeeds leaves no exception. The fixed text then fails the comparison in the test,
// and describeError is not given a null pointer.
QString failureText(const std::exception_ptr &failure)
{
    return failure ? describeError(failure) : QStringLiteral("(no failure)");
}

// One client and one call. run builds the client itself, so the client's whole life lies within
// the call and only the failure's text comes out.
struct Row
{
    const char *name;
    // Runs the client against peers and returns the text of its failure.
    std::function<QString(Peers &)> run;
    // Compared as a whole with what run returns, so a change to a client's wording needs a change
    // here too.
    QString expected;
};

// The answer waiting on the second server in the password row: a full session with both tokens,
// there for a client that follows the redirect.
const std::string kSession = R"({"localId":"uid-1","email":"a@example.com","idToken":"id-1",
  "refreshToken":"refresh-1","expiresIn":"3600"})";

// Points the Firebase client at origin as its emulator, which is why the scripted paths begin with
// the real service's host name. secrets and clock go in as plain pointers, so callers declare them
// before the client and they outlive it.
std::unique_ptr<FirebaseAuthClient> authClient(Peers &peers, MemorySecretStore *secrets, ManualClock *clock)
{
    FirebaseAuthClient::Config config;
    config.apiKey = QStringLiteral("key-123");
    config.projectId = QStringLiteral("demo-redirects");
    config.emulatorHost = QStringLiteral("127.0.0.1:%1").arg(peers.origin.port());
    return std::make_unique<FirebaseAuthClient>(config, secrets, clock);
}

// Builds the table afresh on each call. The data function and the test body both call it and match
// rows by index, so the order must not depend on anything that changes in between.
std::vector<Row> rows()
{
    return {
        {"backend account call",
            [](Peers &peers) {
                peers.redirect("POST", "/api/user/init", R"({"success":true})");
                APIService api(peers.origin.url(QStringLiteral("/api")));
                api.setIdToken(QStringLiteral("id-token"));
                return failureText(failureOf(api.initUser()));
            },
            QStringLiteral("Server error: 307")},
        {"streamed rewrite",
            [](Peers &peers) {
                peers.redirect("POST", "/api/rewrite", sseData(R"({"content":"elsewhere"})"));
                APIService api(peers.origin.url(QStringLiteral("/api")));
                api.setIdToken(QStringLiteral("id-token"));
                RewriteStream stream = api.streamRewrite(
                    QStringLiteral("text"), QStringLiteral("rewrite"), QStringLiteral("model"));
                // streamRewrite only hands back a stream; the failure is taken from collect(),
                // which reads it to the end.
                return failureText(failureOf(stream.collect()));
            },
            QStringLiteral("Server error: 307")},
        {"agent step",
            [](Peers &peers) {
                peers.redirect("POST", "/api/agent", R"({"text":"elsewhere"})");
                APIService api(peers.origin.url(QStringLiteral("/api")));
                api.setIdToken(QStringLiteral("id-token"));
                AgentAPIClient agent(&api, nullptr);
                return failureText(failureOf(agent.send(QJsonObject {})));
            },
            QStringLiteral("Server error: 307")},
        {"team provider key",
            [](Peers &peers) {
                // Team calls go beside "/api", not below it: from a base ending in /api the
                // request lands on /team/byok/keys.
                peers.redirect("PUT", "/team/byok/keys", R"({"valid":true})");
                APIService api(peers.origin.url(QStringLiteral("/api")));
                api.setIdToken(QStringLiteral("id-token"));
                TeamService team(TeamService::teamBaseURL(api.baseURL()), &api);
                // Two secrets are at stake here, the ID token set above and the provider key
                // passed as an argument.
                return failureText(failureOf(
                    team.setBYOKKey(QStringLiteral("anthropic"), QStringLiteral("sk-secret-provider-key"))));
            },
            QStringLiteral("Server error: 307")},
        {"password sign-in",
            [](Peers &peers) {
                peers.redirect(
                    "POST", "/identitytoolkit.googleapis.com/v1/accounts:signInWithPassword", kSession);
                MemorySecretStore secrets;
                ManualClock clock;
                auto client = authClient(peers, &secrets, &clock);
                return failureText(
                    failureOf(client->signIn(QStringLiteral("a@example.com"), QStringLiteral("password"))));
            },
            QStringLiteral("The sign-in service's answer could not be understood (HTTP status 307).")},
        {"token refresh",
            [](Peers &peers) {
                peers.redirect("POST", "/securetoken.googleapis.com/v1/token",
                    R"({"id_token":"id-2","refresh_token":"refresh-2","expires_in":"3600"})");
                MemorySecretStore secrets;
                ManualClock clock;
                auto client = authClient(peers, &secrets, &clock);
                // Only the uid and the refresh token are filled in. The row needs a user whose
                // refresh token would be sent, not one who has really signed in.
                auto user = std::make_shared<AuthUser>();
                user->uid = QStringLiteral("uid-1");
                user->refreshToken = QStringLiteral("refresh-1");
                return failureText(failureOf(client->idToken(user, true)));
            },
            QStringLiteral("The sign-in service's answer could not be understood (HTTP status 307).")},
        {"Google code exchange",
            [](Peers &peers) {
                peers.redirect("POST", "/token", R"({"access_token":"a","id_token":"i"})");
                FakeOAuthServer google;
                FakeBrowser browser;
                ManualClock clock;
                OAuthGoogleSignIn signIn(QStringLiteral("client-secret"), &clock);
                // Only the token address points at origin. The authorization step still runs
                // against the fake Google server, so the flow gets as far as the code exchange
                // before it meets the redirect.
                signIn.setEndpoints(
                    {google.authorizationUrl(), QUrl(peers.origin.url(QStringLiteral("/token")))});
                signIn.setUrlOpener([&browser](const QUrl &url) { return browser.open(url); });
                signIn.configure(QStringLiteral("client-42.apps.example"));
                return failureText(failureOf(signIn.signIn()));
            },
            QStringLiteral("Google did not accept the sign-in: HTTP status 307")},
        {"user document",
            [](Peers &peers) {
                peers.redirect(
                    "GET", "/v1/projects/demo/databases/(default)/documents/users/u1", R"({"fields":{}})");
                // Declared outside the inner scope because the listener's callback appends to it,
                // so it has to outlive both the listener and the registration.
                QList<DocumentEvent> events;
                {
                    FirestoreDocumentListener listener(peers.origin.url(), QStringLiteral("demo"),
                        [] { return QStringLiteral("id-token"); });
                    auto registration = listener.listen(QStringLiteral("users"), QStringLiteral("u1"),
                        [&events](const DocumentEvent &event) { events.append(event); });
                    // The listener reports through a callback and not a task, so failureOf does
                    // not fit. The wait keeps the event loop running for up to ten seconds.
                    if (!QTest::qWaitFor([&events] { return !events.isEmpty(); }, 10'000))
                        return QStringLiteral("(no event)");
                    registration->remove();
                }
                // The poll ends from the event loop once its pause is cut short;
                // let it, so that no poll outlives the test.
                QCoreApplication::sendPostedEvents();
                return events.front().kind == DocumentEvent::Kind::error ? events.front().error
                                                                         : QStringLiteral("(not an error)");
            },
            QStringLiteral("The database answered HTTP 307")},
    };
}

} // namespace

class TestCredentialRedirects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noCredentialFollowsARedirect_data()
    {
        // The column holds a plain index; the body picks the Row, with its function, from a new
        // table.
        QTest::addColumn<int>("index");
        const auto all = rows();
        for (size_t i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].name) << int(i);
    }

    void noCredentialFollowsARedirect()
    {
        QFETCH(int, index);
        const Row row = rows()[size_t(index)];
        Peers peers;
        const QString text = row.run(peers);
        // Checked before the failure text: a request here settles the matter, whatever the client
        // reported.
        QVERIFY2(peers.elsewhere.requests().empty(), "the redirect was followed");
        // Without this, a client that failed before sending anything would pass the check above.
        QVERIFY(!peers.origin.requests().empty());
        QCOMPARE(text, row.expected);
    }
};

QTEST_GUILESS_MAIN(TestCredentialRedirects)
#include "tst_credentialredirects.moc"
