#pragma once

#include "AgentConversation.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QTimeZone;

namespace tovella {

class APIService;
class AgentAPIClient;
class AgentActionExecutable;
class AgentBridge;
class Clock;
class Pasteboard;
class TokenRefresher;

// The agent conversation: opened by the agent hotkey, closed by it or by
// Escape. Each user message goes to the backend's agent path with the prompt,
// the tools and the history; read-only tools run at once, every other tool
// waits as a proposal for the user's decision, and a confirmed action runs
// through the bridge with its outcome sent back.
//
// The chat log (what the panel shows) and the history (what the backend gets)
// are kept apart: the greeting and the status notes never reach the backend,
// tool results are never shown.
class AgentService : public AgentConversation
{
    Q_OBJECT
public:
    // How long a failed turn stays on screen before the panel closes.
    static constexpr int kErrorDisplayMs = 6'000;

    AgentService(AgentBridge &bridge, APIService *api, TokenRefresher *refresher, Pasteboard *pasteboard,
        Clock *clock, QObject *parent = nullptr);
    ~AgentService() override;

    // The process-wide conversation over the process-wide bridge, backend
    // client, sign-in service and clipboard.
    static AgentService *shared();

    AgentState state() const override { return m_state; }
    QList<ConversationTurn> conversationLog() const override { return m_conversationLog; }
    QString insertTargetName() const override;

    void startConversation() override;
    void endConversation() override;
    void sendMessage(const QString &text) override;
    void confirmAction() override;
    void requestChange() override;
    void cancelAction() override;

    // The conversation's history as the backend receives it, oldest first.
    const QJsonArray &apiMessages() const { return m_apiMessages; }
    const QString &systemPrompt() const { return m_systemPrompt; }
    const QJsonArray &tools() const { return m_tools; }
    // The mail draft the agent made last in this conversation.
    std::optional<qint64> lastDraftMessageId() const { return m_lastDraftMessageId; }

    // The first assistant turn of every conversation.
    static const QString &greeting();
    // The thirteen tools, built once.
    static const QJsonArray &toolDefinitions();
    static QString buildSystemPrompt(const QDateTime &now, const QTimeZone &timeZone,
        const std::optional<QString> &userName, const QStringList &mailAccounts,
        const std::optional<QString> &context, const std::optional<QString> &clipboard);
    // Tools that only read and so run without asking.
    static bool isReadOnlyTool(const QString &name);
    // The one line a proposal card shows.
    static QString proposalSummary(const QString &action, const QJsonObject &parameters);
    // The note after an action that did what it was asked.
    static QString successMessage(const QString &action);
    // The note after an action returned result: the success message, or
    // what the fallback it took did instead.
    static QString outcomeMessage(const QString &action, const QString &result);
    // The draft identifier a draft action's result ends with, if it is a
    // whole number.
    static std::optional<qint64> draftMessageId(const QString &result);
    // The account's full name (the first field of its GECOS entry); none
    // when empty.
    static std::optional<QString> fullUserName();

private:
    QCoro::Task<> runTurn(quint64 conversation);
    QCoro::Task<> handleToolCall(ToolCallResponse toolCall, quint64 conversation);
    QCoro::Task<> executeProposal(ActionProposal proposal, quint64 conversation);
    QCoro::Task<AgentAPIResponse> callAgentAPI();

    bool isCurrent(quint64 conversation) const { return conversation == m_conversation; }
    // The clipboard's text, unless a password manager marked it secret.
    std::optional<QString> clipboardText() const;
    void appendTurn(ConversationTurn::Role role, const QString &text);
    void appendToolResult(const QString &toolUseId, const QString &content);
    void setState(AgentState state);
    void clearLog();
    void fail(const QString &message);
    void stopRunningTool();

    AgentBridge &m_bridge;
    Pasteboard *m_pasteboard;
    Clock *m_clock;
    std::unique_ptr<AgentAPIClient> m_client;

    AgentState m_state;
    QList<ConversationTurn> m_conversationLog;
    // Which conversation a running task belongs to; ending one makes every
    // task of it stale, so nothing it receives later is written.
    quint64 m_conversation = 0;
    std::optional<qint64> m_lastDraftMessageId;
    // The read-only tool running now, which ending the conversation stops.
    AgentActionExecutable *m_runningTool = nullptr;
    QJsonArray m_apiMessages;
    QString m_systemPrompt;
    QJsonArray m_tools;
};

} // namespace tovella
