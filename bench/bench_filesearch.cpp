// The home-folder search over a generated tree of 10,000 and 100,000 entries,
// warm (the tree was walked once before timing): a walk of 100,000 entries
// must stay under 1 s and its peak memory must not grow with the tree. In the
// same run `find -iname` walks the same tree; ratio_to_reference is our time
// over its. The last cases show how far past its time bound the walk stops
// (overshoot_ms, to stay under 100), also inside one folder of 600,000
// entries, where the entry bound must hold as well.

#include "platform/desktop/HomeFileSearch.h"

#include "speech_bench_memory.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace tovella;

namespace {

// entries / 100 folders of 99 files each, ten folders to a level, so the walk
// goes several levels deep; one name in 50 holds the query, some with accents.
QString makeTree(QTemporaryDir &dir, int entries)
{
    const int folders = entries / 100;
    QStringList made {dir.path()};
    for (int f = 0; f < folders; ++f) {
        const QString parent = made.at(f / 10);
        const QString folder = parent + QStringLiteral("/folder %1").arg(f);
        QDir().mkpath(folder);
        made << folder;
        for (int i = 0; i < 99; ++i) {
            QString name = QStringLiteral("document %1-%2.txt").arg(f).arg(i);
            if (i % 50 == 0)
                name = QStringLiteral("Rapport Été %1.odt").arg(i);
            QFile file(folder + u'/' + name);
            file.open(QIODevice::WriteOnly);
        }
    }
    return dir.path();
}

// Trees are made once a size and kept for the whole run.
QString tree(int entries)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> trees;
    auto &dir = trees[entries];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        makeTree(*dir, entries);
    }
    return dir->path();
}

double findSeconds(const QString &root, const QString &pattern)
{
    QElapsedTimer timer;
    timer.start();
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    find.start(QStringLiteral("find"), {root, QStringLiteral("-iname"), pattern});
    find.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e9;
}

void BM_HomeFileSearchWalk(benchmark::State &state)
{
    const QString root = tree(int(state.range(0)));
    HomeFileSearch search(root, {});
    const std::atomic_bool cancelled {false};
    search.search(QStringLiteral("rapport"), false, cancelled); // warm the caches
    findSeconds(root, QStringLiteral("*rapport*"));

    resetPeakMemory();
    const double before = currentMemoryMB();
    double ours = 0;
    double theirs = 0;
    qint64 found = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const FileSearchResult result = search.search(QStringLiteral("ETE"), false, cancelled);
        ours += timer.nsecsElapsed() / 1e9;
        found = result.total;
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        theirs += findSeconds(root, QStringLiteral("*ete*"));
        state.ResumeTiming();
    }
    state.counters["matches"] = double(found);
    state.counters["peak_growth_MB"] = peakMemoryMB() - before;
    state.counters["ratio_to_reference"] = ours / theirs;
}
BENCHMARK(BM_HomeFileSearchWalk)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HomeFileSearchTimeBound(benchmark::State &state)
{
    const QString root = tree(100'000);
    const auto bound = std::chrono::milliseconds(state.range(0));
    HomeFileSearch search(root, {200'000, bound});
    const std::atomic_bool cancelled {false};
    double worst = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const FileSearchResult result = search.search(QStringLiteral("document"), false, cancelled);
        worst = std::max(worst, timer.nsecsElapsed() / 1e6 - double(bound.count()));
        if (!result.cutShort)
            state.SkipWithError("the walk ended before its time bound");
    }
    state.counters["overshoot_ms"] = worst;
}
BENCHMARK(BM_HomeFileSearchTimeBound)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(5);

// One folder of 600,000 entries against each bound: the walk must stop
// within 100 ms of its time bound (overshoot_ms) and after reading no more
// than its entry bound, with memory that does not follow the folder's size.
void BM_HomeFileSearchOneHugeFolder(benchmark::State &state)
{
    static QTemporaryDir dir;
    static const QString root = [] {
        const QByteArray folder = QFile::encodeName(dir.path());
        for (int i = 0; i < 600'000; ++i) {
            const QByteArray name = folder + "/entry " + QByteArray::number(i);
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (fd >= 0)
                ::close(fd);
        }
        return dir.path();
    }();
    const bool timeBound = state.range(0) == 0;
    const HomeFileSearch::Bounds bounds = timeBound
        ? HomeFileSearch::Bounds {10'000'000, std::chrono::milliseconds(50)}
        : HomeFileSearch::Bounds {200'000, std::chrono::minutes(1)};
    HomeFileSearch search(root, bounds);
    const std::atomic_bool cancelled {false};
    resetPeakMemory();
    const double before = currentMemoryMB();
    double worst = 0;
    qint64 found = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const FileSearchResult result = search.search(QStringLiteral("entry"), false, cancelled);
        worst = std::max(worst, timer.nsecsElapsed() / 1e6);
        found = result.total;
        if (!result.cutShort)
            state.SkipWithError("the walk read the whole folder");
    }
    state.counters["entries_counted"] = double(found);
    state.counters["peak_growth_MB"] = peakMemoryMB() - before;
    if (timeBound)
        state.counters["overshoot_ms"] = worst - 50;
}
BENCHMARK(BM_HomeFileSearchOneHugeFolder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
