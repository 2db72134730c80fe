// The grammar view's word comparison on a long selection: 5,000 words against
// a corrected 5,000-word answer, and the view reusing its comparison while
// the pointer moves over corrections. Beside each, in the same run, a plain
// reference does the same work: the comparison as a textbook shortest edit
// script (Myers) over the same match keys, grouped into the same items; the
// hover as the same floating bar built straight onto a correction's words.
// ratio_to_reference is our time over its.

#include "panel/InteractiveDiffTextView.h"
#include "panel/WordDiff.h"
#include "speech_bench_memory.h"
#include "ui/PanelStyle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStringList>
#include <QUuid>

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

// The reference comparison: words split at white space, each word's key
// (lower case, composed) numbered, a shortest edit script by Myers' greedy
// walk, and each run of edits made one correction.
QList<DisplayItem> referenceDisplayItems(const QString &original, const QString &rewritten)
{
    const auto words = [](const QString &text) {
        QStringList out;
        qsizetype start = -1;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool space = i == text.size() || text[i].isSpace();
            if (space && start >= 0) {
                out.append(text.mid(start, i - start));
                start = -1;
            } else if (!space && start < 0) {
                start = i;
            }
        }
        return out;
    };
    const QStringList a = words(original);
    const QStringList b = words(rewritten);
    QHash<QString, int> ids;
    const auto number = [&](const QStringList &list) {
        std::vector<int> out;
        out.reserve(size_t(list.size()));
        for (const QString &word : list) {
            const QString key = word.toLower().normalized(QString::NormalizationForm_C);
            out.push_back(*ids.insert(key, ids.value(key, int(ids.size()))));
        }
        return out;
    };
    const std::vector<int> x = number(a);
    const std::vector<int> y = number(b);

    // Myers: v[k] is the furthest x on diagonal k; the rows kept for the walk back.
    const int n = int(x.size());
    const int m = int(y.size());
    const int offset = n + m + 1;
    std::vector<int> v(size_t(2 * offset + 1), 0);
    std::vector<std::vector<int>> trace;
    int found = -1;
    for (int d = 0; d <= n + m && found < 0; ++d) {
        trace.emplace_back(v.begin() + (offset - d - 1), v.begin() + (offset + d + 2));
        for (int k = -d; k <= d; k += 2) {
            int i = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                   : v[offset + k - 1] + 1;
            int j = i - k;
            while (i < n && j < m && x[size_t(i)] == y[size_t(j)])
                ++i, ++j;
            v[offset + k] = i;
            if (i >= n && j >= m) {
                found = d;
                break;
            }
        }
    }
    // The script, backwards: 0 kept, 1 deleted, 2 inserted, with the word's index.
    std::vector<std::pair<int, int>> script;
    int i = n;
    int j = m;
    for (int d = found; d >= 0; --d) {
        const std::vector<int> &row = trace[size_t(d)];
        const auto at = [&](int k) { return row[size_t(k + d + 1)]; };
        const int k = i - j;
        const int previousK = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
        const int previousI = at(previousK);
        const int previousJ = previousI - previousK;
        while (i > previousI && j > previousJ)
            script.emplace_back(0, --j), --i;
        if (d > 0)
            script.emplace_back(i == previousI ? 2 : 1, i == previousI ? previousJ : previousI);
        i = previousI;
        j = previousJ;
    }
    std::reverse(script.begin(), script.end());

    const auto freshId = [] {
        quint64 bits[2];
        QRandomGenerator::global()->fillRange(bits);
        QByteArray bytes(reinterpret_cast<const char *>(bits), sizeof bits);
        bytes[6] = char((bytes[6] & 0x0f) | 0x40);
        bytes[8] = char((bytes[8] & 0x3f) | 0x80);
        return QUuid::fromRfc4122(bytes);
    };
    QList<DisplayItem> items;
    for (size_t at = 0; at < script.size();) {
        DisplayItem item;
        if (script[at].first == 0) {
            item.token = {freshId(), b[script[at++].second], DiffType::unchanged};
            items.append(std::move(item));
            continue;
        }
        item.isCorrection = true;
        for (; at < script.size() && script[at].first != 0; ++at) {
            if (script[at].first == 1) {
                item.correction.originalWords.append(a[script[at].second]);
                item.deletedTokens.append({freshId(), a[script[at].second], DiffType::deleted});
            } else {
                item.correction.correctedWords.append(b[script[at].second]);
                item.insertedTokens.append({freshId(), b[script[at].second], DiffType::inserted});
            }
        }
        item.correction.startIndex = int(items.size());
        items.append(std::move(item));
    }
    return items;
}

void BM_WordDiff5000(benchmark::State &state)
{
    const auto [original, corrected] = textPair(5000);
    // The peak of our comparison alone, before the reference runs beside it.
    resetPeakMemory();
    const double before = currentMemoryMB();
    benchmark::DoNotOptimize(WordDiff::displayItems(original, corrected).size());
    const double peak = peakMemoryMB() - before;
    qsizetype items = 0;
    qsizetype referenceItems = 0;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            const QList<DisplayItem> result = referenceDisplayItems(original, corrected);
            referenceItems = result.size();
            benchmark::DoNotOptimize(result.data());
        }
        reference += double(timer.nsecsElapsed());
        timer.restart();
        const QList<DisplayItem> result = WordDiff::displayItems(original, corrected);
        items = result.size();
        benchmark::DoNotOptimize(result.data());
        const double elapsed = double(timer.nsecsElapsed());
        ours += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["items"] = double(items);
    state.counters["reference_items"] = double(referenceItems);
    state.counters["peak_MB_over_start"] = peak;
    state.counters["ratio_to_reference"] = ours / reference;
}
BENCHMARK(BM_WordDiff5000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The reference hover: one correction's words (struck-out original, new
// words) in a row of labels, drawn again with their highlight on entering and
// without it on leaving, and the same floating bar of two buttons made on
// entering and dropped on leaving; a redraw compares the pair of texts.
class ReferenceHover
{
public:
    ReferenceHover(QWidget *window, const DisplayItem &item)
        : m_window(window)
        , m_item(item)
        , m_unit(new QWidget(window))
        , m_row(new QHBoxLayout(m_unit))
    {
        m_unit->setAttribute(Qt::WA_StyledBackground);
        m_unit->setObjectName(QStringLiteral("correction"));
        m_row->setSpacing(2);
        draw(false);
    }

    void enter()
    {
        draw(true);
        m_bar = new QWidget(m_window);
        m_bar->setObjectName(QStringLiteral("diffControls"));
        m_bar->setAttribute(Qt::WA_StyledBackground);
        m_bar->setStyleSheet(QStringLiteral("#diffControls { background: %1; border-radius: 6px; }")
                                 .arg(PanelStyle::rgba(PanelStyle::windowBackground())));
        auto *shadow = new QGraphicsDropShadowEffect(m_bar);
        shadow->setColor(QColor(0, 0, 0, 38));
        shadow->setBlurRadius(6);
        shadow->setOffset(0, 1);
        m_bar->setGraphicsEffect(shadow);
        auto *row = new QHBoxLayout(m_bar);
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(3);
        QColor back = PanelStyle::secondaryText();
        back.setAlphaF(0.8);
        for (const char *symbol : {"arrow.uturn.backward", "book.closed"}) {
            auto *b = PanelStyle::button(
                QString::fromLatin1(symbol), 10, QString(), 10, QFont::Medium, Qt::white, back, 0, 0, m_bar);
            b->setFixedSize(20, 20);
            b->setStyleSheet(b->styleSheet().replace(
                QStringLiteral("border-radius: 6px"), QStringLiteral("border-radius: 4px")));
            b->setToolTip(QStringLiteral("Keep original"));
            row->addWidget(b);
        }
        m_bar->adjustSize();
        m_bar->move(m_unit->mapTo(m_window, QPoint(m_unit->width() + 4 - m_bar->width(), -24)));
        m_bar->show();
        m_bar->raise();
    }

    void leave()
    {
        draw(false);
        m_bar->hide();
        m_bar->deleteLater();
        m_bar = nullptr;
    }

private:
    void draw(bool highlighted)
    {
        while (QLayoutItem *child = m_row->takeAt(0)) {
            delete child->widget();
            delete child;
        }
        for (const DiffToken &token : m_item.deletedTokens) {
            QLabel *word = PanelStyle::label(token.text, 13, QFont::Normal, Qt::red, m_unit);
            QFont font = word->font();
            font.setStrikeOut(true);
            word->setFont(font);
            m_row->addWidget(word);
        }
        for (const DiffToken &token : m_item.insertedTokens)
            m_row->addWidget(PanelStyle::label(token.text, 13, QFont::Medium, Qt::darkGreen, m_unit));
        m_row->setContentsMargins(highlighted ? 4 : 0, 1, highlighted ? 4 : 0, 1);
        m_unit->setStyleSheet(highlighted
                ? QStringLiteral("#correction { background: %1; border-radius: 4px; }")
                      .arg(PanelStyle::rgba(PanelStyle::controlBackground()))
                : QStringLiteral("#correction { background: transparent; }"));
        m_unit->updateGeometry();
    }

    QWidget *m_window;
    DisplayItem m_item;
    QWidget *m_unit;
    QHBoxLayout *m_row;
    QWidget *m_bar = nullptr;
};

// Hovering corrections of a view that already holds the comparison: no
// comparison is computed again.
void BM_DiffViewHover(benchmark::State &state)
{
    const auto [original, corrected] = textPair(5000);
    InteractiveDiffTextView view({}, {}, Qt::red, Qt::darkGreen);
    view.setFixedWidth(368);
    view.setTexts(original, corrected);
    QList<QWidget *> units;
    QList<DisplayItem> hovered;
    for (const DisplayItem &item : view.items()) {
        if (item.isCorrection && !item.correction.correctedWords.isEmpty()) {
            units.append(view.correctionWidget(item.correction.id()));
            hovered.append(item);
        }
        if (units.size() == 50)
            break;
    }
    std::vector<std::unique_ptr<ReferenceHover>> references;
    for (const DisplayItem &item : hovered)
        references.push_back(std::make_unique<ReferenceHover>(&view, item));
    QString shownOriginal = original;
    QString shownCorrected = corrected;
    qsizetype at = 0;
    double ours = 0;
    double reference = 0;
    for (auto _ : state) {
        const qsizetype index = at++ % units.size();
        QElapsedTimer timer;
        timer.start();
        {
            ReferenceHover &plain = *references[size_t(index)];
            plain.enter();
            // What a redraw asks: the same pair, so nothing is compared again.
            if (shownOriginal != original || shownCorrected != corrected)
                shownOriginal = original, shownCorrected = corrected;
            plain.leave();
        }
        reference += double(timer.nsecsElapsed());
        timer.restart();
        QWidget *unit = units[index];
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(unit, &enter);
        view.setTexts(original, corrected); // what a redraw asks: the same pair
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(unit, &leave);
        const double elapsed = double(timer.nsecsElapsed());
        ours += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["ratio_to_reference"] = ours / reference;
}
BENCHMARK(BM_DiffViewHover)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
