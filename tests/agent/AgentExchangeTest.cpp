// The agent's request to the backend over a real loopback server: the token
// refresh after a 401 (once, never a third request), the failure texts, and
// how answers are read.

#include "AwaitTask.h"
#include "FakeTokenRefresher.h"
#include "TestBackendServer.h"
#include "agent/AgentAPIClient.h"
#include "model/APIError.h"
#include "model/APIService.h"
#include "platform/net/AnswerLimit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

namespace {

// A small request with the three members system, tools and messages. The same value is built anew
// on every call, so a test can compare what the server received with it.
QJsonObject requestBody()
{
    return QJsonObject {{QStringLiteral("system"), QStringLiteral("You are a test.")},
        {QStringLiteral("tools"),
            QJsonArray {QJsonObject {{QStringLiteral("type"), QStringLiteral("function")}}}},
        {QStringLiteral("messages"),
            QJsonArray {QJsonObject {{QStringLiteral("role"), QStringLiteral("user")},
                {QStringLiteral("content"), QStringLiteral("hi")}}}}};
}

// An answer {"text": "aaa…"} of exactly bytes bytes, chunked as it arrives
// from a proxy.
ScriptedResponse answerOfSize(qsizetype bytes)
{
    // Head and tail take 9 + 2 = 11 bytes, and the filler makes up the rest. The size must be at
    // least 11, or the unsigned subtraction wraps round to a huge length.
    const std::string head = "{\"text\":\"", tail = "\"}";
    ScriptedResponse answer
        = ScriptedResponse::events({head, std::string(size_t(bytes) - head.size() - tail.size(), 'a'), tail});
    // The event answer is used for its separate chunks only; the content type is replaced so that
    // the client gets it as JSON.
    answer.contentType = "application/json";
    return answer;
}

// Text that doesn't parse gives an empty object and no error, so a typo in an expected value shows
// up only as a failed comparison.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

// Lets a ScriptedResponse be a data column for QFETCH. The macro has to stand at global scope,
// hence the full name.
Q_DECLARE_METATYPE(tovella::test::ScriptedResponse)

class AgentExchangeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestBackendServer> m_server;
    // The client gets raw pointers to the api and the refresher, so both are declared before it
    // and outlive it when the members are destroyed.
    std::unique_ptr<APIService> m_api;
    std::unique_ptr<FakeTokenRefresher> m_refresher;
    std::unique_ptr<AgentAPIClient> m_client;

    // Sends the request and turns its failure into the text a user would read. Every call sends
    // again, so a test that counts requests may call it just once. A success gives a marker text
    // that no expected message equals.
    QString failureText()
    {
        const std::exception_ptr failure = failureOf(m_client->send(requestBody()));
        return failure ? describeError(failure) : QStringLiteral("(no failure)");
    }

private Q_SLOTS:
    // QTest runs this before each test function and each data row, so scripts, recorded requests
    // and refresh counts never carry over.
    void init()
    {
        m_server = std::make_unique<TestBackendServer>();
        m_api = std::make_unique<APIService>(m_server->url(QStringLiteral("/api")));
        m_api->setIdToken(QStringLiteral("old-token"));
        m_refresher = std::make_unique<FakeTokenRefresher>(m_api.get());
        m_client = std::make_unique<AgentAPIClient>(m_api.get(), m_refresher.get());
    }
    void cleanup()
    {
        // The client goes first because it points to the api, and the server last so that it is
        // still there while the other two are taken down.
        m_client.reset();
        m_api.reset();
        m_server.reset();
    }

    void sendsTheConversationAndRefreshesOnceAfter401()
    {
        // The answers are used in order: the first request gets the 401, the repeated one the 200.
        m_server->script("POST", "/api/agent",
            {ScriptedResponse::json(401, R"({"error":"expired"})"),
                ScriptedResponse::json(200, R"({"text":"Hi"})")});
        const AgentAPIResponse response = awaitTask(m_client->send(requestBody()));
        QCOMPARE(response.text, QStringLiteral("Hi"));

        const auto requests = m_server->requests("/api/agent");
        QCOMPARE(requests.size(), size_t(2));
        // The two headers show that the token is read again for the retry: old-token first, then
        // the one from the refresher.
        QCOMPARE(requests[0].header("Authorization"), std::string("Bearer old-token"));
        QCOMPARE(requests[1].header("Authorization"), std::string("Bearer fresh-1"));
        QCOMPARE(requests[0].header("Content-Type"), std::string("application/json"));
        // The same compact body both times, with exactly the three members.
        QCOMPARE(requests[1].body, requests[0].body);
        // Indented JSON would contain line breaks, so their absence shows the compact form.
        QVERIFY(requests[0].body.find('\n') == std::string::npos);
        const QJsonObject sent = requests[0].jsonBody();
        QCOMPARE(sent, requestBody());
        // The fresh token stays in the api, so later requests start with it and need no refresh.
        QCOMPARE(m_api->idToken(), QStringLiteral("fresh-1"));
        QCOMPARE(m_refresher->calls, 1);
    }

    void neverSendsAThirdRequest_data()
    {
        QTest::addColumn<int>("secondStatus");
        // The retry may fail in any of these ways, and the outcome must be the same. For the 307
        // that means it is not followed to another address.
        QTest::newRow("401 again") << 401;
        QTest::newRow("500") << 500;
        QTest::newRow("307 elsewhere") << 307;
    }

    void neverSendsAThirdRequest()
    {
        QFETCH(int, secondStatus);
        // The third answer is a success on purpose: a client that tried again would receive it,
        // and failureText() would return its marker instead of the expected message.
        m_server->script("POST", "/api/agent",
            {ScriptedResponse::json(401, "{}"), ScriptedResponse::json(secondStatus, R"({"error":"nope"})"),
                ScriptedResponse::json(200, R"({"text":"too late"})")});
        // The text "nope" from the second answer is not shown; a failed retry has one fixed
        // message.
        QCOMPARE(failureText(), QStringLiteral("Authentication failed after token refresh"));
        QCOMPARE(m_server->requests("/api/agent").size(), size_t(2));
        QCOMPARE(m_refresher->calls, 1);
    }

    // Every answer becomes a turn sent back with each later request: one
    // past the answer bound is damaged, and reading it stops at the bound,
    // however valid its pieces.
    void answersPastTheBoundAreDamaged_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<qsizetype>("textSize");
        QTest::addColumn<int>("blocks"); // of the assistant message
        QTest::addColumn<QString>("error");
        const QString damaged = QStringLiteral("The server's answer arrived damaged.");
        // Exactly at the bound and still accepted. The text is 11 bytes shorter than the answer,
        // for the JSON around it.
        QTest::newRow("largest answer")
            << answerOfSize(net::kMaxAnswerBytes) << net::kMaxAnswerBytes - 11 << 0 << QString();
        QTest::newRow("just past the bound")
            << answerOfSize(net::kMaxAnswerBytes + 100) << qsizetype(0) << 0 << damaged;
        QTest::newRow("8 MB answer") << answerOfSize(8'000'000) << qsizetype(0) << 0 << damaged;
        // Compressed, this is small on the wire, so a limit on received bytes would not stop it.
        // The bound has to apply to the unpacked data.
        QTest::newRow("a gigabyte, compressed")
            << ScriptedResponse::gzipBomb(200, "{\"text\":\"", qint64(1) << 30) << qsizetype(0) << 0
            << damaged;

        // An assistant message of valid 4 KB text blocks, compressed as it is sent.
        const std::string head = "{\"text\":\"x\",\"raw_message\":{\"role\":\"assistant\",\"content\":[";
        // Each block is exactly 4096 bytes: 23 before the filler, 4070 of filler and 3 after it.
        // The divisions by 4096 below rely on this, so a change to the text needs another filler
        // length.
        const std::string block = "{\"type\":\"text\",\"text\":\"" + std::string(4070, 'a') + "\"},";
        const std::string tail = "{\"type\":\"text\",\"text\":\"end\"}]}}";
        // The number of whole blocks that fit between head and tail. Rounding down keeps the total
        // at or under the bound.
        const qint64 fitting = (net::kMaxAnswerBytes - qsizetype(head.size() + tail.size())) / 4096;
        // The tail holds one last block without a comma, which closes the list, so the message has
        // fitting + 1 blocks. The text is the single character "x".
        QTest::newRow("4 MiB of 4 KB blocks")
            << ScriptedResponse::gzipRepeated(200, head, block, fitting, tail) << qsizetype(1)
            << int(fitting + 1) << QString();
        // 2^30 / 4096 = 262144 blocks, each of them valid JSON: only the size can make this answer
        // fail.
        QTest::newRow("a gigabyte of 4 KB blocks")
            << ScriptedResponse::gzipRepeated(200, head, block, (qint64(1) << 30) / 4096, tail)
            << qsizetype(0) << 0 << damaged;
    }

    void answersPastTheBoundAreDamaged()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(qsizetype, textSize);
        QFETCH(int, blocks);
        QFETCH(QString, error);
        m_server->script("POST", "/api/agent", {answer});
        // Stays empty when the send throws, and text stays empty when it succeeds, so one of the
        // two tells the outcome.
        std::optional<AgentAPIResponse> response;
        QString text;
        try {
            response = awaitTask(m_client->send(requestBody()));
        } catch (const std::exception &e) {
            text = describeError(e);
        }
        // Must come before response is used: on an unexpected failure this comparison ends the
        // test, and the empty optional is never read.
        QCOMPARE(text, error);
        if (error.isEmpty()) {
            QCOMPARE(response->text->size(), textSize);
            // In the plain text row the content is a string and not an array, so toArray() is
            // empty and matches the 0 in the blocks column.
            QCOMPARE(response->rawMessage.value(QStringLiteral("content")).toArray().size(), blocks);
        }
    }

    void refreshFailurePassesThroughUnsent()
    {
        // The 401 asks for a refresh, and the refresh itself fails. Its own message must reach the
        // caller, and without a new token the request is not repeated.
        m_refresher->failing = true;
        m_server->script("POST", "/api/agent", {ScriptedResponse::json(401, "{}")});
        QCOMPARE(failureText(), QStringLiteral("Please sign in to continue"));
        QCOMPARE(m_server->requests("/api/agent").size(), size_t(1));
    }

    void withoutTokenNothingIsSent()
    {
        m_api->setIdToken(std::nullopt);
        QCOMPARE(failureText(), QStringLiteral("Please sign in to continue"));
        // Asked without a path, so a request to any address of the server would be noticed.
        QVERIFY(m_server->requests().empty());
    }

    void failureTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        const QString json = QStringLiteral("application/json");
        // The backend's own text is shown when "error" is a string, whatever the status and
        // whatever stands beside it. Otherwise the message falls back to the status code.
        QTest::newRow("backend's error text") << 500 << json << R"({"error":"Model overloaded"})"
                                              << "Model overloaded";
        QTest::newRow("error beside other members") << 500 << json << R"({"error":"Quota exceeded","code":3})"
                                                    << "Quota exceeded";
        QTest::newRow("HTML 404") << 404 << "text/html"
                                  << "<html><body>Not Found</body></html>"
                                  << "Server error: 404";
        QTest::newRow("error not a string") << 429 << json << R"({"error":{"code":1}})"
                                            << "Server error: 429";
        // Valid JSON, but an answer has to be an object, so this gets a different message from
        // text that is not JSON at all.
        QTest::newRow("array on 200") << 200 << json << "[1, 2]"
                                      << "Invalid response format";
        // The expected text ends at the colon because the JSON parser's own explanation follows
        // it; that is why the test compares only the start.
        QTest::newRow("not JSON on 200") << 200 << "text/plain"
                                         << "Hello"
                                         << "The server's answer could not be read (not valid JSON: ";
    }

    void failureTexts()
    {
        QFETCH(int, status);
        QFETCH(QString, contentType);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        m_server->script("POST", "/api/agent",
            {ScriptedResponse::text(status, body.toStdString(), contentType.toStdString())});
        QVERIFY2(failureText().startsWith(expected), qPrintable(failureText()));
        // None of the rows is a 401, the one status that asks for a new token.
        QCOMPARE(m_refresher->calls, 0);
    }

    // Qt reports a peer that does not speak HTTP as a lost connection; the
    // transport failure reaches the caller unchanged.
    void peerThatIsNotHttp()
    {
        RawSocketServer raw("SSH-2.0-OpenSSH_9.2\r\n");
        // Points the client at the raw socket instead of the scripted server. The client built in
        // init() refers to the api replaced here, so a new one has to follow before anything is
        // sent.
        m_api = std::make_unique<APIService>(raw.url(QStringLiteral("/api")));
        m_api->setIdToken(QStringLiteral("t"));
        m_client = std::make_unique<AgentAPIClient>(m_api.get(), m_refresher.get());
        const std::exception_ptr failure = failureOf(m_client->send(requestBody()));
        // Needed before the rethrow: std::rethrow_exception with a null pointer is undefined.
        QVERIFY(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const TransportError &error) {
            QCOMPARE(error.kind(), TransportError::Kind::ConnectionLost);
        }
        QCOMPARE(m_refresher->calls, 0);
    }

    void cancelEndsAWaitingRequest()
    {
        m_server->script(
            "POST", "/api/agent", {slow(ScriptedResponse::json(200, R"({"text":"late"})"), 5000)});
        // Started before the send, since the next line blocks in an event loop until the request
        // ends. The 100 ms let the request get under way first.
        QTimer::singleShot(100, m_client.get(), [this] { m_client->cancel(); });
        // The limit of 3000 ms is below the 5000 ms delay of the answer, so only the cancel can
        // end the wait in time.
        std::exception_ptr failure = failureOf(m_client->send(requestBody()), 3000);
        QVERIFY(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const TransportError &error) {
            QCOMPARE(error.kind(), TransportError::Kind::Cancelled);
        }
    }

    void readsAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        // An undefined value stands for no text at all, which the test maps to an empty optional;
        // an empty string would be a text that is present.
        QTest::addColumn<QJsonValue>("text"); // undefined: absent
        QTest::addColumn<QString>("tool"); // empty: no tool call
        QTest::addColumn<QJsonObject>("arguments");
        QTest::addColumn<QString>("toolUseId");
        QTest::addColumn<QJsonObject>("rawMessage");
        const QJsonValue absent(QJsonValue::Undefined);

        // Without a raw message one is built from the text, so that the turn can still be sent
        // back with later requests.
        QTest::newRow("text only") << QByteArray(R"({"text":"Hi"})") << QJsonValue("Hi") << QString()
                                   << QJsonObject() << QString()
                                   << json(R"({"role":"assistant","content":"Hi"})");
        // With neither text nor raw message, the built turn has an empty string as its content.
        QTest::newRow("tool call without raw message")
            << QByteArray(R"({"tool_call":{"name":"open_url"}})") << absent << "open_url" << QJsonObject()
            << QString() << json(R"({"role":"assistant","content":""})");
        // Four blocks are of type tool_use: the first has no id and the second has a number, so
        // the third, tu_1, is the first usable one. The id inside tool_call itself is ignored.
        const QByteArray twoBlocks
            = R"({"text":"Let me","tool_call":{"name":"search_files","arguments":{"query":"tax"},"id":"not-here"},
            "raw_message":{"role":"assistant","content":[{"type":"text","text":"Let me"},{"type":"tool_use"},
            {"type":"tool_use","id":7},{"type":"tool_use","id":"tu_1"},{"type":"tool_use","id":"tu_2"}]}})";
        QTest::newRow("first usable tool-use block")
            << twoBlocks << QJsonValue("Let me") << "search_files" << json(R"({"query":"tax"})") << "tu_1"
            << QJsonDocument::fromJson(twoBlocks).object().value("raw_message").toObject();
        // A tool call needs a name. Without one the whole call is dropped, even with a usable
        // block beside it, but the raw message is kept as received.
        const QByteArray noName = R"({"tool_call":{"arguments":{}},"raw_message":{"role":"assistant",
            "content":[{"type":"tool_use","id":"tu_9"}]}})";
        QTest::newRow("tool call without a name is none")
            << noName << absent << QString() << QJsonObject() << QString()
            << QJsonDocument::fromJson(noName).object().value("raw_message").toObject();
        // A null text counts as absent, arguments that are an array become an empty object, and
        // the unknown member is ignored.
        QTest::newRow("null text is absent, arguments not an object")
            << QByteArray(R"({"text":null,"tool_call":{"name":"x","arguments":[1]},"extra":1})") << absent
            << "x" << QJsonObject() << QString() << json(R"({"role":"assistant","content":""})");
    }

    void readsAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(QJsonValue, text);
        QFETCH(QString, tool);
        QFETCH(QJsonObject, arguments);
        QFETCH(QString, toolUseId);
        QFETCH(QJsonObject, rawMessage);
        // Parsing needs no server or token, so the body is handed straight to the static function.
        const AgentAPIResponse response = AgentAPIClient::parseResponse(body);
        QCOMPARE(response.text.has_value(), !text.isUndefined());
        if (response.text)
            QCOMPARE(*response.text, text.toString());
        QCOMPARE(response.toolCall.has_value(), !tool.isEmpty());
        // Guards the reads below. The comparison before it has already failed the test if a call
        // was expected and none came.
        if (response.toolCall) {
            QCOMPARE(response.toolCall->name, tool);
            QCOMPARE(response.toolCall->arguments, arguments);
            QCOMPARE(response.toolCall->toolUseId, toolUseId);
        }
        QCOMPARE(response.rawMessage, rawMessage);
    }
};

// No widgets are used here, so a QCoreApplication is enough; its event loop drives the sockets and
// timers.
QTEST_GUILESS_MAIN(AgentExchangeTest)
#include "AgentExchangeTest.moc"
