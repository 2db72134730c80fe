// Converting long 48 kHz stereo recordings to 16 kHz mono through the
// disk-backed sample source, beside the plainest program doing the same work
// in the same run (libsndfile, an average of the channels, libsoxr, the
// samples written to a file). Targets: within 1.1x of that reference's wall
// time (ratio_to_reference) and 2x of its peak memory (memory_to_reference).

#include "ReferenceConversion.h"
#include "speech_bench_memory.h"

#include "speech/models/StreamingAudioSourceFactory.h"

#include <QElapsedTimer>
#include <QFile>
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

// The reference: the samples written to a raw file as they come, like the source's.
double referenceSeconds(const QString &path, double *peak)
{
    const QString output = workFolder().filePath(QStringLiteral("reference.raw"));
    std::FILE *out = std::fopen(QFile::encodeName(output).constData(), "wb");
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    voxtide::test::referenceConversion(QFile::encodeName(path).toStdString(), 16000,
        [&](const float *samples, size_t count) { std::fwrite(samples, sizeof(float), count, out); });
    std::fclose(out);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    *peak = std::max(*peak, peakMemoryMB());
    QFile::remove(output);
    return seconds;
}

void BM_DiskBackedConversion(benchmark::State &state)
{
    const int seconds = int(state.range(0));
    const QString path = recording(seconds);
    const voxtide::StreamingAudioSourceFactory factory(workFolder().path());
    double peak = 0;
    double referencePeak = 0;
    double ours = 0;
    double reference = 0;
    qint64 samples = 0;
    for (auto _ : state) {
        reference += referenceSeconds(path, &referencePeak);
        resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        const auto source = factory.makeDiskBackedSource(path, 16000);
        const double elapsed = double(timer.nsecsElapsed()) / 1e9;
        ours += elapsed;
        state.SetIterationTime(elapsed);
        peak = std::max(peak, peakMemoryMB());
        samples = source.sampleCount();
        source.cleanup();
    }
    state.counters["audio_s"] = seconds;
    state.counters["x_realtime"] = double(seconds) * double(state.iterations()) / ours;
    state.counters["peak_MB"] = peak;
    state.counters["reference_peak_MB"] = referencePeak;
    state.counters["memory_to_reference"] = peak / referencePeak;
    state.counters["samples"] = double(samples);
    state.counters["ratio_to_reference"] = ours / reference;
}

} // namespace

BENCHMARK(BM_DiskBackedConversion)
    ->Arg(600)
    ->Arg(3600)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(3);

BENCHMARK_MAIN();
