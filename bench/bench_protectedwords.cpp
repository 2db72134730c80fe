// The protected-words sheet over lists of 100, 300 and 1,000 words: a search
// typed into the field one key at a time and erased again, each keystroke
// ending with the sheet laid out as the user sees it. In the same run the
// same keystrokes filter a plain list of the words (case-insensitive
// containment, no view); ratio_to_reference is the sheet's time over that.

#include "model/WhitelistManager.h"
#include "platform/DefaultsStore.h"
#include "settings/WhitelistEditorView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace tovella;

namespace {

using Clock = std::chrono::steady_clock;

// Words of mixed case and length, as users protect them: names, terms, codes.
QStringList wordList(int count)
{
    static const QStringList stems = {QStringLiteral("Kubernetes"), QStringLiteral("GraphQL"),
        QStringLiteral("PostgreSQL"), QStringLiteral("macOS"), QStringLiteral("TypeScript"),
        QStringLiteral("Elasticsearch"), QStringLiteral("gRPC"), QStringLiteral("WebAssembly")};
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << stems.at(i % stems.size()) + QStringLiteral("-%1").arg(i);
    return words;
}

// What the user types and erases: every prefix of the search, then back.
QStringList keystrokes()
{
    const QString search = QStringLiteral("kube-1");
    QStringList texts;
    for (int i = 1; i <= search.size(); ++i)
        texts << search.left(i);
    for (int i = search.size() - 1; i >= 0; --i)
        texts << search.left(i);
    return texts;
}

void BM_ProtectedWordsSearch(benchmark::State &state)
{
    QTemporaryDir dir;
    DefaultsStore defaults(dir.filePath(QStringLiteral("defaults.json")));
    defaults.setStringList(QLatin1String(WhitelistManager::storageKey), wordList(int(state.range(0))));
    WhitelistManager manager(&defaults);
    WhitelistEditorView view(&manager);
    view.show();
    QApplication::processEvents();
    const QStringList words = manager.whitelistWords();
    const QStringList typed = keystrokes();

    double ours = 0;
    double reference = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const QString &text : typed) {
            view.searchField()->setText(text);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        const auto mid = Clock::now();
        for (const QString &text : typed) {
            const QStringList matches = words.filter(text, Qt::CaseInsensitive);
            shown += matches.size();
            benchmark::DoNotOptimize(matches);
        }
        const auto end = Clock::now();
        ours += std::chrono::duration<double>(mid - start).count();
        reference += std::chrono::duration<double>(end - mid).count();
    }
    const double keys = double(state.iterations()) * double(typed.size());
    state.counters["ms_per_keystroke"] = ours * 1000 / keys;
    state.counters["ratio_to_reference"] = ours / reference;
    benchmark::DoNotOptimize(shown);
}
BENCHMARK(BM_ProtectedWordsSearch)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
