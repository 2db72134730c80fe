// The streamed rewrite against a real HTTP server on loopback: limits, tokens
// and the one refresh, status handling, the event reader, transport failures.

#include "AwaitTask.h"
#include "FakeTokenRefresher.h"
#include "TestBackendServer.h"
#include "model/APIService.h"
#include "model/SseReader.h"
#include "platform/net/AnswerLimit.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <zlib.h>

using namespace tovella;
using namespace tovella::test;

namespace {

// Sends rewrites through APIService to servers on loopback and checks what a consumer of the
// RewriteStream receives. A test scripts its answers in a TestBackendServer, or gives raw bytes to
// a RawSocketServer, points the client at that server, sets a token and starts the stream. readAll
// then drains the stream into an Outcome, which keeps the chunks that came before an error beside
// the error's text and kind. Most situations are rows of cases(); the helpers for compressed and
// oversized bodies serve the tests on damaged and endless answers. Answers have to be scripted
// before the request is started.
struct Outcome
{
    QStringList chunks;
    QString error; // description of the error that ended the stream; empty for a normal end
    std::optional<APIError::Kind> apiKind;
    std::optional<TransportError::Kind> transportKind;
};

// Asks for chunks until the stream gives an empty optional or throws. The stream is taken by
// value, so the coroutine holds its own handle and a caller may pass a temporary. A copy reads the
// same sequence, not a new request.
QCoro::Task<Outcome> readAll(RewriteStream stream)
{
    Outcome out;
    try {
        // The condition tests the optional, not the string in it: an empty chunk is still a chunk
        // and does not end the loop.
        while (auto chunk = co_await stream.next())
            out.chunks << *chunk;
    } catch (const APIError &e) {
        out.error = e.description();
        out.apiKind = e.kind();
    } catch (const TransportError &e) {
        out.error = e.description();
        out.transportKind = e.kind();
    } catch (const std::exception &e) {
        // An exception of another type is marked, so that its text cannot equal an expected error;
        // the general handler stands last so that the two specific ones are tried first.
        out.error = QStringLiteral("unexpected: ") + describeError(e);
    }
    co_return out;
}

// Gives n words parted by changing white space: before each third word comes a line break, a tab
// and a space, elsewhere one space. words(4) is "w w w", then the line break, tab and space, then
// "w". A counter that takes each white-space character for a border would count too many.
std::string words(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (i ? (i % 3 ? " " : "\n\t ") : "") + std::string("w");
    return s;
}

// The rows in cases() fill these fields by position, so a field added or moved in the middle
// shifts the meaning of the rows. Values left out at the end of a row take the defaults here: a
// token, a working refresh, one request and no refresh.
struct Case
{
    const char *name;
    // Given out in order, one per request; a row whose retry is not expected may still hold a
    // second answer, which must then stay unused.
    std::vector<ScriptedResponse> answers;
    QString text = QStringLiteral("hello");
    std::optional<QString> context;
    bool hasToken = true;
    bool refreshSucceeds = true;
    QStringList chunks;
    QString error;
    // Zero says that the call has to fail before anything is sent, as it does for the limits and
    // for a missing token.
    int requests = 1;
    int refreshes = 0;
};

ScriptedResponse ok(std::vector<std::string> pieces = {sseData(R"({"content":"done"})")})
{
    return ScriptedResponse::events(pieces);
}

// Builds a normal event answer and then marks how its connection breaks. By default the declared
// length is longer than what is sent.
ScriptedResponse dropped(
    std::vector<std::string> pieces, ScriptedResponse::Drop how = ScriptedResponse::Drop::ShortLength)
{
    auto r = ScriptedResponse::events(pieces);
    r.drop = how;
    return r;
}

// A gzip stream of text, flushed so that it decodes completely as far as it goes.
std::string gzipPrefix(const std::string &text)
{
    z_stream z {};
    // Window bits 15 + 16 tell zlib to write a gzip header and trailer around the deflate data
    // instead of the zlib wrapper.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The spare 256 bytes leave room for the header and the flush marker, which can make the
    // output of a short text longer than the text itself.
    std::string out(text.size() + 256, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    // A sync flush puts out all the input so far, up to a byte border, but writes no final block
    // and no trailer. A decoder can thus give back the whole text and still know that the stream
    // has not ended.
    deflate(&z, Z_SYNC_FLUSH);
    // avail_out holds the bytes left unused, so the difference is what deflate wrote.
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

// A whole compressed stream: gzip (with its header and trailer, window bits
// 31), zlib (15) or raw deflate data (-15).
std::string compressed(const std::string &text, int windowBits = 15 + 16)
{
    z_stream z {};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size this input can need with these settings, so the single
    // call with Z_FINISH below can complete the stream. It has to come after the initialisation,
    // since the bound depends on the settings.
    std::string out(deflateBound(&z, uLong(text.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    // Z_FINISH writes the last block and the trailer; this is what sets the result apart from that
    // of gzipPrefix.
    deflate(&z, Z_FINISH);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

// The process's peak resident memory in bytes since the last reset; none where
// the kernel does not keep it.
std::optional<qint64> peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The line looks like "VmHWM:   1234 kB": the first six characters are the label, the next
    // field is the number, and 1234 becomes 1234 x 1024 = 1263616 bytes.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    }
    return std::nullopt;
}

// Writing 5 to clear_refs makes Linux set the peak back to the present resident size. Where the
// file cannot be opened nothing happens, and a later growth is counted from the old peak.
void resetPeakResidentBytes()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// One event whose message (from "data: " to its last byte, without the blank
// line) is exactly bytes long.
std::string eventOfSize(qsizetype bytes)
{
    // Head and tail take 18 + 2 = 20 bytes, so a size of 100 gives 80 letters. The size must be at
    // least 20, because the subtraction is unsigned and would wrap round below that.
    const std::string head = "data: {\"content\":\"", tail = "\"}";
    return head + std::string(size_t(bytes) - head.size() - tail.size(), 'a') + tail + "\n\n";
}

// One rewrite against a loopback server giving answer; peakGrowth gets how
// far the process's peak resident memory rose meanwhile, where the kernel
// keeps it.
Outcome rewriteMeasured(const ScriptedResponse &answer, std::optional<qint64> &peakGrowth)
{
    TestBackendServer server;
    server.script("POST", "/api/rewrite", {answer});
    APIService api(server.url(QStringLiteral("/api")));
    api.setIdToken(QStringLiteral("t"));

    // The reset comes after the server holds its script and the client exists, so the memory they
    // already use is part of the starting value and not of the growth.
    resetPeakResidentBytes();
    const std::optional<qint64> before = peakResidentBytes();
    Outcome out = awaitTask(
        readAll(api.streamRewrite(QStringLiteral("x"), QStringLiteral("rewrite"), QStringLiteral("m"))));
    // Both readings are needed for a difference; if one is missing, peakGrowth stays as the caller
    // passed it, which is empty in the tests here.
    if (const std::optional<qint64> after = peakResidentBytes(); before && after)
        peakGrowth = *after - *before;
    return out;
}

// Expected for a missing token and also for whatever goes wrong after a 401: a failed refresh, a
// second 401, a 500 or a dropped connection on the retry. The second failure's own message is not
// shown.
const QString kSignIn = QStringLiteral("Please sign in to continue");
// Expected when the connection breaks, and also when the framing is complete but the body stops
// inside an event or a compressed stream.
const QString kLost = QStringLiteral("The network connection was lost.");

// Builds the whole table anew on each call. streams_data names the rows by index and streams looks
// them up in a second call, so the order must not depend on anything that changes between calls.
std::vector<Case> cases()
{
    // Words are runs between white space: 4999 words and "?!" make 5000 and pass. The row without
    // a token expects this message and not the sign-in one, which shows that the limit is checked
    // first.
    const QString tooManyWords = QStringLiteral("Text too long. Maximum 5000 words.");
    // Characters are counted as a reader sees them. The two wide ones below take six UTF-16 units,
    // so 9998 letters with them are 10004 units but 10000 characters, and pass; 9999 letters make
    // 10001 and fail.
    const QString tooMuchContext = QStringLiteral("Context too long. Maximum 10,000 characters.");
    // An emoji with a skin-tone modifier and a letter with a combining accent:
    // several code points, one character each.
    const QString wideCharacters
        = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD") + QStringLiteral("e\u0301");
    // Values stand in the order of the fields of Case: name, answers, text, context, token,
    // refresh, chunks, error, requests, refreshes. A row can expect chunks and an error together,
    // since what arrived before a failure is still handed over.
    return {
        // Limits come first, before the token and before any request.
        {"5000 words pass", {ok()}, QString::fromStdString(words(5000)), {}, true, true, {"done"}},
        {"5001 words fail", {ok()}, QString::fromStdString(words(5001)), {}, true, true, {}, tooManyWords, 0},
        {"white space around and between words", {ok()},
            QStringLiteral("  \t\n") + QString::fromStdString(words(5000))
                + QStringLiteral("\u2028 \u00a0\u0085 "),
            {}, true, true, {"done"}},
        {"punctuation counts as a word", {ok()}, QString::fromStdString(words(4999)) + QStringLiteral(" ?!"),
            {}, true, true, {"done"}},
        {"over the word limit without a token", {ok()}, QString::fromStdString(words(5001)), {}, false, true,
            {}, tooManyWords, 0},
        {"10000 characters of context pass", {ok()}, QStringLiteral("x"),
            QString(9998, QLatin1Char('a')) + wideCharacters, true, true, {"done"}},
        {"10001 characters of context fail", {ok()}, QStringLiteral("x"),
            QString(9999, QLatin1Char('a')) + wideCharacters, true, true, {}, tooMuchContext, 0},

        // Tokens and the single refresh.
        {"no token", {ok()}, QStringLiteral("x"), {}, false, true, {}, kSignIn, 0, 0},
        {"401 then success",
            {ScriptedResponse::json(401, R"({"content":"ignored"})"),
                ok({sseData(R"({"content":"second"})")})},
            QStringLiteral("x"), {}, true, true, {"second"}, {}, 2, 1},
        {"401 then 401", {ScriptedResponse::json(401, "{}"), ScriptedResponse::json(401, "{}")},
            QStringLiteral("x"), {}, true, true, {}, kSignIn, 2, 1},
        {"401 then 500",
            {ScriptedResponse::json(401, "{}"), ScriptedResponse::json(500, R"({"error":"boom"})")},
            QStringLiteral("x"), {}, true, true, {}, kSignIn, 2, 1},
        {"401 then a dropped connection", {ScriptedResponse::json(401, "{}"), dropped({"data: {\"con"})},
            QStringLiteral("x"), {}, true, true, {}, kSignIn, 2, 1},
        {"401 and the refresh fails", {ScriptedResponse::json(401, "{}"), ok()}, QStringLiteral("x"), {},
            true, false, {}, kSignIn, 1, 1},

        // Statuses of 400 and more.
        {"500 with a JSON error", {ScriptedResponse::json(500, R"({"error":"Model overloaded"})")},
            QStringLiteral("x"), {}, true, true, {}, QStringLiteral("Model overloaded")},
        {"502 with an HTML body", {ScriptedResponse::text(502, "<html>Bad gateway</html>")},
            QStringLiteral("x"), {}, true, true, {}, QStringLiteral("Server error: 502")},
        {"429 whose error is not a string", {ScriptedResponse::json(429, R"({"error":{"code":1}})")},
            QStringLiteral("x"), {}, true, true, {}, QStringLiteral("Server error: 429")},

        // Statuses below 400 and the event reader.
        {"200 with an empty body", {ScriptedResponse::json(200, "")}, QStringLiteral("x"), {}, true, true,
            {}},
        {"204", {ScriptedResponse::json(204, "")}, QStringLiteral("x"), {}, true, true, {}},
        // Bytes after the last blank line are a message that never ended: the
        // answer was cut, whatever its framing says.
        {"plain JSON without events", {ScriptedResponse::json(200, R"({"content":"plain"})")},
            QStringLiteral("x"), {}, true, true, {}, kLost},
        {"two events in order", {ok({sseData(R"({"content":"Hel"})") + sseData(R"({"content":"lo"})")})},
            QStringLiteral("x"), {}, true, true, {"Hel", "lo"}},
        {"events split across packets",
            {ok({"da", "ta: {\"content\":\"a\"}\n", "\ndata: {\"con", "tent\":\"b\"}\n\n"})},
            QStringLiteral("x"), {}, true, true, {"a", "b"}},
        {"payload on a later line", {ok({"event: message\ndata: {\"content\":\"x\"}\n\n"})},
            QStringLiteral("x"), {}, true, true, {"x"}},
        {"data: without a space is skipped",
            {ok({"data:{\"content\":\"x\"}\n\n" + sseData(R"({"content":"y"})")})}, QStringLiteral("x"), {},
            true, true, {"y"}},
        {"two data lines are skipped", {ok({"data: {\"content\":\"a\"}\ndata: {\"content\":\"b\"}\n\n"})},
            QStringLiteral("x"), {}, true, true, {}},
        {"content then error",
            {ok({sseData(R"({"content":"part","error":"Quota exceeded"})")
                + sseData(R"({"content":"never"})")})},
            QStringLiteral("x"), {}, true, true, {"part"}, QStringLiteral("Quota exceeded")},
        {"empty, numeric and null content",
            {ok({sseData(R"({"content":""})") + sseData(R"({"content":5})")
                + sseData(R"({"content":null})")})},
            QStringLiteral("x"), {}, true, true, {""}},
        {"an error that is not a string is ignored", {ok({sseData(R"({"content":"a","error":42})")})},
            QStringLiteral("x"), {}, true, true, {"a"}},
        {"a last message without a blank line is dropped",
            {ok({sseData(R"({"content":"a"})") + "data: {\"content\":\"b\"}\n"})}, QStringLiteral("x"), {},
            true, true, {"a"}, kLost},
        {"a framed answer cut inside an event",
            {ok({sseData(R"({"content":"The quick "})"), "data: {\"content\":\"brown"})}, QStringLiteral("x"),
            {}, true, true, {"The quick "}, kLost},
        {"white space after the last event", {ok({sseData(R"({"content":"a"})") + "\n\r\n"})},
            QStringLiteral("x"), {}, true, true, {"a"}},
        {"CRLF is never a blank line",
            {ok({"data: {\"content\":\"a\"}\r\n\r\ndata: {\"content\":\"b\"}\r\n\r\n"})}, QStringLiteral("x"),
            {}, true, true, {}, kLost},
        {"a character split across packets", {ok({"data: {\"content\":\"caf\xC3", "\xA9\"}\n\n"})},
            QStringLiteral("x"), {}, true, true, {QStringLiteral("caf\u00e9")}},
        // Invalid UTF-8 poisons everything after it; the answer is incomplete, not finished.
        {"invalid UTF-8",
            {ok({sseData(R"({"content":"ok"})") + "data: {\"content\":\"\xFF\"}\n\n"
                + sseData(R"({"content":"lost"})")})},
            QStringLiteral("x"), {}, true, true, {"ok"}, QStringLiteral("Failed to process response")},

        // Transport failures reach the consumer unchanged, after the chunks before them.
        // However the answer breaks off, it never ends as if it were complete.
        {"connection dropped mid-answer",
            {dropped({sseData(R"({"content":"first"})"), "data: {\"content\":\"se"})}, QStringLiteral("x"),
            {}, true, true, {"first"}, QStringLiteral("The network connection was lost.")},
        {"chunked, closed with the last data",
            {dropped({sseData(R"({"content":"The quick "})")}, ScriptedResponse::Drop::ChunkedWithLastData)},
            QStringLiteral("x"), {}, true, true, {"The quick "},
            QStringLiteral("The network connection was lost.")},
        {"chunked, closed after a pause",
            {dropped({sseData(R"({"content":"The quick "})")}, ScriptedResponse::Drop::ChunkedAfterPause)},
            QStringLiteral("x"), {}, true, true, {"The quick "},
            QStringLiteral("The network connection was lost.")},
        {"chunked, closed mid-event",
            {dropped({sseData(R"({"content":"a"})"), "data: {\"con"},
                ScriptedResponse::Drop::ChunkedWithLastData)},
            QStringLiteral("x"), {}, true, true, {"a"}, QStringLiteral("The network connection was lost.")},
        {"chunked 500, closed early", {[] {
             // A lambda called on the spot is used because the status has to be changed after the
             // answer is built. The cut error body must give the lost connection, neither the half
             // message in it nor "Server error: 500".
             auto r = dropped({"{\"error\":\"Model ov"}, ScriptedResponse::Drop::ChunkedWithLastData);
             r.status = 500;
             return r;
         }()},
            QStringLiteral("x"), {}, true, true, {}, QStringLiteral("The network connection was lost.")},
    };
}

} // namespace

// Lets a whole answer be a column of a data table. The macro has to stand at global scope and name
// the type in full.
Q_DECLARE_METATYPE(tovella::test::ScriptedResponse)

class TestStreamRewrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The table holds just an index, so Case itself need not be a type that QVariant can carry.
    void streams_data()
    {
        QTest::addColumn<int>("index");
        const auto all = cases();
        for (size_t i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].name) << int(i);
    }

    void streams()
    {
        QFETCH(int, index);
        // The row is copied because the vector is a temporary that is gone at the end of this
        // line.
        const Case c = cases()[size_t(index)];
        TestBackendServer server;
        server.script("POST", "/api/rewrite", c.answers);
        APIService api(server.url(QStringLiteral("/api")));
        FakeTokenRefresher refresher(&api);
        // The refresher and the token have to be in place before streamRewrite is called; without
        // a token the call is expected to end with no refresh tried.
        api.setTokenRefresher(&refresher);
        if (!c.refreshSucceeds)
            refresher.failing = true;
        if (c.hasToken)
            api.setIdToken(QStringLiteral("old-token"));

        // The stream is read to its end before the checks, so the counts of requests and refreshes
        // below are final.
        const Outcome out = awaitTask(readAll(
            api.streamRewrite(c.text, QStringLiteral("rewrite"), QStringLiteral("m1"), {}, {}, c.context)));
        QCOMPARE(out.chunks, c.chunks);
        QCOMPARE(out.error, c.error);
        QCOMPARE(int(server.requests("/api/rewrite").size()), c.requests);
        QCOMPARE(refresher.calls, c.refreshes);
        // Holds for the rows where a refresh led to a retry. The second request has to carry the
        // refreshed token; sending the old one again would just earn another 401.
        if (c.refreshes == 1 && c.requests == 2) {
            const auto sent = server.requests("/api/rewrite");
            QCOMPARE(sent[0].header("Authorization"), std::string("Bearer old-token"));
            QCOMPARE(sent[1].header("Authorization"), std::string("Bearer fresh-1"));
        }
    }

    // Payloads read exactly as a JSON parser reads them, whichever road the
    // reader takes: broken JSON is skipped, however close to an event it looks.
    void payloadsReadAsJson_data()
    {
        // A message is given as the reader sees it between two blank lines, with its "data: "
        // prefix. When parsed is false no event may come out of it.
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QVariant>("content");
        QTest::addColumn<QVariant>("error");
        // An invalid QVariant stands for a field that the event does not have, which is different
        // from an empty string.
        const QVariant none;
        QTest::newRow("plain") << QByteArray("data: {\"content\":\"plain\"}") << true << QVariant("plain")
                               << none;
        QTest::newRow("white space and short escapes")
            << QByteArray("data: \t{ \"content\" :\r\n\"a\\\"b\\\\c\\/d\\n\\t\\b\\f\\r\" }\n ") << true
            << QVariant("a\"b\\c/d\n\t\b\f\r") << none;
        // The two escapes are the halves of a surrogate pair and must be joined: d83d and de00
        // give the single character U+1F600.
        QTest::newRow("unicode escape") << QByteArray("data: {\"content\":\"caf\\u00e9 \\ud83d\\ude00\"}")
                                        << true << QVariant(QStringLiteral("caf\u00e9 \U0001F600")) << none;
        QTest::newRow("raw UTF-8") << QByteArray("data: {\"content\":\"caf\xC3\xA9\"}") << true
                                   << QVariant(QStringLiteral("caf\u00e9")) << none;
        QTest::newRow("content and error") << QByteArray("data: {\"content\":\"x\",\"error\":\"e\"}") << true
                                           << QVariant("x") << QVariant("e");
        // The JSON is sound, so there is an event, but its content is absent: a value of another
        // type is left out and not turned into text.
        QTest::newRow("content that is a number")
            << QByteArray("data: {\"content\":5}") << true << none << none;
        QTest::newRow("text after the object")
            << QByteArray("data: {\"content\":\"x\"} y") << false << none << none;
        // An object that looks whole up to its first closing brace is still refused, because JSON
        // allows nothing but white space after it.
        QTest::newRow("two closing braces")
            << QByteArray("data: {\"content\":\"x\"}}") << false << none << none;
        QTest::newRow("escape at the end") << QByteArray("data: {\"content\":\"x\\") << false << none << none;
        QTest::newRow("unterminated string")
            << QByteArray("data: {\"content\":\"x}") << false << none << none;
        // A string is valid JSON by itself, but a payload has to be an object.
        QTest::newRow("no object") << QByteArray("data: \"content\"") << false << none << none;
    }

    void payloadsReadAsJson()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, parsed);
        QFETCH(QVariant, content);
        QFETCH(QVariant, error);
        const auto event = SseReader::parseMessage(message);
        QCOMPARE(event.has_value(), parsed);
        // A refused message has no event to look into, and reading through the empty optional
        // would be undefined.
        if (!event)
            return;
        // Presence is compared before the value, so an event field that should be absent fails
        // here even if its text is empty.
        QCOMPARE(event->content.has_value(), content.isValid());
        if (content.isValid())
            QCOMPARE(*event->content, content.toString());
        QCOMPARE(event->error.has_value(), error.isValid());
        if (error.isValid())
            QCOMPARE(*event->error, error.toString());
    }

    void requestCarriesInputsExactly_data()
    {
        QTest::addColumn<QVariant>("tone");
        QTest::addColumn<QVariant>("language");
        QTest::addColumn<QVariant>("context");
        // QJsonObject gives its keys sorted, so the lists here are in alphabetical order and not
        // in the order in which the request is built.
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("required only")
            << QVariant() << QVariant() << QVariant() << QStringList {"action", "model", "text"};
        QTest::newRow("tone and language")
            << QVariant(QStringLiteral("witty")) << QVariant(QStringLiteral("french")) << QVariant()
            << QStringList {"action", "language", "model", "text", "tone"};
        // The context is a valid QVariant with an empty string in it, so the key must be sent; a
        // test for emptiness instead of presence would drop it.
        QTest::newRow("empty context is sent") << QVariant() << QVariant() << QVariant(QString(""))
                                               << QStringList {"action", "context", "model", "text"};
    }

    void requestCarriesInputsExactly()
    {
        QFETCH(QVariant, tone);
        QFETCH(QVariant, language);
        QFETCH(QVariant, context);
        QFETCH(QStringList, keys);
        // An invalid variant becomes an absent argument, and a valid one is passed on even when
        // its string is empty.
        auto opt = [](const QVariant &v) {
            return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
        };

        TestBackendServer server;
        server.script("POST", "/api/rewrite", {ok()});
        APIService api(server.url(QStringLiteral("/api")));
        api.setIdToken(QString()); // an empty token is still a token
        // The spaces at the start, the double space and the line break must reach the server as
        // they are; trimming would change the user's text.
        const QString text = QStringLiteral("  Keep  my spacing\n");
        awaitTask(readAll(api.streamRewrite(text, QStringLiteral("translate"), QStringLiteral("fast-1"),
            opt(tone), opt(language), opt(context))));
        const auto sent = server.requests("/api/rewrite");
        // The count is checked first, because the lines below index the first request.
        QCOMPARE(sent.size(), size_t(1));
        // "Bearer " and an empty token; the peer trims the trailing space as HTTP allows.
        QCOMPARE(sent[0].header("Authorization"), std::string("Bearer"));
        QCOMPARE(sent[0].header("Content-Type"), std::string("application/json"));
        const QJsonObject body = sent[0].jsonBody();
        // Comparing the whole key list also catches keys that should be left out, for example a
        // tone sent as null.
        QCOMPARE(body.keys(), keys);
        QCOMPARE(body.value("text").toString(), text);
        QCOMPARE(body.value("action").toString(), QStringLiteral("translate"));
        QCOMPARE(body.value("model").toString(), QStringLiteral("fast-1"));
        if (tone.isValid())
            QCOMPARE(body.value("tone").toString(), tone.toString());
        if (context.isValid())
            QCOMPARE(body.value("context").toString(), QString(""));
    }

    void chunksArriveBeforeTheAnswerEnds()
    {
        TestBackendServer server;
        // The server waits 800 ms between the two events, which gives the check below time to see
        // the first one alone.
        server.script("POST", "/api/rewrite",
            {ScriptedResponse::events(
                {sseData(R"({"content":"early"})"), sseData(R"({"content":"late"})")}, 800)});
        APIService api(server.url(QStringLiteral("/api")));
        api.setIdToken(QStringLiteral("t"));
        // Nobody calls next() yet: the request has to run and queue its chunks without a reader,
        // which is what pending() shows.
        RewriteStream stream
            = api.streamRewrite(QStringLiteral("x"), QStringLiteral("rewrite"), QStringLiteral("m"));
        // The first chunk is there while the second is still being held back by the server.
        QTRY_COMPARE_WITH_TIMEOUT(int(stream.pending()), 1, 5000);
        QVERIFY(!stream.isFinished());
        // readAll gets a copy of the handle and still receives the chunk that was waiting, as both
        // handles share one queue.
        const Outcome out = awaitTask(readAll(stream));
        QCOMPARE(out.chunks, (QStringList {"early", "late"}));
    }

    // The server pauses for 5000 ms after its first event while the client allows 300 ms of
    // silence, so the stream must fail between the two events and keep the first.
    void idleTimeoutEndsTheStream()
    {
        TestBackendServer server;
        server.script("POST", "/api/rewrite",
            {ScriptedResponse::events({sseData(R"({"content":"a"})"), sseData(R"({"content":"b"})")}, 5000)});
        APIService api(server.url(QStringLiteral("/api")));
        // Set before the request is started, so that this stream runs with the short limit.
        api.setStreamTimeoutMs(300);
        api.setIdToken(QStringLiteral("t"));
        const Outcome out = awaitTask(
            readAll(api.streamRewrite(QStringLiteral("x"), QStringLiteral("rewrite"), QStringLiteral("m"))));
        QCOMPARE(out.chunks, QStringList {"a"});
        QCOMPARE(out.transportKind, std::optional(TransportError::Kind::Timeout));
        QCOMPARE(out.error, QStringLiteral("The request timed out."));
    }

    // One event may hold up to the answer bound; past it the answer is
    // damaged, and no more of it is read or decoded: a gigabyte that
    // compresses to a megabyte fails at the bound, whatever its status.
    void answerPastTheBoundIsDamaged_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        // Zero marks a row that must fail; the content is then not compared.
        QTest::addColumn<qsizetype>("contentBytes");
        QTest::addColumn<QString>("error");
        const QString damaged = QStringLiteral("The server's answer arrived damaged.");
        // Shifting 1 by 30 gives 1073741824 bytes. The shift is done in 64 bits, so larger sizes
        // would not overflow either.
        constexpr qint64 gigabyte = qint64(1) << 30;
        // The bound counts the message with its frame. The frame of an empty content is 20 bytes,
        // so a bound of 4 MiB, 4194304, leaves 4194284 letters.
        const qsizetype atBound
            = net::kMaxAnswerBytes - qsizetype(std::string("data: {\"content\":\"\"}").size());

        const std::string largest = eventOfSize(net::kMaxAnswerBytes);
        // The large event is cut at 1000 and 3001000 bytes, so it has to be put together from
        // pieces. The small event after it shows that reading goes on once an event of the full
        // size is done; both texts together stay 19 bytes below the bound.
        QTest::newRow("largest event, in pieces") << ScriptedResponse::events({largest.substr(0, 1000),
            largest.substr(1000, 3'000'000), largest.substr(3'001'000) + sseData(R"({"content":"!"})")})
                                                  << atBound << QString();
        ScriptedResponse compressedLargest
            = ScriptedResponse::events({compressed(largest + sseData(R"({"content":"!"})"))});
        // Without this header the client would take the gzip bytes for event text.
        compressedLargest.headers = {{"Content-Encoding", "gzip"}};
        QTest::newRow("largest event, compressed") << compressedLargest << atBound << QString();
        // Differs from the first row by one letter, which fixes the border: a message of exactly
        // the bound passes and one byte more fails.
        QTest::newRow("one byte past the bound")
            << ScriptedResponse::events({eventOfSize(net::kMaxAnswerBytes + 1)}) << qsizetype(0) << damaged;
        QTest::newRow("a gigabyte in one event")
            << ScriptedResponse::gzipBomb(200, "data: {\"content\":\"", gigabyte) << qsizetype(0) << damaged;
        // The body of a failure is read for its error message, so it needs the same bound as a
        // stream of events.
        QTest::newRow("a gigabyte in a failure's body")
            << ScriptedResponse::gzipBomb(500, "{\"error\":\"", gigabyte) << qsizetype(0) << damaged;
    }

    void answerPastTheBoundIsDamaged()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(qsizetype, contentBytes);
        QFETCH(QString, error);
        std::optional<qint64> peakGrowth;
        const Outcome out = rewriteMeasured(answer, peakGrowth);
        QCOMPARE(out.error, error);
        if (contentBytes > 0) {
            // The large event and the "!" behind it. The size is compared before the first chunk
            // is taken, since front() needs a list that is not empty.
            QCOMPARE(out.chunks.size(), 2);
            QCOMPARE(out.chunks.front().size(), contentBytes);
        }
        // Without the bound the gigabyte is held whole, several times over.
        if (peakGrowth)
            QVERIFY2(*peakGrowth < 512 * 1024 * 1024,
                qPrintable(QStringLiteral("peak grew by %1 MB").arg(*peakGrowth >> 20)));
    }

    // Many small events add up to the same bound as one large one, counted in
    // the text's UTF-8 bytes: a megabyte of gzip made of valid 4 KB events
    // holds a gigabyte of text, and must fail at the bound, not after it.
    void wholeAnswerPastTheBoundIsDamaged_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<qsizetype>("textBytes"); // the whole text, UTF-8; 0 when damaged
        const std::string ascii = sse(QString(4096, QLatin1Char('a')));
        // 2048 letters of two bytes each make 4096 bytes in UTF-8. If the bound were counted in
        // characters, this text would look half as large and the last letter of the row below
        // would not be noticed.
        const std::string accented = sse(QString(2048, QChar(0xe9))); // 4 KB of "é"
        // With a bound of 4 MiB this is 1024 events. The bound has to be a multiple of 4096, or
        // the rows that expect exactly the bound would fall short of it.
        const qint64 eventsAtBound = net::kMaxAnswerBytes / 4096;

        QTest::newRow("4 MiB in 4 KB events")
            << ScriptedResponse::gzipRepeated(200, "", ascii, eventsAtBound) << net::kMaxAnswerBytes;
        // The extra event adds a single byte to a text that already fills the bound, so the sum
        // over the events must be what fails, as no event is large by itself.
        QTest::newRow("a byte past, in 4 KB events") << ScriptedResponse::gzipRepeated(200, "", ascii,
            eventsAtBound, sse(QStringLiteral("!"))) << qsizetype(0);
        QTest::newRow("4 MiB of two-byte letters")
            << ScriptedResponse::gzipRepeated(200, "", accented, eventsAtBound) << net::kMaxAnswerBytes;
        QTest::newRow("a letter past, two-byte letters") << ScriptedResponse::gzipRepeated(200, "", accented,
            eventsAtBound, sse(QString(QChar(0xe9)))) << qsizetype(0);
        // 1073741824 / 4096 = 262144 events; expected to stop after the first 1024 or so, not
        // after decoding them all.
        QTest::newRow("a gigabyte in 4 KB events")
            << ScriptedResponse::gzipRepeated(200, "", ascii, (qint64(1) << 30) / 4096) << qsizetype(0);
    }

    void wholeAnswerPastTheBoundIsDamaged()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(qsizetype, textBytes);
        std::optional<qint64> peakGrowth;
        const Outcome out = rewriteMeasured(answer, peakGrowth);
        // Joined and turned into UTF-8, because the bound is in bytes; for the two-byte letters
        // the length of the string would be half of it.
        const qsizetype received = out.chunks.join(QString()).toUtf8().size();
        if (textBytes > 0) {
            QCOMPARE(out.error, QString());
            QCOMPARE(received, textBytes);
        } else {
            QCOMPARE(out.error, QStringLiteral("The server's answer arrived damaged."));
            QCOMPARE(out.transportKind, std::optional(TransportError::Kind::CorruptBody));
            // Events that came before the bound may have been delivered, so the amount is not
            // fixed, but it must not exceed the bound.
            QVERIFY(received <= net::kMaxAnswerBytes);
        }
        // Stricter than for one large event: small events can be handed on as they come, so the
        // growth has to stay below 256 MB.
        if (peakGrowth)
            QVERIFY2(*peakGrowth < 256 * 1024 * 1024,
                qPrintable(QStringLiteral("peak grew by %1 MB").arg(*peakGrowth >> 20)));
    }

    // A compressed body that breaks part-way: the events before the damage
    // arrive, then the stream fails; it never ends as if complete.
    void bodyThatFailsToDecompress()
    {
        TestBackendServer server;
        // The first piece decodes completely and ends on a byte border. The next byte, ff, is then
        // read as a block header, and its block type 3 does not exist in deflate, so decoding must
        // fail there. The pause of 50 ms sends the two pieces apart.
        ScriptedResponse answer = ScriptedResponse::events(
            {gzipPrefix(sseData(R"({"content":"The quick "})")), std::string(8, '\xff')}, 50);
        answer.headers = {{"Content-Encoding", "gzip"}};
        server.script("POST", "/api/rewrite", {answer});
        APIService api(server.url(QStringLiteral("/api")));
        api.setIdToken(QStringLiteral("t"));
        const Outcome out = awaitTask(
            readAll(api.streamRewrite(QStringLiteral("x"), QStringLiteral("rewrite"), QStringLiteral("m"))));
        QCOMPARE(out.chunks, QStringList {"The quick "});
        // The connection itself ended properly, so this is a corrupt body and not a lost
        // connection.
        QCOMPARE(out.transportKind, std::optional(TransportError::Kind::CorruptBody));
    }

    // A compressed answer whose framing is complete (the last chunk, or the
    // close of a connection without a length) while its compressed stream is
    // not: the events before the cut arrive, then the stream fails.
    void compressedAnswerCutShort_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("body");
        // Chooses how the body ends: by the last chunk when false, by the close of the connection
        // when true.
        QTest::addColumn<bool>("untilClose");
        QTest::addColumn<QStringList>("chunks");
        QTest::addColumn<QString>("error");

        const std::string events
            = sseData(R"({"content":"The quick "})") + sseData(R"({"content":"brown fox"})");
        const std::string whole = compressed(events);
        const QStringList both {"The quick ", "brown fox"};
        // Keeps the length of the string, so zero bytes inside the compressed data do not cut it
        // short.
        auto bytes = [](const std::string &s) { return QByteArray::fromStdString(s); };
        QTest::newRow("whole gzip") << QByteArray("gzip") << bytes(whole) << false << both << QString();
        QTest::newRow("whole gzip, until close")
            << QByteArray("gzip") << bytes(whole) << true << both << QString();
        // Servers send two formats under the name deflate, one with the zlib wrapper and one
        // without; this row and the next expect both to be read.
        QTest::newRow("whole zlib deflate")
            << QByteArray("deflate") << bytes(compressed(events, 15)) << false << both << QString();
        QTest::newRow("whole raw deflate")
            << QByteArray("deflate") << bytes(compressed(events, -15)) << false << both << QString();
        // The first ten bytes are just the gzip header, so not a single byte of text can be
        // decoded and no chunk is expected.
        QTest::newRow("gzip cut at the start")
            << QByteArray("gzip") << bytes(whole.substr(0, 10)) << false << QStringList() << kLost;
        // The text loses its last five bytes before it is compressed, so the second event has no
        // end. What was flushed decodes fully, and the first event alone is delivered.
        QTest::newRow("gzip cut in the middle")
            << QByteArray("gzip") << bytes(gzipPrefix(events.substr(0, events.size() - 5))) << false
            << QStringList {"The quick "} << kLost;
        // The trailer is the last eight bytes, a checksum and the length. The text decodes in full
        // and both events arrive, yet without the trailer nothing proves that it is complete, so
        // the stream must still fail.
        QTest::newRow("gzip without its trailer")
            << QByteArray("gzip") << bytes(whole.substr(0, whole.size() - 8)) << false << both << kLost;
        QTest::newRow("gzip without its trailer, until close")
            << QByteArray("gzip") << bytes(whole.substr(0, whole.size() - 8)) << true << both << kLost;
        // One missing byte has to count as much as a missing trailer; the reader may not stop
        // caring once the last block is decoded.
        QTest::newRow("gzip without the last trailer byte")
            << QByteArray("gzip") << bytes(whole.substr(0, whole.size() - 1)) << false << both << kLost;
        // The client offers gzip and deflate. A body under another name must be refused as damaged
        // without trying to read it, even though these bytes are in fact gzip.
        QTest::newRow("an encoding nobody asked for")
            << QByteArray("br") << bytes(whole) << false << QStringList()
            << QStringLiteral("The server's answer arrived damaged.");
    }

    void compressedAnswerCutShort()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, body);
        QFETCH(bool, untilClose);
        QFETCH(QStringList, chunks);
        QFETCH(QString, error);

        TestBackendServer server;
        // Held outside the branch so that the raw server lives until the stream has been read.
        std::unique_ptr<RawSocketServer> raw;
        QString base;
        if (untilClose) {
            // No length and no chunks: the close of the connection ends the body.
            raw = std::make_unique<RawSocketServer>("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n"
                                                    "Content-Encoding: "
                + encoding + "\r\nConnection: close\r\n\r\n" + body);
            base = raw->url(QStringLiteral("/api"));
        } else {
            // Two chunks, the second cut anywhere in the compressed stream.
            const qsizetype half = body.size() / 2;
            ScriptedResponse answer
                = ScriptedResponse::events({body.left(half).toStdString(), body.mid(half).toStdString()}, 20);
            // Assigned after events() has built the answer, so that the bytes keep their chunked
            // framing and are labelled with the row's encoding.
            answer.headers = {{"Content-Encoding", encoding.toStdString()}};
            server.script("POST", "/api/rewrite", {answer});
            base = server.url(QStringLiteral("/api"));
        }
        APIService api(base);
        api.setIdToken(QStringLiteral("t"));
        const Outcome out = awaitTask(
            readAll(api.streamRewrite(QStringLiteral("x"), QStringLiteral("rewrite"), QStringLiteral("m"))));
        QCOMPARE(out.chunks, chunks);
        QCOMPARE(out.error, error);
        // The request is looked up in the scripted server, which is not used in the rows that end
        // by closing the connection.
        if (!untilClose) {
            const auto sent = server.requests("/api/rewrite");
            QCOMPARE(sent.size(), size_t(1));
            QCOMPARE(sent[0].header("Accept-Encoding"), std::string("gzip, deflate"));
        }
    }

    // A connection reset part-way through a chunked answer.
    void resetStream()
    {
        // The chunk length is hexadecimal: 20 is 32 bytes, the 30 characters of the event line and
        // its two line breaks. The closing chunk of length zero is left out, so the answer is
        // unfinished when the connection goes.
        RawSocketServer raw(
            "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nTransfer-Encoding: chunked\r\n\r\n"
            "20\r\ndata: {\"content\":\"The quick \"}\n\n\r\n",
            true);
        APIService api(raw.url(QStringLiteral("/api")));
        api.setIdToken(QStringLiteral("t"));
        const Outcome out = awaitTask(
            readAll(api.streamRewrite(QStringLiteral("x"), QStringLiteral("rewrite"), QStringLiteral("m"))));
        QCOMPARE(out.chunks, QStringList {"The quick "});
        // The whole event before the reset is kept, and the failure is told as a lost connection.
        QCOMPARE(out.transportKind, std::optional(TransportError::Kind::ConnectionLost));
    }

    // A peer whose answer is not HTTP: the stream ends with a network error, never hangs.
    void answerThatIsNotHttp_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("another protocol") << QByteArray("SSH-2.0-not-a-web-server\r\n");
        QTest::newRow("broken status line") << QByteArray("HTTP/1.1 abc\r\n\r\n");
        QTest::newRow("binary") << QByteArray("\x16\x03\x01\x00\x05hello");
    }

    void answerThatIsNotHttp()
    {
        QFETCH(QByteArray, answer);
        RawSocketServer raw(answer);
        APIService api(raw.url(QStringLiteral("/api")));
        api.setIdToken(QStringLiteral("t"));
        const Outcome out = awaitTask(
            readAll(api.streamRewrite(QStringLiteral("x"), QStringLiteral("rewrite"), QStringLiteral("m"))));
        QVERIFY(out.chunks.isEmpty());
        // Unlike a broken connection, this reaches the consumer as an APIError, with "Network
        // error: " before the text; code that looks for a TransportError would miss it.
        QCOMPARE(out.apiKind, std::optional(APIError::Kind::networkError));
        QCOMPARE(out.error, QStringLiteral("Network error: The server's answer could not be understood."));
    }

    void refusedConnectionIsATransportError()
    {
        int port;
        {
            // The server lives just long enough to be given a free port. When the block ends
            // nobody listens there, so the connection is refused at once instead of timing out.
            TestBackendServer closed;
            port = closed.port();
        }
        APIService api(QStringLiteral("http://127.0.0.1:%1/api").arg(port));
        api.setIdToken(QStringLiteral("t"));
        const Outcome out = awaitTask(
            readAll(api.streamRewrite(QStringLiteral("x"), QStringLiteral("rewrite"), QStringLiteral("m"))));
        QCOMPARE(out.transportKind, std::optional(TransportError::Kind::ConnectionRefused));
    }

    // Letting go of the stream is not the same as ending it: the request goes on without a reader.
    // To stop the transfer a consumer has to call finish(), as the next test does.
    void consumerThatStopsEarlyLeavesTheRequestRunning()
    {
        TestBackendServer server;
        server.script("POST", "/api/rewrite",
            {ScriptedResponse::events(
                {sseData(R"({"content":"1"})"), sseData(R"({"content":"2"})"), sseData(R"({"content":"3"})")},
                200)});
        APIService api(server.url(QStringLiteral("/api")));
        api.setIdToken(QStringLiteral("t"));
        {
            // The block limits the life of the handle; it is destroyed with two events still to
            // come.
            RewriteStream stream
                = api.streamRewrite(QStringLiteral("x"), QStringLiteral("rewrite"), QStringLiteral("m"));
            const auto first = awaitTask(stream.next());
            QCOMPARE(first, std::optional<QString>(QStringLiteral("1")));
        } // the consumer lets go
        // Three events 200 ms apart take less than a second, so five seconds leave ample room on a
        // slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(server.completedAnswers(), 1, 5000);
    }

    // A consumer that ends the sequence itself (a superseded request) stops the
    // transfer: the server sees the connection go long before its answer ends.
    void consumerThatEndsTheStreamStopsTheTransfer()
    {
        TestBackendServer server;
        // A hundred events 100 ms apart keep the server busy for about ten seconds, far beyond the
        // three-second limit below.
        std::vector<std::string> pieces(100, sseData(R"({"content":"x"})"));
        server.script("POST", "/api/rewrite", {ScriptedResponse::events(pieces, 100)});
        APIService api(server.url(QStringLiteral("/api")));
        api.setIdToken(QStringLiteral("t"));
        RewriteStream stream
            = api.streamRewrite(QStringLiteral("x"), QStringLiteral("rewrite"), QStringLiteral("m"));
        // Waiting for the first chunk makes sure that the transfer is under way before it is
        // stopped.
        QCOMPARE(awaitTask(stream.next()), std::optional<QString>(QStringLiteral("x")));
        // The exception passed in becomes the end of the sequence: a later reader gets this error,
        // not a normal end, and can tell a cancelled answer from a complete one.
        stream.finish(
            std::make_exception_ptr(TransportError(net::transportFailure(net::TransportKind::Cancelled))));
        // Written to the end, the answer would take ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(server.completedAnswers(), 1, 3000);
        const Outcome out = awaitTask(readAll(stream));
        QCOMPARE(out.transportKind, std::optional(TransportError::Kind::Cancelled));
        // Ending the stream must not lead to a second attempt.
        QCOMPARE(int(server.requests("/api/rewrite").size()), 1);
    }

    // The client going away ends what is still running, after the chunks that came.
    void destroyingTheClientEndsTheStream()
    {
        TestBackendServer server;
        // The gap of three seconds makes sure that the second event has not been sent when the
        // client is destroyed.
        server.script("POST", "/api/rewrite",
            {ScriptedResponse::events({sseData(R"({"content":"1"})"), sseData(R"({"content":"2"})")}, 3000)});
        // Held by pointer so that the client can be destroyed in the middle of the test while the
        // stream handle lives on.
        auto api = std::make_unique<APIService>(server.url(QStringLiteral("/api")));
        api->setIdToken(QStringLiteral("t"));
        RewriteStream stream
            = api->streamRewrite(QStringLiteral("x"), QStringLiteral("rewrite"), QStringLiteral("m"));
        QCOMPARE(awaitTask(stream.next()), std::optional<QString>(QStringLiteral("1")));
        api.reset();
        // Reading after the client is gone must end and not hang. The first chunk was already
        // taken above, so nothing but the cancellation is left.
        const Outcome out = awaitTask(readAll(stream));
        QVERIFY(out.chunks.isEmpty());
        QCOMPARE(out.transportKind, std::optional(TransportError::Kind::Cancelled));
    }
};

QTEST_GUILESS_MAIN(TestStreamRewrite)
#include "tst_streamrewrite.moc"
