/*
 * Keeps an agent state and a conversation log in memory and announces changes to both by signal.
 * Calls from the code under test move the state on, while replies and proposals come from the test
 * through addTurn and setState. Messages, button presses and ends are recorded before the state is
 * looked at, so a test also sees the calls that had no effect.
 */
#pragma once

#include "agent/AgentConversation.h"

#include <QDateTime>
#include <QStringList>

namespace tovella::test {

// A conversation that does what the test says, and keeps to the service's
// rules: a message counts only when ready and not blank after trimming, and
// the card's buttons act only while a proposal waits.
class ScriptedConversation : public AgentConversation
{
public:
    AgentState state() const override { return m_state; }
    QList<ConversationTurn> conversationLog() const override { return m_log; }
    QString insertTargetName() const override { return insertTarget; }

    void startConversation() override
    {
        if (!m_state.isIdle())
            return;
        addTurn(ConversationTurn::Role::assistant, QStringLiteral("Hi! What can I do for you?"));
        setState(AgentState::ready());
    }
    void endConversation() override
    {
        ++ends;
        m_log.clear();
        Q_EMIT conversationLogChanged();
        // Comes last, so that whoever hears of the idle state already finds the log empty.
        setState(AgentState::idle());
    }
    void sendMessage(const QString &text) override
    {
        // Kept as it was passed, even when refused below: "  hi " stays so in sent but enters the
        // log as "hi".
        sent.append(text);
        if (m_state.kind() != AgentState::Kind::ready || text.trimmed().isEmpty())
            return;
        addTurn(ConversationTurn::Role::user, text.trimmed());
        setState(AgentState::thinking());
    }
    void confirmAction() override
    {
        ++confirms;
        if (m_state.kind() == AgentState::Kind::proposing)
            setState(AgentState::executing());
    }
    void requestChange() override
    {
        ++changes;
        if (m_state.kind() == AgentState::Kind::proposing)
            setState(AgentState::thinking());
    }
    void cancelAction() override
    {
        ++cancels;
        if (m_state.kind() == AgentState::Kind::proposing)
            setState(AgentState::thinking());
    }

    void setState(const AgentState &state)
    {
        if (state == m_state)
            return;
        // Stored before the signal, so a slot that calls state() gets the new value; setting an
        // equal state emits nothing.
        m_state = state;
        Q_EMIT stateChanged(state);
    }
    void addTurn(ConversationTurn::Role role, const QString &text)
    {
        m_log.append({QUuid::createUuid(), role, text, QDateTime::currentDateTimeUtc()});
        Q_EMIT conversationLogChanged();
    }

    QString insertTarget;
    QStringList sent;
    int ends = 0;
    int confirms = 0;
    int changes = 0;
    int cancels = 0;

private:
    AgentState m_state;
    QList<ConversationTurn> m_log;
};

} // namespace tovella::test
