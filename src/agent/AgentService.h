#pragma once

#include "AgentState.h"

#include <QList>
#include <QObject>

namespace tovella {

// The agent conversation: opened by the agent hotkey, closed by it or by
// Escape, with a published state the overlay follows.
class AgentService : public QObject
{
    Q_OBJECT
public:
    explicit AgentService(QObject *parent = nullptr);

    static AgentService *shared();

    AgentState state() const { return m_state; }
    // The turns the chat shows, oldest first.
    QList<ConversationTurn> conversationLog() const { return m_conversationLog; }

    // Opens a conversation; only from idle.
    void startConversation();
    // Closes the conversation from any state and clears it.
    void endConversation();

Q_SIGNALS:
    // Only on a real change of state.
    void stateChanged(const tovella::AgentState &state);
    void conversationLogChanged();

private:
    void setState(AgentState state);
    void clearLog();

    AgentState m_state;
    QList<ConversationTurn> m_conversationLog;
};

} // namespace tovella
