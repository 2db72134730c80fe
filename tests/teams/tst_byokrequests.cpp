// The provider-key requests on a real loopback backend: what goes on the
// wire, the status rules (no token refresh here) and a refusal that is an
// answer, not a failure.

#include "AwaitTask.h"
#include "TeamClientFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include <functional>

using namespace tovella;
using namespace tovella::test;

namespace {

using Operation = std::function<QCoro::Task<>(TeamService &)>;

// Looks up a request by name, so that data rows can carry a string instead of a callable. Each
// lambda drops the decoded result, which gives all of them one signature. The task refers to the
// service it was given, so that service must outlive it.
const QMap<QString, Operation> &operations()
{
    static const QMap<QString, Operation> ops {
        {"getBYOKKeys", [](TeamService &s) -> QCoro::Task<> { co_await s.getBYOKKeys(); }},
        {"setBYOKKey", [](TeamService &s) -> QCoro::Task<> { co_await s.setBYOKKey("openai", " sk-1 "); }},
        {"deleteBYOKKey", [](TeamService &s) -> QCoro::Task<> { co_await s.deleteBYOKKey("google"); }},
        {"getBYOKModels", [](TeamService &s) -> QCoro::Task<> { co_await s.getBYOKModels(); }},
        {"setBYOKModels", [](TeamService &s) -> QCoro::Task<> { co_await s.setBYOKModels({}); }},
        {"getBYOKLimits", [](TeamService &s) -> QCoro::Task<> { co_await s.getBYOKLimits(); }},
        {"setBYOKLimits", [](TeamService &s) -> QCoro::Task<> { co_await s.setBYOKLimits({}); }},
    };
    return ops;
}

} // namespace

// Every test builds its own TeamClientFixture, so the recorded requests and the refresher's count
// start from nothing and no test depends on another.
class TestBYOKRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onTheWire_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target");
        // An empty array stands for a request without a body; a request that sends an empty object
        // is listed as "{}".
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("keys") << "getBYOKKeys"
                              << "GET"
                              << "/team/byok/keys" << QByteArray();
        // The key goes exactly as given: no trimming.
        QTest::newRow("set key") << "setBYOKKey"
                                 << "PUT"
                                 << "/team/byok/keys"
                                 << QByteArray(R"({"provider":"openai","apiKey":" sk-1 "})");
        // The provider travels in the path, so this request carries no body.
        QTest::newRow("delete key") << "deleteBYOKKey"
                                    << "DELETE"
                                    << "/team/byok/keys/google" << QByteArray();
        QTest::newRow("models") << "getBYOKModels"
                                << "GET"
                                << "/team/byok/models" << QByteArray();
        // An empty choice is still sent as an explicit empty array, not as a missing key.
        QTest::newRow("no models") << "setBYOKModels"
                                   << "PUT"
                                   << "/team/byok/models" << QByteArray(R"({"modelIds":[]})");
        QTest::newRow("limits") << "getBYOKLimits"
                                << "GET"
                                << "/team/byok/limits" << QByteArray();
        // With no limit set the body is an empty object. These two bytes are not an empty array,
        // so the row takes the branch that also checks Content-Type.
        QTest::newRow("no limits") << "setBYOKLimits"
                                   << "PUT"
                                   << "/team/byok/limits" << QByteArray("{}");
    }

    void onTheWire()
    {
        QFETCH(QString, operation);
        QFETCH(QString, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);

        TeamClientFixture f;
        // No answer is scripted for this request, so however the call ends is ignored; only what
        // the server recorded counts.
        failureOf(operations().value(operation)(f.service));
        const auto requests = f.server.requests();
        // Has to come before front(), which is undefined on an empty container; a failed QCOMPARE
        // leaves the test here.
        QCOMPARE(requests.size(), size_t(1));
        const RecordedRequest &r = requests.front();
        QCOMPARE(QString::fromStdString(r.method), method);
        QCOMPARE(QString::fromStdString(r.target), target);
        QCOMPARE(r.header("Authorization"), std::string("Bearer tok-1"));
        // Without a body there must be no Content-Type header either.
        if (body.isEmpty()) {
            QVERIFY(r.body.empty());
            QVERIFY(!r.hasHeader("Content-Type"));
        } else {
            QCOMPARE(r.header("Content-Type"), std::string("application/json"));
            // Compared as parsed objects, so the order of keys and the spacing on the wire do not
            // matter.
            QCOMPARE(r.jsonBody(), QJsonDocument::fromJson(body).object());
            QCOMPARE(r.jsonBody().size(), QJsonDocument::fromJson(body).object().size());
        }
    }

    void modelIdsTravelAsASet()
    {
        TeamClientFixture f;
        f.server.script("PUT", "/team/byok/models", {ScriptedResponse::text(200, "")});
        // A QSet has no fixed order, so the ids may be sent in a different order on each run.
        // Collecting the sent ids into a set again keeps the comparison independent of that.
        const QSet<QString> ids {"gpt-x", "claude-y", "gemini-z"};
        awaitTask(f.service.setBYOKModels(ids.values()));
        QSet<QString> sent;
        for (const QJsonValue &v : f.server.requests().front().jsonBody().value("modelIds").toArray())
            sent.insert(v.toString());
        QCOMPARE(sent, ids);
    }

    void limitsBodyHoldsOnlyTheSetLimits()
    {
        TeamClientFixture f;
        f.server.script("PUT", "/team/byok/limits", {ScriptedResponse::text(200, "")});
        BYOKLimits limits;
        limits.ratePerMinute = 20;
        // Fits in 64 bits, whose signed maximum is about 9.22e18, but lies far above 2^53, beyond
        // which a double no longer holds every whole number.
        limits.contextMaxChars = 9'000'000'000'000'000'000LL;
        awaitTask(f.service.setBYOKLimits(limits));
        // The raw text is compared because it shows what parsing could hide: the large limit is
        // spelled out in digits, and the limits left unset are missing instead of null. Keys come
        // out in alphabetical order.
        QCOMPARE(f.server.requests().front().body,
            std::string(R"({"contextMaxChars":9000000000000000000,"ratePerMinute":20})"));
    }

    void answers_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // Written the way outcome() names a failure: the type, then the text for an APIError. An
        // empty string means the call succeeded.
        QTest::addColumn<QString>("expected");
        QTest::newRow("keys 200 missing enabledModels")
            << "getBYOKKeys"
            << "GET"
            << "/team/byok/keys" << 200 << R"({"enabled":true,"providers":{}})"
            << "JsonDecodeError";
        // When the body is an object holding only an error text, that text becomes the message.
        QTest::newRow("set key 400 error text") << "setBYOKKey"
                                                << "PUT"
                                                << "/team/byok/keys" << 400 << R"({"error":"Invalid key"})"
                                                << "APIError: Invalid key";
        // A 204 is a failure here even though it lies in the 2xx range, and with no body the
        // message falls back to the status number.
        QTest::newRow("delete 204") << "deleteBYOKKey"
                                    << "DELETE"
                                    << "/team/byok/keys/google" << 204 << ""
                                    << "APIError: Server error: 204";
        // Success rests on the status alone: the body is not parsed, so text that is not JSON does
        // no harm.
        QTest::newRow("delete 200 any body") << "deleteBYOKKey"
                                             << "DELETE"
                                             << "/team/byok/keys/google" << 200 << "not json"
                                             << "";
        // A 401 is reported like any other refusal, with the backend's own text.
        QTest::newRow("models 401, no refresh") << "getBYOKModels"
                                                << "GET"
                                                << "/team/byok/models" << 401 << R"({"error":"Expired"})"
                                                << "APIError: Expired";
        QTest::newRow("limits 401 bare") << "setBYOKLimits"
                                         << "PUT"
                                         << "/team/byok/limits" << 401 << ""
                                         << "APIError: Server error: 401";
        // The numeric code beside the error text makes the client pass over "x" and use the
        // general message with the status.
        QTest::newRow("limits 500 mixed body") << "setBYOKLimits"
                                               << "PUT"
                                               << "/team/byok/limits" << 500 << R"({"error":"x","code":1})"
                                               << "APIError: Server error: 500";
        // The status is fine but 1.5 is not a whole number, so the failure comes from decoding and
        // has a different type than a refusal by the server.
        QTest::newRow("limits 200 fractional")
            << "getBYOKLimits"
            << "GET"
            << "/team/byok/limits" << 200 << R"({"limits":{"ratePerMinute":1.5}})"
            << "JsonDecodeError";
    }

    void answers()
    {
        QFETCH(QString, operation);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, expected);

        TeamClientFixture f;
        f.server.script(
            method.toStdString(), path.toStdString(), {ScriptedResponse::json(status, body.toStdString())});
        QCOMPARE(outcome(failureOf(operations().value(operation)(f.service))), expected);
        QCOMPARE(f.server.requests().size(), size_t(1)); // one request, never a retry
        // The fixture installs this refresher on the API client, so a count of 0 in the 401 rows
        // shows that the client did not turn to it.
        QCOMPARE(f.refresher.calls, 0);
    }

    // A rejected key arrives with status 200 and success set to false. The call must return that
    // record with its reason, not throw, so awaitTask yields a value here.
    void refusedKeyIsAnAnswer()
    {
        TeamClientFixture f;
        f.server.script("PUT", "/team/byok/keys",
            {ScriptedResponse::json(200, R"({"success":false,"error":"Key rejected"})")});
        const BYOKValidationResult r = awaitTask(f.service.setBYOKKey("anthropic", "k"));
        QVERIFY(!r.success);
        QCOMPARE(r.error, QStringLiteral("Key rejected"));
    }

    void decodedAnswers()
    {
        TeamClientFixture f;
        f.server.script("GET", "/team/byok/models",
            {ScriptedResponse::json(200,
                R"({"models":[{"id":"b","displayName":"B","provider":"openai"},{"id":"a","displayName":"A","provider":"google"}]})")});
        f.server.script("GET", "/team/byok/limits",
            {ScriptedResponse::json(200, R"({"limits":{"ratePerMinute":null}})")});
        // The ids come as "b" then "a", so finding "b" first shows that the list is not sorted on
        // the way.
        const QList<BYOKProviderModel> models = awaitTask(f.service.getBYOKModels());
        QCOMPARE(models.size(), 2);
        QCOMPARE(models[0].id, QStringLiteral("b"));
        // A null limit counts as unset, so the answer equals a default-constructed BYOKLimits.
        QCOMPARE(awaitTask(f.service.getBYOKLimits()), BYOKLimits());
    }

    void nothingSentWithoutSignIn()
    {
        TeamClientFixture f;
        // The fixture's constructor signs in, so the token has to be removed afterwards.
        f.api.setIdToken(std::nullopt);
        // Walks the whole map, so an operation added there is covered here without another row.
        for (auto it = operations().begin(); it != operations().end(); ++it)
            QCOMPARE(outcome(failureOf(it.value()(f.service))),
                QStringLiteral("APIError: Please sign in to continue"));
        // Checked once after the loop: the error must be raised before anything reaches the
        // server, whichever operation was tried.
        QVERIFY(f.server.requests().empty());
    }
};

// The requests need an event loop but no windows, so a core application is enough.
QTEST_GUILESS_MAIN(TestBYOKRequests)
#include "tst_byokrequests.moc"
