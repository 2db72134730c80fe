// Downloading a 200 MB model file from a loopback hub, against curl fetching
// the same file from the same hub in the same run (ratio_to_reference: our
// time over curl's; without curl installed the reference is skipped).
// Targets: at least 80% of curl's speed; memory that does not grow with the
// file's size.

#include "AwaitTask.h"
#include "HubServer.h"
#include "speech_bench_memory.h"

#include "speech/models/DownloadUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const std::string repo = "Tidewright/parakeet-tdt-0.6b-v3-coreml";
// Names the file for the hub, for curl's URL and for the size check after the download, so all
// three must keep using the same path.
const std::string bigFile = "Encoder.mlmodelc/weights/weight.bin";

// Built on the first call, which comes from a running benchmark and so after main has created the
// QCoreApplication; both sizes share the one server.
tovella::test::HubServer &hub()
{
    static tovella::test::HubServer server;
    return server;
}

void serveRepository(long long size)
{
    for (const char *model : {"Preprocessor", "Encoder", "Decoder", "JointDecision"})
        hub().addFile(repo, std::string(model) + ".mlmodelc/coremldata.bin", "compiled");
    hub().addGeneratedFile(repo, bigFile, size);
}

// The clock starts before the process does, so curl's start-up counts towards its time.
double curlSeconds(const QString &target)
{
    QElapsedTimer timer;
    timer.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"),
        {QStringLiteral("-s"), QStringLiteral("-o"), target,
            hub().url(QStringLiteral("/%1/resolve/main/%2")
                          .arg(QString::fromStdString(repo), QString::fromStdString(bigFile)))});
    curl.waitForFinished(-1);
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_ModelFileDownload(benchmark::State &state)
{
    // The argument is in MiB: 50 becomes 52,428,800 bytes.
    const long long size = state.range(0) * 1024 * 1024;
    serveRepository(size);
    qputenv("REGISTRY_URL", hub().url().toUtf8());

    const bool hasCurl = !QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty();
    double ours = 0;
    double theirs = 0;
    double peakGrowth = 0;
    for (auto _ : state) {
        // A new folder for each pass keeps files from an earlier pass out of the download, and its
        // destructor removes both copies.
        QTemporaryDir cache;
        if (hasCurl)
            theirs += curlSeconds(cache.filePath(QStringLiteral("curl.bin")));

        // Read after curl has finished and just before the peak is reset, so the growth covers our
        // download alone: 80 MB before and a peak of 95 MB give 15.
        const double before = currentMemoryMB();
        resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        tovella::test::awaitTask(voxtide::DownloadUtils::downloadRepo(voxtide::Repo::parakeet, cache.path()));
        const double elapsed = double(timer.nsecsElapsed()) / 1e9;
        ours += elapsed;
        state.SetIterationTime(elapsed);
        peakGrowth = std::max(peakGrowth, peakMemoryMB() - before);

        const QString written = cache.filePath(
            QStringLiteral("parakeet-tdt-0.6b-v3-coreml/") + QString::fromStdString(bigFile));
        // A missing file has size 0, so it fails here too.
        if (QFileInfo(written).size() != size)
            state.SkipWithError("the download is incomplete");
    }
    const double mb = double(size) / (1024.0 * 1024.0) * double(state.iterations());
    state.counters["MB"] = double(size) / (1024.0 * 1024.0);
    state.counters["ours_MBps"] = mb / ours;
    state.counters["peak_growth_MB"] = peakGrowth;
    if (hasCurl) {
        state.counters["curl_MBps"] = mb / theirs;
        // Above 1 means slower than curl: 2.5 s against 2.0 s gives 1.25, which is 80% of its
        // speed.
        state.counters["ratio_to_reference"] = ours / theirs;
    } else {
        state.SetLabel("curl is not installed: no reference");
    }
}

} // namespace

// Two sizes let peak_growth_MB be compared: a figure that rises with the file shows memory
// depending on its size.
BENCHMARK(BM_ModelFileDownload)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Cleared before any benchmark runs, since curl inherits this environment and would otherwise
    // send loopback requests to a proxy.
    qunsetenv("http_proxy");
    qunsetenv("https_proxy");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
