// The protected-words sheet over lists of 100, 300 and 1,000 words: a search
// typed into the field one key at a time and erased again, each keystroke
// ending with the sheet laid out as the user sees it. In the same run the
// same keystrokes go to a plain search of the same words: a line edit whose
// text filters a stock filter model (case-insensitive containment) under a
// stock list view of the sheet's size, laid out after every key;
// ratio_to_reference is the sheet's time over that.

#include "model/WhitelistManager.h"
#include "platform/DefaultsStore.h"
#include "settings/WhitelistEditorView.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QVBoxLayout>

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

// The plain search: the stock widgets and models Qt offers for it.
class PlainSearch : public QWidget
{
public:
    explicit PlainSearch(const QStringList &words)
        : m_words(words)
    {
        m_filter.setSourceModel(&m_words);
        m_filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
        m_list.setModel(&m_filter);
        // Rows of one height, as the sheet's are.
        m_list.setUniformItemSizes(true);
        auto *column = new QVBoxLayout(this);
        column->addWidget(&m_field);
        column->addWidget(&m_list, 1);
        connect(&m_field, &QLineEdit::textChanged, &m_filter, &QSortFilterProxyModel::setFilterFixedString);
    }

    // One keystroke, ending with the list laid out: the view defers its item
    // layout to a timer, which is run here rather than left for later.
    void type(const QString &text)
    {
        m_field.setText(text);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        m_list.layOutItems();
    }

    int shown() const { return m_filter.rowCount(); }

private:
    class List : public QListView
    {
    public:
        void layOutItems() { executeDelayedItemsLayout(); }
    };

    QStringListModel m_words;
    QSortFilterProxyModel m_filter;
    QLineEdit m_field;
    List m_list;
};

void BM_ProtectedWordsSearch(benchmark::State &state)
{
    QTemporaryDir dir;
    DefaultsStore defaults(dir.filePath(QStringLiteral("defaults.json")));
    defaults.setStringList(QLatin1String(WhitelistManager::storageKey), wordList(int(state.range(0))));
    WhitelistManager manager(&defaults);
    WhitelistEditorView view(&manager);
    view.show();
    QApplication::processEvents();
    PlainSearch plain(manager.whitelistWords());
    plain.resize(view.size());
    plain.show();
    QApplication::processEvents();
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
            plain.type(text);
            shown += plain.shown();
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
