// The agent client's own work for one request with a long conversation: a
// history of 100 messages and about 200 KB, the prompt and the tools put into
// one compact body, and the answer read back and appended. The network is not
// part of it. In the same run, a plain reference does the same with
// QJsonDocument alone: it writes the same body, reads the same answer and
// appends its message to a copy of the history; ratio_to_reference is our
// time over its. The target: under 5 ms a request.

#include "agent/AgentAPIClient.h"
#include "agent/AgentService.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

QJsonArray makeHistory(int messages, qsizetype bytes)
{
    const QString filler
        = QStringLiteral("Lorem ipsum dolor sit amet, caf\u00e9 \u2014 na\u00efve r\u00e9sum\u00e9. ")
              .repeated(int(bytes / messages / 56) + 1)
              .left(bytes / messages);
    QJsonArray history;
    for (int i = 0; i < messages; ++i) {
        switch (i % 3) {
        case 0:
            history.append(QJsonObject {
                {QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), filler}});
            break;
        case 1:
            history.append(QJsonObject {{QStringLiteral("role"), QStringLiteral("assistant")},
                {QStringLiteral("content"),
                    QJsonArray {QJsonObject {{QStringLiteral("type"), QStringLiteral("text")},
                                    {QStringLiteral("text"), filler}},
                        QJsonObject {{QStringLiteral("type"), QStringLiteral("tool_use")},
                            {QStringLiteral("id"), QStringLiteral("toolu_%1").arg(i)},
                            {QStringLiteral("name"), QStringLiteral("search_files")},
                            {QStringLiteral("input"),
                                QJsonObject {{QStringLiteral("query"), QStringLiteral("tax")}}}}}}});
            break;
        default:
            history.append(QJsonObject {{QStringLiteral("role"), QStringLiteral("user")},
                {QStringLiteral("content"),
                    QJsonArray {QJsonObject {{QStringLiteral("type"), QStringLiteral("tool_result")},
                        {QStringLiteral("tool_use_id"), QStringLiteral("toolu_%1").arg(i - 1)},
                        {QStringLiteral("content"), filler}}}}});
        }
    }
    return history;
}

const QByteArray kAnswer
    = R"({"text":"I'll draft that for you.","tool_call":{"name":"draft_email","arguments":{"to":["bob@example.com"],"subject":"Lunch","body":"Hi Bob,\n\nNoon on Friday?\n\nBest,\nAda"}},"raw_message":{"role":"assistant","content":[{"type":"text","text":"I'll draft that for you."},{"type":"tool_use","id":"toolu_99","name":"draft_email","input":{"to":["bob@example.com"],"subject":"Lunch","body":"Hi Bob,\n\nNoon on Friday?\n\nBest,\nAda"}}]}})";

void BM_AgentRequest(benchmark::State &state)
{
    const QJsonArray history = makeHistory(100, 200 * 1024);
    const QString prompt
        = tovella::AgentService::buildSystemPrompt(QDateTime::currentDateTimeUtc(), QTimeZone::utc(),
            QStringLiteral("Ada Lovelace"), {QStringLiteral("ada@example.com")}, std::nullopt, std::nullopt);
    const QJsonArray &tools = tovella::AgentService::toolDefinitions();
    qsizetype bodyBytes = 0;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        // Each side's clock stops before its values are let go.
        QElapsedTimer timer;
        {
            timer.start();
            QJsonArray messages = history;
            const QJsonObject body {{QStringLiteral("system"), prompt}, {QStringLiteral("tools"), tools},
                {QStringLiteral("messages"), messages}};
            const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
            benchmark::DoNotOptimize(bytes.size());
            const QJsonObject answer = QJsonDocument::fromJson(kAnswer).object();
            benchmark::DoNotOptimize(answer.value(QStringLiteral("tool_call")).toObject().size());
            messages.append(answer.value(QStringLiteral("raw_message")));
            benchmark::DoNotOptimize(messages.size());
            reference += double(timer.nsecsElapsed());
        }
        {
            timer.restart();
            QJsonArray messages = history;
            const QJsonObject body {{QStringLiteral("system"), prompt}, {QStringLiteral("tools"), tools},
                {QStringLiteral("messages"), messages}};
            const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
            const tovella::AgentAPIResponse response = tovella::AgentAPIClient::parseResponse(kAnswer);
            messages.append(response.rawMessage);
            benchmark::DoNotOptimize(messages.size());
            const double elapsed = double(timer.nsecsElapsed());
            ours += elapsed;
            bodyBytes = bytes.size();
            state.SetIterationTime(elapsed / 1e9);
        }
    }
    state.counters["body_bytes"] = double(bodyBytes);
    state.counters["ratio_to_reference"] = ours / reference;
}

} // namespace

BENCHMARK(BM_AgentRequest)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
