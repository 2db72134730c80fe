#include "AgentChatView.h"

#include "AgentConversation.h"
#include "AgentStatusRow.h"
#include "AgentTurnRow.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tovella {

namespace {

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
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(60);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));

    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_rows = new QVBoxLayout(m_content);
    m_rows->setContentsMargins(14, 12, 14, 12);
    m_rows->setSpacing(12);
    m_rows->addStretch();
    setWidget(m_content);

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

void AgentChatView::addTurn(const ConversationTurn &turn)
{
    auto *row = new AgentTurnRow(turn, m_content);
    m_rows->insertWidget(int(m_turnRows.size()), row);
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
    delete m_statusRow;
    m_statusRow = nullptr;
    wanted = AgentStatusRow::forState(state, m_content);
    if (wanted) {
        m_rows->insertWidget(int(m_turnRows.size()), wanted);
        m_statusRow = wanted;
    }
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
    if (state.kind() == AgentState::Kind::thinking || state.kind() == AgentState::Kind::executing)
        target = m_statusRow;
    else if (!m_turnRows.isEmpty())
        target = m_turnRows.last();
    if (!target)
        return;
    m_scrollTarget
        = target == m_statusRow ? m_statusRow->identity() : identityOf(m_turnRows.last()->turnId());
    // Rows added just now get their place before it is measured.
    m_content->layout()->activate();
    QCoreApplication::sendPostedEvents(m_content, QEvent::LayoutRequest);
    const int bottom = target->geometry().bottom() + m_rows->spacing();
    QScrollBar *bar = verticalScrollBar();
    const int value = qBound(bar->minimum(), bottom - viewport()->height(), bar->maximum());
    m_scroll->stop();
    m_scroll->setStartValue(bar->value());
    m_scroll->setEndValue(value);
    m_scroll->start();
}

} // namespace tovella
