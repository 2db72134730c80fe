#include "AgentService.h"

namespace tovella {

AgentService::AgentService(QObject *parent)
    : AgentConversation(parent)
{ }

AgentService *AgentService::shared()
{
    static auto *service = new AgentService();
    return service;
}

void AgentService::startConversation()
{
    if (!m_state.isIdle())
        return;
    clearLog();
    // The exchange with the backend joins here; the conversation waits for
    // the user's first message.
    setState(AgentState::ready());
}

void AgentService::endConversation()
{
    setState(AgentState::idle());
    clearLog();
}

void AgentService::sendMessage(const QString &) { }
void AgentService::confirmAction() { }
void AgentService::requestChange() { }
void AgentService::cancelAction() { }

void AgentService::setState(AgentState state)
{
    if (m_state == state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged(m_state);
}

void AgentService::clearLog()
{
    if (m_conversationLog.isEmpty())
        return;
    m_conversationLog.clear();
    Q_EMIT conversationLogChanged();
}

} // namespace tovella
