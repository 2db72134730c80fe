/*
 * Shows a model's words with a small pool of reused row widgets. Model changes and resizes go
 * through refresh, which sets the scroll range and then calls placeRows; scrolling calls placeRows
 * directly. placeRows works out the range from m_first to m_end, hands rows to the words in it and
 * hides the rest. Keyboard focus is steered by model index to the rows' trash buttons, and a click
 * leaves as removeRequested, without touching the model here.
 */
#include "WordListView.h"

#include "ui/ElidedLabel.h"
#include "ui/SymbolWidgets.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace tovella {

namespace {
constexpr int padding = 12;
constexpr int trashSize = 14;
} // namespace

WordRow::WordRow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WordRow"));
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(padding, 2, padding, 2);
    m_text = new ElidedLabel(this);
    line->addWidget(m_text, 1);
    m_trash = trashButton(trashSize, this);
    // The row outlives the removal: the list only gives it another word.
    connect(m_trash, &QToolButton::clicked, this, [this] { Q_EMIT removeClicked(m_word); });
    line->addWidget(m_trash);
}

void WordRow::bind(int index, const QString &word)
{
    // Stored before the early return, because a word can move to another index without changing.
    m_index = index;
    // A null label text marks a row not filled yet, so a first word that is empty, and thus equal
    // to the fresh m_word, is still set up.
    if (word == m_word && !m_text->fullText().isNull())
        return;
    m_word = word;
    m_text->setFullText(word);
    // The button's accessible name contains the word, so it changes along with it.
    retranslate();
}

void WordRow::retranslate()
{
    m_trash->setAccessibleName(tr("Remove %1").arg(m_word));
}

void WordRow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// The model must not be null, since it is read at once through refresh, and it is not owned.
WordListView::WordListView(QAbstractItemModel *model, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_model(model)
{
    setFrameShape(QFrame::NoFrame);
    // Tab stops at the list only to hand the focus on to a row's button.
    setFocusPolicy(Qt::TabFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    verticalScrollBar()->setSingleStep(rowHeight);
    // Each of these changes leads to the same full refresh; no row is patched on its own, so a new
    // kind of change needs only another connection.
    connect(m_model, &QAbstractItemModel::modelReset, this, &WordListView::refresh);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &WordListView::refresh);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &WordListView::refresh);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &WordListView::refresh);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &WordListView::refresh);
    refresh();
}

// A focused row kept outside the range is left out. The rows are sorted because m_rows is in order
// of creation, which reuse soon separates from the order on screen.
QList<WordRow *> WordListView::visibleRows() const
{
    QList<WordRow *> shown;
    for (WordRow *row : m_rows)
        if (row->isVisibleTo(viewport()) && row->index() >= m_first && row->index() < m_end)
            shown << row;
    std::sort(shown.begin(), shown.end(), [](WordRow *a, WordRow *b) { return a->index() < b->index(); });
    return shown;
}

// In a viewport 100 high at value 0, row 4 spans 120 to 150, so the bar moves to 50. The move runs
// placeRows before this returns, so the row's widget can be looked up right afterwards.
void WordListView::scrollToRow(int index)
{
    QScrollBar *bar = verticalScrollBar();
    const int top = index * rowHeight;
    const int bottom = top + rowHeight;
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

void WordListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    refresh();
}

// The deltas are not needed: placeRows computes each position from the bar's value.
void WordListView::scrollContentsBy(int, int)
{
    placeRows();
}

// With no row to enter, the list itself keeps the focus.
void WordListView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (WordRow *entry = entryRow(event->reason()))
        entry->trash()->setFocus(event->reason());
}

WordRow *WordListView::entryRow(Qt::FocusReason reason) const
{
    // Tab comes into the list at the first word in sight, Backtab at the
    // last, whatever order the reused rows were made in.
    const QList<WordRow *> rows = visibleRows();
    if (rows.isEmpty())
        return nullptr;
    return reason == Qt::BacktabFocusReason ? rows.last() : rows.first();
}

// Tab pressed on a row's button arrives here through its parents. The walk goes by model index,
// not by the tab chain, so it also reaches words that have no widget yet.
bool WordListView::focusNextPrevChild(bool next)
{
    WordRow *row = focusedRow();
    if (!row)
        return QAbstractScrollArea::focusNextPrevChild(next);
    const int target = row->index() + (next ? 1 : -1);
    if (target < 0 || target >= m_model->rowCount())
        return leaveList(next);
    // Scrolling comes first, because it is what gives the target word a widget for rowAt to find.
    scrollToRow(target);
    WordRow *to = rowAt(target);
    if (!to)
        return leaveList(next);
    to->trash()->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Walks the circular focus chain from the list, skipping its own buttons and whatever cannot take
// Tab. Coming back round to the list means there is nowhere to go, and the result is false.
bool WordListView::leaveList(bool next)
{
    QWidget *w = this;
    while ((w = next ? w->nextInFocusChain() : w->previousInFocusChain()) != this) {
        if (isAncestorOf(w) || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool WordListView::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on the trash buttons only, so the watched object is a widget and its
    // parent is the row.
    auto *row = qobject_cast<WordRow *>(static_cast<QWidget *>(watched)->parentWidget());
    switch (event->type()) {
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool tabbedIn
            = !m_focusInside && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
        // Set before the focus is passed on, so the FocusIn sent to the entry row's button is not
        // taken for another entry from outside.
        m_focusInside = true;
        if (tabbedIn) {
            WordRow *entry = entryRow(reason);
            if (entry && entry != row) {
                entry->trash()->setFocus(reason);
                return false;
            }
        }
        if (row)
            scrollToRow(row->index());
        break;
    }
    case QEvent::FocusOut:
        // The application already names the widget gaining the focus here, so moving between two
        // buttons keeps the flag and leaving the list clears it.
        m_focusInside = isAncestorOf(QApplication::focusWidget());
        break;
    case QEvent::KeyPress:
        // The word a key acts on is in sight when it does.
        if (row)
            scrollToRow(row->index());
        break;
    default:
        break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// Asks the window rather than the application, so the row is still known while the window is
// inactive.
WordRow *WordListView::focusedRow() const
{
    QWidget *focus = window()->focusWidget();
    for (WordRow *row : m_rows)
        if (row->trash() == focus && row->isVisibleTo(viewport()))
            return row;
    return nullptr;
}

// Hidden spare rows keep their old index, so visibility has to be checked too.
WordRow *WordListView::rowAt(int index) const
{
    for (WordRow *row : m_rows)
        if (row->index() == index && row->isVisibleTo(viewport()))
            return row;
    return nullptr;
}

void WordListView::refresh()
{
    const int height = viewport()->height();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(height);
    // The range is in pixels: 20 words take 600, so a viewport 400 high scrolls up to 200.
    bar->setRange(0, qMax(0, m_model->rowCount() * rowHeight - height));
    // Called outright, because setting the range moves nothing when the bar's value stays the
    // same.
    placeRows();
}

void WordListView::placeRows()
{
    const int width = viewport()->width();
    const int offset = verticalScrollBar()->value();
    const int count = m_model->rowCount();
    const auto wordAt = [this](int index) { return m_model->index(index, 0).data().toString(); };
    m_first = qMin(offset / rowHeight, count);
    // A partly shown row at each end.
    m_end = qMin(count, m_first + viewport()->height() / rowHeight + 2);

    // The row holding the focus keeps its word wherever the word now lies, so
    // a key pressed on its button removes the word it shows. Once its word is
    // gone it takes the word that moved into its place.
    WordRow *focused = focusedRow();
    int focusedIndex = -1;
    if (focused && count > 0) {
        focusedIndex = focused->index();
        // If the focus is on index 4 of 5 words and that word is removed, no match is found and
        // the row takes index 3, the new last one.
        if (focusedIndex >= count || wordAt(focusedIndex) != focused->word()) {
            const QModelIndexList found
                = m_model->match(m_model->index(0, 0), Qt::DisplayRole, focused->word(), 1, Qt::MatchExactly);
            focusedIndex = found.isEmpty() ? qMin(focusedIndex, count - 1) : found.first().row();
        }
    }

    // Rows already showing their word keep it; the others take the words
    // coming into sight.
    QHash<int, WordRow *> placed;
    QList<WordRow *> spare;
    // Placed first, even outside the range: it then lies out of sight but stays shown, since
    // hiding it would lose the focus.
    if (focusedIndex >= 0)
        placed.insert(focusedIndex, focused);
    for (WordRow *row : std::as_const(m_rows)) {
        // With an empty model focusedIndex is -1, so the focused row joins the spares and is
        // hidden as well.
        if (row == focused && focusedIndex >= 0)
            continue;
        const int index = row->index();
        if (index >= m_first && index < m_end && !placed.contains(index) && row->isVisibleTo(viewport())
            && wordAt(index) == row->word())
            placed.insert(index, row);
        else
            spare << row;
    }
    for (int index = m_first; index < m_end; ++index) {
        if (placed.contains(index))
            continue;
        WordRow *row = spare.isEmpty() ? nullptr : spare.takeFirst();
        // Rows are made only when the spares run out, and are kept in m_rows for reuse.
        if (!row) {
            row = new WordRow(viewport());
            row->trash()->installEventFilter(this);
            // The buttons follow the list in the tab order, whenever they were made.
            setTabOrder(this, row->trash());
            connect(row, &WordRow::removeClicked, this, &WordListView::removeRequested);
            m_rows << row;
        }
        placed.insert(index, row);
    }
    for (auto it = placed.cbegin(); it != placed.cend(); ++it) {
        WordRow *row = it.value();
        row->bind(it.key(), wordAt(it.key()));
        row->setGeometry(0, it.key() * rowHeight - offset, width, rowHeight);
        row->show();
    }
    for (WordRow *row : std::as_const(spare))
        row->hide();
}

} // namespace tovella
