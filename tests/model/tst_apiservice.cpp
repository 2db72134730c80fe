// The request frame of the backend client: token handling, the one refresh and
// retry after a 401, headers, transport failures and the error texts.

#include "AwaitTask.h"
#include "FakeTokenRefresher.h"
#include "TestBackendServer.h"
#include "model/APIService.h"

#include <QTest>

#include <qcoro/qcorotask.h>

using namespace tovella;
using namespace tovella::test;

namespace {
// Takes a callable that makes the task, not the task itself, so an exception thrown while the task
// is being created is caught as well as one thrown while it is awaited.
template<typename F>
std::exception_ptr failureOf(F &&task)
{
    try {
        awaitTask(task());
    } catch (...) {
        // An exception_ptr keeps the real type, so a caller can rethrow it and catch by type or
        // turn it into text with describeError().
        return std::current_exception();
    }
    // Null means that the task finished without throwing.
    return nullptr;
}
} // namespace

// Each test builds its own server and client as locals, so there is no init() and no state passes
// between tests. The server is declared first and therefore outlives the client that talks to it.
class TestAPIService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two errors have a fixed text, server and rate-limit errors show the message they were given,
    // and a network error puts "Network error: " before the transport's own text.
    void errorTexts()
    {
        QCOMPARE(APIError::notAuthenticated().description(), QStringLiteral("Please sign in to continue"));
        QCOMPARE(APIError::decodingError().description(), QStringLiteral("Failed to process response"));
        QCOMPARE(APIError::serverError("Failed to get user info").description(),
            QStringLiteral("Failed to get user info"));
        QCOMPARE(APIError::rateLimited("Slow down").description(), QStringLiteral("Slow down"));
        QCOMPARE(
            APIError::networkError(TransportError(TransportError::Kind::Timeout, "The request timed out."))
                .description(),
            QStringLiteral("Network error: The request timed out."));
    }

    void noTokenSendsNothing()
    {
        TestBackendServer server;
        APIService api(server.url("/api"));
        FakeTokenRefresher refresher(&api);
        api.setTokenRefresher(&refresher);
        const auto error = failureOf([&] { return api.sendWithRefresh(APIService::Method::Get, "/user"); });
        QCOMPARE(describeError(error), QStringLiteral("Please sign in to continue"));
        QVERIFY(server.requests().empty());
        // A missing token is not handled like a 401: the call ends before any request and without
        // asking for a refresh.
        QCOMPARE(refresher.calls, 0);
    }

    // The requests column counts what reaches the server. A finalStatus of -1 means that no reply
    // came back to the caller.
    void refreshesOnceAfter401_data()
    {
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<bool>("refreshFails");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("finalStatus");
        QTest::newRow("then 200") << 200 << false << 2 << 200;
        QTest::newRow("then 401 again, no third attempt") << 401 << false << 2 << 401;
        // The second scripted answer, a 200, stays unused here: the failed refresh ends the call
        // after one request.
        QTest::newRow("refresh fails") << 200 << true << 1 << -1;
    }

    void refreshesOnceAfter401()
    {
        QFETCH(int, secondStatus);
        QFETCH(bool, refreshFails);
        QFETCH(int, requests);
        QFETCH(int, finalStatus);
        TestBackendServer server;
        // The two answers are served in order: the 401 to the first request, the row's status to
        // the retry.
        server.script("GET", "/api/models",
            {ScriptedResponse::json(401, "{}"), ScriptedResponse::json(secondStatus, R"({"models":[]})")});
        APIService api(server.url("/api"));
        FakeTokenRefresher refresher(&api);
        refresher.failing = refreshFails;
        api.setTokenRefresher(&refresher);
        api.setIdToken(QStringLiteral("old"));

        // Stays -1 if the call throws, because the assignment after co_await is then skipped. A
        // reply without a status would give 0, so the two cases stay apart.
        int status = -1;
        // The coroutine uses status and api through the lambda's references. That holds because
        // failureOf() awaits the task to its end while the lambda and these locals are still
        // alive.
        const auto error = failureOf([&]() -> QCoro::Task<> {
            const auto reply = co_await api.sendWithRefresh(APIService::Method::Get, "/models");
            status = reply.status.value_or(0);
        });
        QCOMPARE(status, finalStatus);
        if (refreshFails)
            QCOMPARE(describeError(error), QStringLiteral("Please sign in to continue"));
        // Holds for all rows: a second 401 does not lead to a second refresh.
        QCOMPARE(refresher.calls, 1);
        const auto sent = server.requests("/api/models");
        QCOMPARE(int(sent.size()), requests);
        // The first attempt carries the token set above; the retry must carry the one the
        // refresher supplied, which shows that the header is built anew for each attempt.
        QCOMPARE(sent[0].header("Authorization"), std::string("Bearer old"));
        if (requests == 2)
            QCOMPARE(sent[1].header("Authorization"), std::string("Bearer fresh-1"));
    }

    void headersByMethod()
    {
        TestBackendServer server;
        server.script("GET", "/api/user", {ScriptedResponse::json(200, "{}")});
        server.script("POST", "/api/user/init", {ScriptedResponse::json(201, "{}")});
        APIService api(server.url("/api"));
        api.setIdToken(QStringLiteral("t"));
        // Awaited before the POST is sent, so the GET is sent[0] and the POST sent[1] below.
        awaitTask(api.sendAuthorized(APIService::Method::Get, "/user"));
        // A POST without a body still says it is JSON; a 201 is handed back for the call to judge.
        const auto reply = awaitTask(api.sendAuthorized(APIService::Method::Post, "/user/init"));
        QCOMPARE(reply.status, std::optional(201));
        const auto sent = server.requests();
        QCOMPARE(sent.size(), size_t(2));
        QVERIFY(!sent[0].hasHeader("Content-Type"));
        QCOMPARE(sent[1].header("Content-Type"), std::string("application/json"));
        QCOMPARE(sent[1].body, std::string());
    }

    void silentServerTimesOut()
    {
        TestBackendServer server;
        // The answer is held back for 5000 ms against a limit of 200 ms, a gap wide enough that a
        // slow machine does not change the outcome.
        server.script("GET", "/api/user", {slow(ScriptedResponse::json(200, "{}"), 5000)});
        APIService api(server.url("/api"));
        api.setRequestTimeoutMs(200);
        api.setIdToken(QStringLiteral("t"));
        const auto error = failureOf([&] { return api.sendAuthorized(APIService::Method::Get, "/user"); });
        try {
            // Rethrown so that the catch clauses can tell a TransportError, whose kind is checked,
            // from other exceptions, which fail the test.
            std::rethrow_exception(error);
        } catch (const TransportError &e) {
            QCOMPARE(e.kind(), TransportError::Kind::Timeout);
        } catch (...) {
            QFAIL("expected a transport error");
        }
    }

    // A finished request is judged by its status, unless its body broke off
    // after a successful one: then it is a transport failure, never an answer.
    void answersAreJudgedByStatusUnlessTheBodyBreaks_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("how"); // 0 whole, 1 Content-Length short, 2 gzip that breaks
        QTest::addColumn<int>("expectedStatus"); // -1: a transport failure
        QTest::addColumn<int>("expectedKind"); // -1: any transport failure
        QTest::newRow("200 whole") << 200 << 0 << 200 << -1;
        QTest::newRow("400, filed by Qt as a protocol error") << 400 << 0 << 400 << -1;
        QTest::newRow("418, likewise") << 418 << 0 << 418 << -1;
        QTest::newRow("404") << 404 << 0 << 404 << -1;
        QTest::newRow("503") << 503 << 0 << 503 << -1;
        QTest::newRow("200 cut short") << 200 << 1 << -1 << int(TransportError::Kind::ConnectionLost);
        // Qt reports this one as damaged data or as a lost connection.
        QTest::newRow("200 gzip that breaks") << 200 << 2 << -1 << -1;
        QTest::newRow("500 cut short") << 500 << 1 << -1 << int(TransportError::Kind::ConnectionLost);
    }

    // Builds the answer by the "how" column, sends one GET and accepts either a reply with the
    // expected status or a transport failure, never one in place of the other.
    void answersAreJudgedByStatusUnlessTheBodyBreaks()
    {
        QFETCH(int, status);
        QFETCH(int, how);
        QFETCH(int, expectedStatus);
        QFETCH(int, expectedKind);
        TestBackendServer server;
        ScriptedResponse answer = ScriptedResponse::json(status, R"({"error":"x"})");
        if (how == 1) {
            // Replaces the whole answer, so the row's status has to be set again afterwards. The
            // JSON stops in the middle of a key.
            answer = ScriptedResponse::events({"{\"uid\":\"u1\",\"ema"});
            answer.status = status;
            answer.drop = ScriptedResponse::Drop::ShortLength;
        } else if (how == 2) {
            // A gzip header and the start of a deflate stream, then bytes no inflater takes.
            answer = ScriptedResponse::events({std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10),
                std::string("\xff\xff\xff\xff\xff\xff\xff\xff", 8)});
            // As above, the status is set after the replacement. The explicit lengths of the
            // strings matter because the first contains zero bytes, at which a plain C string
            // would end.
            answer.status = status;
            // Assigning the list drops the headers the answer had before. Qt unpacks gzip by
            // itself when it sees this header, and so meets the broken data.
            answer.headers = {{"Content-Encoding", "gzip"}};
        }
        server.script("GET", "/api/user", {answer});
        APIService api(server.url("/api"));
        api.setIdToken(QStringLiteral("t"));
        try {
            const APIService::Reply reply = awaitTask(api.sendAuthorized(APIService::Method::Get, "/user"));
            // Also catches a reply that should not have come: in a row that expects -1, a 200
            // fails this comparison.
            QCOMPARE(reply.status, std::optional<int>(expectedStatus));
        } catch (const TransportError &e) {
            // The reverse case: a transport failure in a row that expects a real status such as
            // 404 fails here.
            QCOMPARE(expectedStatus, -1);
            if (expectedKind >= 0)
                QCOMPARE(int(e.kind()), expectedKind);
        }
    }
};

// No window system is needed; the QCoreApplication made here supplies the event loop in which the
// awaited requests finish.
QTEST_GUILESS_MAIN(TestAPIService)
#include "tst_apiservice.moc"
