#pragma once

#include "AgentConversation.h"

namespace tovella {

// The agent conversation: opened by the agent hotkey, closed by it or by
// Escape, with a published state the overlay follows.
class AgentService : public AgentConversation
{
    Q_OBJECT
public:
    explicit AgentService(QObject *parent = nullptr);

    static AgentService *shared();

    AgentState state() const override { return m_state; }
    QList<ConversationTurn> conversationLog() const override { return m_conversationLog; }
    QString insertTargetName() const override { return {}; }

    void startConversation() override;
    void endConversation() override;
    void sendMessage(const QString &text) override;
    void confirmAction() override;
    void requestChange() override;
    void cancelAction() override;

private:
    void setState(AgentState state);
    void clearLog();

    AgentState m_state;
    QList<ConversationTurn> m_conversationLog;
};

} // namespace tovella
