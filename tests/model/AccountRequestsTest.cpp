// The backend's account, verification and catalogue calls against a loopback
// server: their status rules, texts, headers, bodies and the one refresh after 401.
#include "model/APIService.h"

#include "TestBackendServer.h"

#include "AwaitTask.h"
#include "FakeTokenRefresher.h"
#include <QJsonDocument>
#include <QTimeZone>
#include <QtTest>

#include <qcoro/qcorotask.h>

using namespace tovella;
using namespace tovella::test;

namespace {

// Runs the APIService calls against a scripted server on this machine and compares how each one
// ends. callByName starts a call from its name and drops the result, so tables of names can drive
// all six; failureOf then collects what was thrown and describe turns it into one comparable
// string. init() builds a new server, client and token refresher before each test or data row, and
// the tests script the answers before making a call. Results themselves are read in decodedRecords
// and initRetryReadsTheTimeZoneAgain, which call the service directly.
QCoro::Task<> callByName(APIService *api, QString name)
{
    if (name == u"sendVerificationCode")
        co_await api->sendVerificationCode();
    else if (name == u"verifyCode")
        co_await api->verifyCode(QStringLiteral("123456"));
    else if (name == u"checkVerificationStatus")
        co_await api->checkVerificationStatus();
    else if (name == u"initUser")
        co_await api->initUser();
    else if (name == u"getUserInfo")
        co_await api->getUserInfo();
    else if (name == u"getModels")
        co_await api->getModels();
    else
        qFatal("unknown call");
}

// The path is without the /api prefix, which the tests add where they script or compare it. The
// name has to match a branch of callByName, or the test process aborts in qFatal.
struct CallSpec
{
    const char *name;
    const char *method;
    const char *path;
};
// The order matters: requestsCarryTheFrame takes requests[0], [1] and [3] to be
// sendVerificationCode, verifyCode and initUser.
const CallSpec kCalls[] = {
    {"sendVerificationCode", "POST", "/send-verification-code"},
    {"verifyCode", "POST", "/verify-code"},
    {"checkVerificationStatus", "GET", "/verification-status"},
    {"initUser", "POST", "/user/init"},
    {"getUserInfo", "GET", "/user"},
    {"getModels", "GET", "/models"},
};

// "Kind: text" for an APIError, "transport", "decode", "other" or "none".
QString describe(const std::exception_ptr &failure)
{
    // Rethrowing a null exception_ptr is undefined, so success is sorted out first.
    if (!failure)
        return QStringLiteral("none");
    try {
        std::rethrow_exception(failure);
    } catch (const APIError &e) {
        // Indexed by the numeric value of the kind, so the names must keep the order of the
        // APIError enumerators and grow with them.
        static const char *kinds[] = {"networkError", "serverError", "rateLimited", "validationError",
            "notAuthenticated", "decodingError"};
        return QString::fromLatin1(kinds[int(e.kind())]) + QStringLiteral(": ") + e.errorDescription();
    } catch (const TransportError &) {
        return QStringLiteral("transport");
    } catch (const JsonDecodeError &) {
        return QStringLiteral("decode");
    } catch (...) {
        return QStringLiteral("other");
    }
}

} // namespace

class AccountRequestsTest : public QObject
{
    Q_OBJECT

private:
    // The service and the refresher are each given a plain pointer to the other; the fixture owns
    // both.
    std::unique_ptr<TestBackendServer> m_server;
    std::unique_ptr<APIService> m_api;
    std::unique_ptr<FakeTokenRefresher> m_refresher;

    // Also called by tests that need another base address, replacing the client init() made. The
    // service comes first because the refresher is built with its address; only then can the
    // service be told about the refresher.
    void makeClient(const QString &base)
    {
        m_api = std::make_unique<APIService>(base);
        m_refresher = std::make_unique<FakeTokenRefresher>(m_api.get());
        m_api->setTokenRefresher(m_refresher.get());
        m_api->setIdToken(QStringLiteral("old-token"));
    }

private Q_SLOTS:
    // Runs before each data row too, so recorded requests and the refresher's count start afresh.
    void init()
    {
        m_server = std::make_unique<TestBackendServer>();
        makeClient(m_server->url(QStringLiteral("/api")));
    }
    void cleanup()
    {
        // The client goes before the server it talks to. The refresher stays until the next
        // makeClient, so it outlives the service that points to it.
        m_api.reset();
        m_server.reset();
    }

    void withoutTokenNothingIsSent()
    {
        // No token at all fails before anything is sent, and is not handled like a 401: the
        // refresher is not asked.
        m_api->setIdToken(std::nullopt);
        for (const CallSpec &call : kCalls) {
            const auto failure = failureOf(callByName(m_api.get(), QLatin1String(call.name)));
            QCOMPARE(describe(failure), QStringLiteral("notAuthenticated: Please sign in to continue"));
        }
        QVERIFY(m_server->requests().empty());
        QCOMPARE(m_refresher->calls, 0);
    }

    void requestsCarryTheFrame()
    {
        m_api->setIdToken(QString()); // an empty token is still a token
        m_api->setTimeZoneSource([] { return QStringLiteral("Europe/Zurich"); });
        // 418 makes each call fail after a single request. A 401 would set off a refresh and a
        // second request in some calls, and the one-to-one match with kCalls below would be lost.
        for (const CallSpec &call : kCalls)
            m_server->script(
                call.method, std::string("/api") + call.path, {ScriptedResponse::json(418, "{}")});
        // The failures are expected and dropped; one call finishes before the next starts, so
        // requests[i] belongs to kCalls[i].
        for (const CallSpec &call : kCalls)
            failureOf(callByName(m_api.get(), QLatin1String(call.name)));

        const auto requests = m_server->requests();
        QCOMPARE(requests.size(), std::size(kCalls));
        for (size_t i = 0; i < requests.size(); ++i) {
            const RecordedRequest &r = requests[i];
            QCOMPARE(r.method, std::string(kCalls[i].method));
            QCOMPARE(r.path, std::string("/api") + kCalls[i].path);
            // The loopback server trims trailing blanks; the request itself is checked below.
            QCOMPARE(r.header("Authorization"), std::string("Bearer"));
            QCOMPARE(r.hasHeader("Content-Type"), r.method == "POST");
            if (r.method == "POST")
                QCOMPARE(r.header("Content-Type"), std::string("application/json"));
        }
        QCOMPARE(
            m_api->makeRequest(QStringLiteral("/user"), QString(), false, 1000).rawHeader("Authorization"),
            QByteArrayLiteral("Bearer "));
        QCOMPARE(requests[0].body, std::string());
        // Compared as parsed JSON, so spacing and member order do not matter.
        QCOMPARE(requests[1].jsonBody(), QJsonObject({{QStringLiteral("code"), QStringLiteral("123456")}}));
        QCOMPARE(requests[3].jsonBody(),
            QJsonObject({{QStringLiteral("timezone"), QStringLiteral("Europe/Zurich")}}));
    }

    // expected is the text describe gives, "none" for a call that returns normally. The rows show
    // the differences between calls: where the server's own error text is used, where a fixed text
    // replaces it, and where an unreadable body counts as a decoding failure.
    void answersFollowEachCallsRules_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");

        const QString html = QStringLiteral("<html><body>Bad gateway</body></html>");
        QTest::newRow("code: 429 with text")
            << "sendVerificationCode" << 429 << R"({"error":"Wait 30 seconds"})"
            << "rateLimited: Wait 30 seconds";
        QTest::newRow("code: 429 empty") << "sendVerificationCode" << 429 << ""
                                         << "rateLimited: Please wait before requesting a new code";
        QTest::newRow("code: 429 html") << "sendVerificationCode" << 429 << html
                                        << "rateLimited: Please wait before requesting a new code";
        QTest::newRow("code: 500 html")
            << "sendVerificationCode" << 500 << html << "serverError: Failed to send verification code";
        QTest::newRow("code: 401 with text")
            << "sendVerificationCode" << 401 << R"({"error":"Token expired"})"
            << "serverError: Token expired";
        // Being in the 2xx range is not enough here: 204 is a failure.
        QTest::newRow("code: 204") << "sendVerificationCode" << 204 << ""
                                   << "serverError: Failed to send verification code";
        QTest::newRow("code: 200 not JSON") << "sendVerificationCode" << 200 << html << "decode";
        QTest::newRow("code: 200") << "sendVerificationCode" << 200 << R"({"alreadyVerified":true})"
                                   << "none";

        QTest::newRow("verify: 400 with text")
            << "verifyCode" << 400 << R"({"error":"Wrong code","remainingAttempts":2})"
            << "validationError: Wrong code";
        QTest::newRow("verify: 400 empty object") << "verifyCode" << 400 << "{}"
                                                  << "validationError: Invalid code";
        // verifyCode parses the body of a 400 as well, so HTML ends in "decode", while
        // sendVerificationCode falls back to its fixed text.
        QTest::newRow("verify: 400 html") << "verifyCode" << 400 << html << "decode";
        QTest::newRow("verify: 401") << "verifyCode" << 401 << "{}"
                                     << "validationError: Invalid code";
        // A refused code with status 200 is an answer, not an error; nothing is thrown.
        QTest::newRow("verify: 200 not verified") << "verifyCode" << 200 << R"({"verified":false})"
                                                  << "none";

        QTest::newRow("status: 200 without field") << "checkVerificationStatus" << 200 << "{}"
                                                   << "decode";
        // The body alone would decode, but the status is judged first.
        QTest::newRow("status: 404") << "checkVerificationStatus" << 404 << R"({"emailVerified":true})"
                                     << "serverError: Failed to check verification status";
        QTest::newRow("status: 401") << "checkVerificationStatus" << 401 << "{}"
                                     << "serverError: Failed to check verification status";

        QTest::newRow("init: 500 with text") << "initUser" << 500 << R"({"error":"Database down"})"
                                             << "serverError: Database down";
        QTest::newRow("init: 500 number error") << "initUser" << 500 << R"({"error":5})"
                                                << "serverError: Server error: 500";
        // One member that is not a string costs the whole error object: the text "x" is dropped
        // for the fallback with the status number.
        QTest::newRow("init: 500 mixed members") << "initUser" << 500 << R"({"error":"x","retry":3})"
                                                 << "serverError: Server error: 500";
        QTest::newRow("init: 500 html") << "initUser" << 500 << html << "serverError: Server error: 500";
        QTest::newRow("init: 200 without status") << "initUser" << 200 << R"({"timezone":"UTC"})"
                                                  << "decode";
        QTest::newRow("init: 200") << "initUser" << 200 << R"({"status":"ok","extra":1})"
                                   << "none";

        // The same body that initUser quotes is ignored here in favour of a fixed text.
        QTest::newRow("user: 500 with text") << "getUserInfo" << 500 << R"({"error":"Database down"})"
                                             << "serverError: Failed to get user info";
        QTest::newRow("user: 200 bad type")
            << "getUserInfo" << 200 << R"({"settings":{"hotkeyEnabled":"yes"}})"
            << "decode";
        QTest::newRow("models: 503") << "getModels" << 503 << R"({"models":[]})"
                                     << "serverError: Failed to get models";
        QTest::newRow("models: 200 entry missing key")
            << "getModels" << 200
            << R"({"models":[{"id":"a","displayName":"A","provider":"p","category":"fast","isDefault":true}]})"
            << "decode";
    }

    // Looks up method and path in kCalls, scripts the row's single answer and compares the
    // outcome. The 401 rows of this table are all for the three verification calls; the other
    // calls refresh on 401 and belong in refreshAfter401.
    void answersFollowEachCallsRules()
    {
        QFETCH(QString, call);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        std::string path;
        std::string method;
        for (const CallSpec &c : kCalls) {
            if (call == QLatin1String(c.name)) {
                path = std::string("/api") + c.path;
                method = c.method;
            }
        }
        // The type is application/json even for the HTML bodies, so the outcome depends on status
        // and body and not on the Content-Type.
        m_server->script(
            method, path, {ScriptedResponse::text(status, body.toStdString(), "application/json")});
        QCOMPARE(describe(failureOf(callByName(m_api.get(), call))), expected);
        // A 401 of a verification call is answered as it is: no refresh, no retry.
        if (status == 401) {
            QCOMPARE(m_refresher->calls, 0);
            QCOMPARE(m_server->requests().size(), size_t(1));
        }
    }

    void decodedRecords()
    {
        m_server->script("POST", "/api/send-verification-code",
            {ScriptedResponse::json(200, R"({"alreadyVerified":true})"),
                ScriptedResponse::json(200, R"({"sent":true,"email":"a@example.com","waitSeconds":60})")});
        const VerificationResponse first = awaitTask(m_api->sendVerificationCode());
        // The value true is the second member; members absent from the JSON come back as nullopt,
        // not as false or zero.
        QCOMPARE(
            first, (VerificationResponse {std::nullopt, true, std::nullopt, std::nullopt, std::nullopt}));
        const VerificationResponse second = awaitTask(m_api->sendVerificationCode());
        QCOMPARE(second.email, std::optional<QString>(QStringLiteral("a@example.com")));
        QCOMPARE(second.waitSeconds, std::optional<qint64>(60));

        m_server->script(
            "GET", "/api/verification-status", {ScriptedResponse::json(200, R"({"emailVerified":true})")});
        QVERIFY(awaitTask(m_api->checkVerificationStatus()));

        m_server->script("GET", "/api/user", {ScriptedResponse::json(200, R"({"settings":null})")});
        const UserInfo info = awaitTask(m_api->getUserInfo());
        // A null settings and a missing timezone both decode to an empty optional.
        QVERIFY(!info.settings && !info.timezone);
    }

    // requests is the number sent in total: two when the refresh succeeds, whatever the second
    // status is, and one when it fails. In the last row the scripted 200 is therefore never
    // fetched.
    void refreshAfter401_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<bool>("refreshFails");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("requests");
        QTest::newRow("models: refreshed then 200") << "getModels" << 200 << false << "none" << 2;
        QTest::newRow("user: 401 twice")
            << "getUserInfo" << 401 << false << "serverError: Failed to get user info" << 2;
        QTest::newRow("init: 401 twice")
            << "initUser" << 401 << false << "serverError: Server error: 401" << 2;
        QTest::newRow("models: refresh fails")
            << "getModels" << 200 << true << "notAuthenticated: Please sign in to continue" << 1;
    }

    void refreshAfter401()
    {
        QFETCH(QString, call);
        QFETCH(int, secondStatus);
        QFETCH(bool, refreshFails);
        QFETCH(QString, expected);
        QFETCH(int, requests);
        const std::string body = call == u"getModels" ? R"({"models":[],"defaultModelId":"m"})"
            : call == u"initUser"                     ? R"({"status":"ok"})"
                                                      : "{}";
        const std::string path = call == u"getModels" ? "/api/models"
            : call == u"initUser"                     ? "/api/user/init"
                                                      : "/api/user";
        m_server->script(call == u"initUser" ? "POST" : "GET", path,
            {ScriptedResponse::json(401, "{}"), ScriptedResponse::json(secondStatus, body)});
        m_refresher->failing = refreshFails;
        QCOMPARE(describe(failureOf(callByName(m_api.get(), call))), expected);
        // One refresh in all rows, even when the retry gets a 401 again, so a rejected new token
        // cannot start a loop.
        QCOMPARE(m_refresher->calls, 1);
        const auto sent = m_server->requests();
        QCOMPARE(int(sent.size()), requests);
        QCOMPARE(sent[0].header("Authorization"), std::string("Bearer old-token"));
        if (requests == 2)
            QCOMPARE(sent[1].header("Authorization"), std::string("Bearer fresh-1"));
    }

    void initRetryReadsTheTimeZoneAgain()
    {
        int reads = 0;
        // Counts its own reads, so the test can tell the two bodies apart: Paris in the first
        // request, Tokyo in the retry. Sending the first body again would fail the last check.
        m_api->setTimeZoneSource([&reads] {
            return ++reads == 1 ? QStringLiteral("Europe/Paris") : QStringLiteral("Asia/Tokyo");
        });
        m_server->script("POST", "/api/user/init",
            {ScriptedResponse::json(401, "{}"),
                ScriptedResponse::json(200, R"({"status":"created","timezone":"Asia/Tokyo"})")});
        const InitResponse answer = awaitTask(m_api->initUser());
        QCOMPARE(answer.status, QStringLiteral("created"));
        const auto sent = m_server->requests();
        QCOMPARE(sent.size(), size_t(2));
        QVERIFY(sent[0].body.find("Europe/Paris") != std::string::npos);
        QVERIFY(sent[1].body.find("Asia/Tokyo") != std::string::npos);
    }

    void systemTimeZoneIsADatabaseName()
    {
        const QString id = APIService::systemTimeZoneId();
        QVERIFY(!id.isEmpty());
        QVERIFY(QTimeZone(id.toUtf8()).isValid());
    }

    // Qt reports a peer that answers with something other than HTTP as a
    // closed connection, so every call ends with that transport failure.
    void answersThatAreNotHttp()
    {
        RawSocketServer raw("SSH-2.0-OpenSSH_9.2\r\n");
        // Replaces the client from init(); raw has to live until the last call has ended.
        makeClient(raw.url(QStringLiteral("/api")));
        for (const CallSpec &call : kCalls) {
            const auto failure = failureOf(callByName(m_api.get(), QLatin1String(call.name)));
            QCOMPARE(describe(failure), QStringLiteral("transport"));
            // describe reduces all transport failures to one word, so the exception is thrown
            // again to read its kind.
            try {
                std::rethrow_exception(failure);
            } catch (const TransportError &e) {
                QCOMPARE(e.kind(), TransportError::Kind::ConnectionLost);
            }
        }
        QCOMPARE(m_refresher->calls, 0);
    }

    void silentServerTimesOut()
    {
        // The answer is held back far longer than the 200 ms the client waits, so the timeout
        // comes first.
        m_server->script("GET", "/api/models", {slow(ScriptedResponse::json(200, R"({"models":[]})"), 3000)});
        m_api->setRequestTimeoutMs(200);
        const auto failure = failureOf(m_api->getModels());
        QCOMPARE(describe(failure), QStringLiteral("transport"));
        try {
            std::rethrow_exception(failure);
        } catch (const TransportError &e) {
            QCOMPARE(e.kind(), TransportError::Kind::Timeout);
        }
    }

    // A base address that gives no usable URL is reported as an APIError with a fixed text, not as
    // a transport failure.
    void unusableBaseAddress()
    {
        makeClient(QStringLiteral("not an address"));
        for (const char *call : {"sendVerificationCode", "verifyCode", "checkVerificationStatus"})
            QCOMPARE(describe(failureOf(callByName(m_api.get(), QLatin1String(call)))),
                QStringLiteral("serverError: Invalid URL"));
    }
};

QTEST_GUILESS_MAIN(AccountRequestsTest)
#include "AccountRequestsTest.moc"
