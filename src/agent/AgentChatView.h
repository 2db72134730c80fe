#pragma once

#include "AgentState.h"

#include <QList>
#include <QScrollArea>

class QVariantAnimation;

namespace tovella {

class AgentConversation;
class AgentStatusRow;
class AgentTurnRow;
class ChatColumn;
class Clock;

// The scrolling conversation of the agent's panel: one row a turn, then the
// status row of the state. New turns are added below the others; the list is
// built anew only when the conversation starts over.
class AgentChatView : public QScrollArea
{
    Q_OBJECT
public:
    // How long after a change the list scrolls, and how long the scroll takes.
    static constexpr int scrollDelayMs = 50;
    static constexpr int scrollDurationMs = 250;

    AgentChatView(AgentConversation *service, Clock *clock, QWidget *parent = nullptr);

    // The rows top to bottom: each turn's id (without braces), then
    // "thinking", "executing" or "error".
    QStringList rowIdentities() const;
    AgentStatusRow *statusRow() const { return m_statusRow; }
    QList<AgentTurnRow *> turnRows() const { return m_turnRows; }
    QWidget *row(const QString &identity) const;
    // The row the list last scrolled to the bottom edge; empty before the first scroll.
    QString scrollTarget() const { return m_scrollTarget; }
    // Whether a scroll is under way.
    bool isScrolling() const;
    // How often the turn rows were built from scratch.
    int rebuildCount() const { return m_rebuilds; }

    static constexpr int rowSpacing = 12;
    // How long a new row takes to come in.
    static constexpr int rowTransitionMs = 250;

    // Brings the row that matters now to the bottom edge: the status row
    // while thinking, running an action or showing an error, otherwise the
    // last turn.
    void scrollToBottom();

protected:
    bool viewportEvent(QEvent *event) override;

private:
    void syncTurns();
    void syncStatus(const AgentState &state);
    void scheduleScroll();
    void addTurn(const ConversationTurn &turn);

    AgentConversation *m_service;
    Clock *m_clock;
    ChatColumn *m_content;
    QList<AgentTurnRow *> m_turnRows;
    AgentStatusRow *m_statusRow = nullptr;
    QVariantAnimation *m_scroll;
    QString m_scrollTarget;
    int m_rebuilds = 0;
};

} // namespace tovella
