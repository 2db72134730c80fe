#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QUuid>

#include <optional>

namespace tovella {

// An action the agent wants to carry out, waiting for the user's decision.
struct ActionProposal
{
    // The tool's name.
    QString action;
    // The one line the proposal card shows.
    QString summary;
    // The tool call's arguments as the backend sent them.
    QJsonObject parameters;
    // The tool-use block that asked for it; may be empty.
    QString toolUseId;

    // The parameters do not take part: a proposal that differs only in them
    // is the same proposal to the overlay.
    bool operator==(const ActionProposal &other) const
    {
        return action == other.action && summary == other.summary && toolUseId == other.toolUseId;
    }
};

// Where an agent conversation stands.
class AgentState
{
public:
    enum class Kind { proposing, error, idle, ready, thinking, executing };

    AgentState() = default;
    static AgentState idle() { return AgentState(Kind::idle); }
    static AgentState ready() { return AgentState(Kind::ready); }
    static AgentState thinking() { return AgentState(Kind::thinking); }
    static AgentState executing() { return AgentState(Kind::executing); }
    static AgentState proposing(ActionProposal proposal);
    static AgentState error(QString message);

    Kind kind() const { return m_kind; }
    bool isIdle() const { return m_kind == Kind::idle; }
    // Of proposing.
    const ActionProposal &proposal() const { return m_proposal; }
    // Of error.
    const QString &message() const { return m_message; }

    bool operator==(const AgentState &other) const;

private:
    explicit AgentState(Kind kind)
        : m_kind(kind)
    { }

    Kind m_kind = Kind::idle;
    ActionProposal m_proposal;
    QString m_message;
};

// One entry of the agent chat.
struct ConversationTurn
{
    enum class Role { user, assistant, system };

    QUuid id;
    Role role = Role::assistant;
    QString text;
    QDateTime timestamp;

    bool operator==(const ConversationTurn &other) const = default;
};

// The one tool an answer of the agent endpoint asks for.
struct ToolCallResponse
{
    QString name;
    // Empty when the answer carries none.
    QJsonObject arguments;
    // From the answer's assistant message; empty when none was found.
    QString toolUseId;
};

// One answer of the agent endpoint, parsed.
struct AgentAPIResponse
{
    std::optional<QString> text;
    std::optional<ToolCallResponse> toolCall;
    // Goes into the history unchanged and back with the next request.
    QJsonObject rawMessage;
};

} // namespace tovella

Q_DECLARE_METATYPE(tovella::AgentState)
