// Throughput of the server-sent-event reader: an answer of 1 MB or 10 MB fed
// in pieces of 1 byte, 1 KB and 64 KB, the way the network hands it over.
// The cost must stay linear in the answer's length. In the same run, a plain
// reference does the least the same work needs (memchr for each message's
// end, one JSON parse of each payload); ratio_to_reference is our time over its.

#include "model/SseReader.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

QByteArray makeAnswer(qsizetype bytes)
{
    QByteArray answer;
    answer.reserve(bytes + 64);
    int i = 0;
    while (answer.size() < bytes) {
        answer += "data: {\"content\":\"token ";
        answer += QByteArray::number(i++);
        answer += " caf\xC3\xA9 \"}\n\n";
    }
    return answer;
}

// The reference: split at each blank line with memchr and parse each payload once.
qsizetype referenceRead(const QByteArray &answer)
{
    qsizetype contents = 0;
    const char *data = answer.constData();
    const char *end = data + answer.size();
    const char *start = data;
    const char *at = data;
    while (at < end) {
        const char *lf = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        if (!lf)
            break;
        at = lf + 1;
        if (lf > start && lf[-1] == '\n') {
            const char *payload = start + 6; // after "data: "
            const QJsonDocument doc
                = QJsonDocument::fromJson(QByteArray::fromRawData(payload, lf - 1 - payload));
            contents += doc.object().value(QLatin1String("content")).isString() ? 1 : 0;
            start = at;
        }
    }
    return contents;
}

void BM_SseReader(benchmark::State &state)
{
    const QByteArray answer = makeAnswer(state.range(0));
    const qsizetype piece = state.range(1);
    qsizetype chunks = 0;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(referenceRead(answer));
        reference += double(timer.nsecsElapsed());
        timer.restart();
        tovella::SseReader reader;
        chunks = 0;
        for (qsizetype at = 0; at < answer.size(); at += piece)
            reader.feed(answer.constData() + at, std::min(piece, answer.size() - at),
                [&](const tovella::SseReader::Event &event) {
                    chunks += event.content ? 1 : 0;
                    return true;
                });
        benchmark::DoNotOptimize(chunks);
        const double elapsed = double(timer.nsecsElapsed());
        ours += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.SetBytesProcessed(state.iterations() * answer.size());
    state.counters["events"] = double(chunks);
    state.counters["ratio_to_reference"] = ours / reference;
}

} // namespace

BENCHMARK(BM_SseReader)
    ->ArgsProduct({{1 << 20, 10 << 20}, {1, 1024, 64 * 1024}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK_MAIN();
