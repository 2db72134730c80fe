// The grammar view's word comparison on a long selection: 5,000 words against
// a corrected 5,000-word answer, and the view reusing its comparison while
// the pointer moves over corrections.

#include "panel/InteractiveDiffTextView.h"
#include "panel/WordDiff.h"
#include "speech_bench_memory.h"

#include <QApplication>
#include <QEnterEvent>
#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

using namespace tovella;

namespace {

// A text of count words from a small vocabulary, and a corrected copy where
// about one word in twenty is changed, dropped or doubled.
std::pair<QString, QString> textPair(int count)
{
    static const QStringList vocabulary {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog",
        "and", "then", "runs", "into", "forest", "where", "it", "finds", "a", "small", "river", "Kubernetes"};
    QRandomGenerator random(42);
    QStringList original, corrected;
    for (int i = 0; i < count; ++i) {
        const QString word = vocabulary[random.bounded(vocabulary.size())];
        original.append(word);
        switch (random.bounded(20)) {
        case 0:
            corrected.append(word + QStringLiteral("s"));
            break;
        case 1:
            break;
        case 2:
            corrected.append(word);
            corrected.append(QStringLiteral("very"));
            break;
        default:
            corrected.append(word);
        }
    }
    while (corrected.size() > count)
        corrected.removeLast();
    return {original.join(QLatin1Char(' ')), corrected.join(QLatin1Char(' '))};
}

void BM_WordDiff5000(benchmark::State &state)
{
    const auto [original, corrected] = textPair(5000);
    resetPeakMemory();
    const double before = currentMemoryMB();
    qsizetype items = 0;
    for (auto _ : state) {
        const QList<DisplayItem> result = WordDiff::displayItems(original, corrected);
        items = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["items"] = double(items);
    state.counters["peak_MB_over_start"] = peakMemoryMB() - before;
}
BENCHMARK(BM_WordDiff5000)->Unit(benchmark::kMillisecond);

// Hovering corrections of a view that already holds the comparison: no
// comparison is computed again.
void BM_DiffViewHover(benchmark::State &state)
{
    const auto [original, corrected] = textPair(5000);
    InteractiveDiffTextView view({}, {}, Qt::red, Qt::darkGreen);
    view.setFixedWidth(368);
    view.setTexts(original, corrected);
    QList<QWidget *> units;
    for (const DisplayItem &item : view.items()) {
        if (item.isCorrection && !item.correction.correctedWords.isEmpty())
            units.append(view.correctionWidget(item.correction.id()));
        if (units.size() == 50)
            break;
    }
    qsizetype at = 0;
    for (auto _ : state) {
        QWidget *unit = units[at++ % units.size()];
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(unit, &enter);
        view.setTexts(original, corrected); // what a redraw asks: the same pair
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(unit, &leave);
    }
}
BENCHMARK(BM_DiffViewHover)->Unit(benchmark::kMillisecond);

} // namespace
