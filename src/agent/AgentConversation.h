#pragma once

#include "AgentState.h"

#include <QList>
#include <QObject>

namespace tovella {

// What the agent's panel sees of a conversation: the published state and
// chat, and the user's moves. The service implements it; view tests drive a
// scripted one.
class AgentConversation : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual AgentState state() const = 0;
    // The turns the chat shows, oldest first.
    virtual QList<ConversationTurn> conversationLog() const = 0;
    // The name of the application an inserted text goes to; empty when the
    // text can only go to the clipboard.
    virtual QString insertTargetName() const = 0;

    // Opens a conversation; only from idle.
    virtual void startConversation() = 0;
    // Closes the conversation from any state and clears it.
    virtual void endConversation() = 0;
    // The text the user typed, untrimmed.
    virtual void sendMessage(const QString &text) = 0;
    // The proposal card's three buttons.
    virtual void confirmAction() = 0;
    virtual void requestChange() = 0;
    virtual void cancelAction() = 0;

Q_SIGNALS:
    // Only on a real change of state.
    void stateChanged(const tovella::AgentState &state);
    void conversationLogChanged();
};

} // namespace tovella
