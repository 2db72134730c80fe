// Throughput of the server-sent-event reader: an answer of 1 MB or 10 MB fed
// in pieces of 1 byte, 1 KB and 64 KB, the way the network hands it over.
// The cost must stay linear in the answer's length.

#include "model/SseReader.h"

#include <benchmark/benchmark.h>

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

void BM_SseReader(benchmark::State &state)
{
    const QByteArray answer = makeAnswer(state.range(0));
    const qsizetype piece = state.range(1);
    qsizetype chunks = 0;
    for (auto _ : state) {
        tovella::SseReader reader;
        chunks = 0;
        for (qsizetype at = 0; at < answer.size(); at += piece)
            reader.feed(answer.constData() + at, std::min(piece, answer.size() - at),
                        [&](const tovella::SseReader::Event &event) {
                            chunks += event.content ? 1 : 0;
                            return true;
                        });
        benchmark::DoNotOptimize(chunks);
    }
    state.SetBytesProcessed(state.iterations() * answer.size());
    state.counters["events"] = double(chunks);
}

} // namespace

BENCHMARK(BM_SseReader)
    ->ArgsProduct({{1 << 20, 10 << 20}, {1, 1024, 64 * 1024}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
