#include "AgentChatView.h"

#include "AgentConversation.h"
#include "AgentStatusRow.h"
#include "AgentTurnRow.h"
#include "platform/Clock.h"
#include "ui/GlassStyle.h"
#include "ui/Transitions.h"

#include <QEvent>
#include <QScrollBar>
#include <QVariantAnimation>

namespace tovella {

// The rows of the chat, stacked top to bottom. Each row's height is measured
// once for the width; a row added below the others places only itself, so a
// long chat grows without being laid out again.
class ChatColumn : public QWidget
{
public:
    static constexpr int marginLeft = 14;
    static constexpr int marginY = 12;

    using QWidget::QWidget;

    // rise: how far below its place a row that comes in on screen starts;
    // it fades in on its way up.
    void insertRow(qsizetype index, QWidget *row, int rise)
    {
        m_rows.insert(index, row);
        m_heights.insert(index, measure(row));
        m_tops.insert(index, 0);
        // Placed before it shows, so it never takes a size of its own first.
        place(index);
        row->show();
        if (isVisible())
            comeIn(row, rise);
    }
    int rowBottom(QWidget *row) const
    {
        const qsizetype index = m_rows.indexOf(row);
        return index < 0 ? 0 : m_tops[index] + m_heights[index];
    }
    void removeRows(const QList<QWidget *> &rows)
    {
        qsizetype first = m_rows.size();
        for (QWidget *row : rows) {
            const qsizetype index = m_rows.indexOf(row);
            if (index < 0)
                continue;
            m_rows.remove(index);
            m_heights.remove(index);
            m_tops.remove(index);
            first = qMin(first, index);
        }
        place(qMin(first, m_rows.size()));
    }
    // A new width measures every row again.
    void setColumnWidth(int width)
    {
        if (width == m_width)
            return;
        m_width = width;
        for (qsizetype i = 0; i < m_rows.size(); ++i)
            m_heights[i] = measure(m_rows[i]);
        place(0);
    }

private:
    int rowWidth() const { return qMax(0, m_width - marginLeft); }
    int measure(QWidget *row) const
    {
        const int width = rowWidth();
        return row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
    }
    // Places the rows from index on, and sizes the column to hold them all.
    void place(qsizetype index)
    {
        int y = index > 0 ? m_tops[index - 1] + m_heights[index - 1] + AgentChatView::rowSpacing : marginY;
        for (qsizetype i = index; i < m_rows.size(); ++i) {
            m_tops[i] = y;
            m_rows[i]->setGeometry(marginLeft, y, rowWidth(), m_heights[i]);
            y += m_heights[i] + AgentChatView::rowSpacing;
        }
        const int bottom = m_rows.isEmpty() ? 2 * marginY : y - AgentChatView::rowSpacing + marginY;
        resize(m_width, bottom);
    }

    void comeIn(QWidget *row, int rise)
    {
        fadeIn(row, AgentChatView::rowTransitionMs, [this, row, rise](qreal t) {
            const qsizetype index = m_rows.indexOf(row);
            if (index >= 0)
                row->move(marginLeft, m_tops[index] + qRound((1 - t) * rise));
        });
    }

    QList<QWidget *> m_rows;
    QList<int> m_heights;
    // Where each row sits when it is not on its way in.
    QList<int> m_tops;
    int m_width = 0;
};

namespace {

// A new turn moves up this far as it fades in.
constexpr int turnRise = 14;

QString identityOf(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

} // namespace

AgentChatView::AgentChatView(AgentConversation *service, Clock *clock, QWidget *parent)
    : QScrollArea(parent)
    , m_service(service)
    , m_clock(clock)
    , m_scroll(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("agentChat"));
    setFrameShape(QFrame::NoFrame);
    // The column takes the width of the list less room kept for the scroll
    // bar, which then never changes the width when it comes or goes.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    GlassStyle::styleScrollBar(verticalScrollBar());
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(60);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));

    m_content = new ChatColumn;
    setWidget(m_content);
    // The panel shows through the list.
    m_content->setAutoFillBackground(false);

    m_scroll->setDuration(scrollDurationMs);
    m_scroll->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { verticalScrollBar()->setValue(value.toInt()); });

    syncTurns();
    syncStatus(m_service->state());
    connect(m_service, &AgentConversation::conversationLogChanged, this, [this] {
        const qsizetype before = m_turnRows.size();
        syncTurns();
        if (m_turnRows.size() != before)
            scheduleScroll();
    });
    connect(m_service, &AgentConversation::stateChanged, this, [this](const AgentState &state) {
        syncStatus(state);
        scheduleScroll();
    });
}

QStringList AgentChatView::rowIdentities() const
{
    QStringList identities;
    for (const AgentTurnRow *row : m_turnRows)
        identities.append(identityOf(row->turnId()));
    if (m_statusRow)
        identities.append(m_statusRow->identity());
    return identities;
}

QWidget *AgentChatView::row(const QString &identity) const
{
    if (m_statusRow && m_statusRow->identity() == identity)
        return m_statusRow;
    for (AgentTurnRow *row : m_turnRows) {
        if (identityOf(row->turnId()) == identity)
            return row;
    }
    return nullptr;
}

bool AgentChatView::isScrolling() const
{
    return m_scroll->state() == QAbstractAnimation::Running;
}

void AgentChatView::addTurn(const ConversationTurn &turn)
{
    auto *row = new AgentTurnRow(turn, m_content);
    m_content->insertRow(m_turnRows.size(), row, turnRise);
    m_turnRows.append(row);
}

void AgentChatView::syncTurns()
{
    const QList<ConversationTurn> log = m_service->conversationLog();
    // The common case: the same turns with new ones after them.
    bool extends = log.size() >= m_turnRows.size();
    for (qsizetype i = 0; extends && i < m_turnRows.size(); ++i)
        extends = log[i].id == m_turnRows[i]->turnId();
    if (!extends) {
        ++m_rebuilds;
        m_content->removeRows({m_turnRows.cbegin(), m_turnRows.cend()});
        qDeleteAll(m_turnRows);
        m_turnRows.clear();
    }
    for (qsizetype i = m_turnRows.size(); i < log.size(); ++i)
        addTurn(log[i]);
}

void AgentChatView::syncStatus(const AgentState &state)
{
    AgentStatusRow *wanted = nullptr;
    const QString identity = state.kind() == AgentState::Kind::thinking ? QStringLiteral("thinking")
        : state.kind() == AgentState::Kind::executing                   ? QStringLiteral("executing")
        : state.kind() == AgentState::Kind::error                       ? QStringLiteral("error")
                                                                        : QString();
    // The error row shows the message of this error, so it is always made anew.
    if (m_statusRow && m_statusRow->identity() == identity && identity != u"error")
        return;
    if (m_statusRow)
        m_content->removeRows({m_statusRow});
    delete m_statusRow;
    m_statusRow = nullptr;
    wanted = AgentStatusRow::forState(state, m_content);
    if (wanted) {
        m_content->insertRow(m_turnRows.size(), wanted, 0);
        m_statusRow = wanted;
    }
}

bool AgentChatView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Resize)
        m_content->setColumnWidth(width() - 2 * frameWidth()
            - qMax(ChatColumn::marginLeft, verticalScrollBar()->sizeHint().width()));
    return QScrollArea::viewportEvent(event);
}

void AgentChatView::scheduleScroll()
{
    // Each scroll reads the state it finds when it runs, so quick changes in
    // a row all end at the latest one.
    m_clock->singleShot(scrollDelayMs, this, [this] { scrollToBottom(); });
}

void AgentChatView::scrollToBottom()
{
    const AgentState state = m_service->state();
    QWidget *target = nullptr;
    // The error row is the only report of a failure, and it goes with the
    // state a few seconds later: it is brought into view like the others.
    if (state.kind() == AgentState::Kind::thinking || state.kind() == AgentState::Kind::executing
        || state.kind() == AgentState::Kind::error)
        target = m_statusRow;
    else if (!m_turnRows.isEmpty())
        target = m_turnRows.last();
    if (!target)
        return;
    m_scrollTarget
        = target == m_statusRow ? m_statusRow->identity() : identityOf(m_turnRows.last()->turnId());
    const int bottom = m_content->rowBottom(target) + ChatColumn::marginY;
    QScrollBar *bar = verticalScrollBar();
    const int value = qBound(bar->minimum(), bottom - viewport()->height(), bar->maximum());
    m_scroll->stop();
    m_scroll->setStartValue(bar->value());
    m_scroll->setEndValue(value);
    m_scroll->start();
}

} // namespace tovella
