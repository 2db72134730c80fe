// Converting long 48 kHz stereo recordings to 16 kHz mono through the
// disk-backed sample source. Targets: at least 200x real time, peak memory
// under 64 MB whatever the length.

#include "speech_bench_memory.h"

#include "speech/models/StreamingAudioSourceFactory.h"

#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

QTemporaryDir &workFolder()
{
    static QTemporaryDir dir;
    return dir;
}

// A recording of that many seconds, made once with sox.
QString recording(int seconds)
{
    static std::map<int, QString> made;
    auto it = made.find(seconds);
    if (it != made.end())
        return it->second;
    const QString path = workFolder().filePath(QStringLiteral("recording-%1s.wav").arg(seconds));
    QProcess sox;
    sox.start(QStringLiteral("sox"),
        {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"),
            QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), path, QStringLiteral("synth"),
            QString::number(seconds), QStringLiteral("pinknoise"), QStringLiteral("vol"),
            QStringLiteral("0.3")});
    sox.waitForFinished(-1);
    if (sox.exitCode() != 0)
        std::fprintf(stderr, "sox failed: %s\n", sox.readAllStandardError().constData());
    made[seconds] = path;
    return path;
}

void BM_DiskBackedConversion(benchmark::State &state)
{
    const int seconds = int(state.range(0));
    const QString path = recording(seconds);
    const voxtide::StreamingAudioSourceFactory factory(workFolder().path());
    double peak = 0;
    qint64 samples = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const auto source = factory.makeDiskBackedSource(path, 16000);
        peak = std::max(peak, peakMemoryMB());
        samples = source.sampleCount();
        source.cleanup();
    }
    state.counters["audio_s"] = seconds;
    state.counters["x_realtime"]
        = benchmark::Counter(double(seconds) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peak;
    state.counters["samples"] = double(samples);
}

} // namespace

BENCHMARK(BM_DiskBackedConversion)
    ->Arg(600)
    ->Arg(3600)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(2);

BENCHMARK_MAIN();
