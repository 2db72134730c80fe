#include "WordListView.h"

#include "ui/ElidedLabel.h"
#include "ui/GlassStyle.h"
#include "ui/ScreenStyle.h"
#include "ui/Symbols.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QToolButton>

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
    m_trash = new QToolButton(this);
    m_trash->setAutoRaise(true);
    m_trash->setCursor(Qt::PointingHandCursor);
    m_trash->setIcon(
        QIcon(symbolPixmap(QStringLiteral("trash"), trashSize, GlassStyle::red(), devicePixelRatioF())));
    m_trash->setIconSize(QSize(trashSize, trashSize));
    m_trash->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // The row outlives the removal: the list only gives it another word.
    connect(m_trash, &QToolButton::clicked, this, [this] { Q_EMIT removeClicked(m_word); });
    line->addWidget(m_trash);
}

void WordRow::setWord(const QString &word)
{
    if (word == m_word && !m_text->fullText().isNull())
        return;
    m_word = word;
    m_text->setFullText(word);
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

WordListView::WordListView(QAbstractItemModel *model, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_model(model)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    verticalScrollBar()->setSingleStep(rowHeight);
    connect(m_model, &QAbstractItemModel::modelReset, this, &WordListView::refresh);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &WordListView::refresh);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &WordListView::refresh);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &WordListView::refresh);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &WordListView::refresh);
    refresh();
}

QList<WordRow *> WordListView::visibleRows() const
{
    QList<WordRow *> shown;
    for (WordRow *row : m_rows)
        if (row->isVisibleTo(viewport()))
            shown << row;
    return shown;
}

void WordListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    refresh();
}

void WordListView::scrollContentsBy(int, int)
{
    placeRows();
}

void WordListView::refresh()
{
    const int height = viewport()->height();
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(height);
    bar->setRange(0, qMax(0, m_model->rowCount() * rowHeight - height));
    placeRows();
}

void WordListView::placeRows()
{
    const int height = viewport()->height();
    const int width = viewport()->width();
    const int offset = verticalScrollBar()->value();
    const int first = offset / rowHeight;
    const int count = m_model->rowCount();
    // A partly shown row at each end.
    const int inSight = qMin(count - first, height / rowHeight + 2);
    while (m_rows.size() < inSight) {
        auto *row = new WordRow(viewport());
        connect(row, &WordRow::removeClicked, this, &WordListView::removeRequested);
        m_rows << row;
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        WordRow *row = m_rows.at(i);
        if (i >= inSight) {
            row->hide();
            continue;
        }
        row->setWord(m_model->index(first + i, 0).data().toString());
        row->setGeometry(0, (first + i) * rowHeight - offset, width, rowHeight);
        row->show();
    }
}

} // namespace tovella
