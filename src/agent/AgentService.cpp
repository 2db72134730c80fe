/*
 * Runs the agent's conversation as a state machine around a message history that is sent to the
 * backend. A user message starts a turn; the reply either ends it in ready or asks for a tool,
 * whose result is added to the history before the next turn starts. Two records are kept side by
 * side: the log of turns for display and the JSON messages for the backend. Work that waits on the
 * network or an action carries the number of its conversation, and ending or starting one raises
 * that number, so late results are recognised and dropped.
 */
#include "AgentService.h"

#include "AgentAPIClient.h"
#include "AgentBridge.h"
#include "model/APIService.h"
#include "model/AuthService.h"
#include "model/UnicodeText.h"
#include "platform/Clock.h"
#include "platform/DescribedError.h"
#include "platform/Pasteboard.h"
#include "platform/desktop/QtPasteboard.h"

#include <QPointer>
#include <QTimeZone>
#include <QUuid>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace tovella {

namespace {

// Only the presence of this format counts; its content is never read.
const QString kPasswordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

// Reaches the sign-in service only when a token must be refreshed, so that
// the conversation's first use does not start the sign-in machinery.
class SharedTokenRefresher final : public TokenRefresher
{
public:
    QCoro::Task<QString> refreshIdToken() override { return AuthService::shared()->refreshIdToken(); }
};

// A tool's outcome goes back under the user role, and the id ties it to the call that asked for
// it.
QJsonObject toolResult(const QString &toolUseId, const QString &content)
{
    return QJsonObject {{QStringLiteral("role"), QStringLiteral("user")},
        {QStringLiteral("content"),
            QJsonArray {QJsonObject {{QStringLiteral("type"), QStringLiteral("tool_result")},
                {QStringLiteral("tool_use_id"), toolUseId}, {QStringLiteral("content"), content}}}}};
}

} // namespace

// The client is owned here; bridge, pasteboard and clock are only borrowed and must outlive the
// service or, like the shared pasteboard, be its child.
AgentService::AgentService(AgentBridge &bridge, APIService *api, TokenRefresher *refresher,
    Pasteboard *pasteboard, Clock *clock, QObject *parent)
    : AgentConversation(parent)
    , m_bridge(bridge)
    , m_pasteboard(pasteboard)
    , m_clock(clock)
    , m_client(std::make_unique<AgentAPIClient>(api, refresher))
{ }

AgentService::~AgentService()
{
    // Tasks still waiting resume now, with a cancellation, while every member
    // is alive, and find themselves stale.
    ++m_conversation;
    stopRunningTool();
    m_client->cancel();
}

AgentService *AgentService::shared()
{
    // Made on the first call and never deleted. The pasteboard has to exist before the agent that
    // takes it, so it gets its parent afterwards.
    static AgentService *service = [] {
        static SharedTokenRefresher refresher;
        auto *pasteboard = new QtPasteboard();
        auto *agent = new AgentService(
            *AgentBridge::shared(), APIService::shared(), &refresher, pasteboard, Clock::system());
        pasteboard->setParent(agent);
        return agent;
    }();
    return service;
}

QString AgentService::insertTargetName() const
{
    return m_bridge.insertTargetName();
}

const QString &AgentService::greeting()
{
    // Only what this desktop can do: no calendar store is reachable here, so
    // reminders and changes to events always fall back and are not offered.
    static const QString text = QStringList {
        QStringLiteral("How can I help you today?"),
        QString(),
        QStringLiteral("Here's what I can do:"),
        QString(),
        QStringLiteral("\u2022 Email \u2014 Send or draft emails via your mail application"),
        QStringLiteral("\u2022 Notes \u2014 Create notes in your notes application"),
        QStringLiteral("\u2022 Calendar \u2014 Add events to your calendar application"),
        QStringLiteral("\u2022 Messages \u2014 Write messages for you to paste and send"),
        QStringLiteral("\u2022 Search \u2014 Find contacts or files on your computer"),
        QStringLiteral("\u2022 Web \u2014 Open URLs in your browser"),
        QStringLiteral("\u2022 Insert Text \u2014 Type into any active text field"),
        QString(),
        QStringLiteral("Just tell me what you need!"),
    }.join(u'\n');
    return text;
}

// Reads the name from the system's user entry, so "Ada Example,Room 5,," gives "Ada Example". The
// entry's strings live in the local buffer and are converted before it goes away. A failed lookup,
// a missing entry and a blank name all give no value.
std::optional<QString> AgentService::fullUserName()
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_gecos)
        return std::nullopt;
    // GECOS: full name, room, work phone, home phone, other; comma-separated.
    const QString gecos = QString::fromLocal8Bit(found->pw_gecos);
    const QString name = gecos.section(u',', 0, 0).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> AgentService::clipboardText() const
{
    if (!m_pasteboard)
        return std::nullopt;
    // A password manager marks what it copies; a secret never goes to the
    // backend. The mark is looked for before and after the text is read, so a
    // copy in between cannot pair one owner's text with another's formats;
    // formats that cannot be told keep the text out.
    const auto unmarked = [this] {
        const std::optional<QStringList> formats = m_pasteboard->offeredFormats();
        return formats && !formats->contains(kPasswordManagerHint);
    };
    if (!unmarked())
        return std::nullopt;
    const std::optional<QString> text = m_pasteboard->string();
    if (!text || !unmarked())
        return std::nullopt;
    return text;
}

// Starts only from idle, so a second call cannot wipe a running conversation. User name, accounts,
// app context and clipboard are read once here and fixed in the system prompt; later changes to
// them do not reach this conversation.
void AgentService::startConversation()
{
    if (!m_state.isIdle())
        return;
    ++m_conversation;
    clearLog();
    m_apiMessages = QJsonArray();

    const std::optional<QString> userName = fullUserName();
    const QStringList accounts = m_bridge.mailAccounts();
    // The list is not read again after the request, so this conversation's prompt is still built
    // without accounts.
    if (accounts.isEmpty())
        m_bridge.requestAutomationAccess(QStringLiteral("Mail"));
    std::optional<QString> context;
    // An app named Editor with the text Hello gives "[Editor] Hello".
    if (const std::optional<AgentAppContext> app = m_bridge.currentAppContext())
        context = u'[' + app->name + QStringLiteral("] ") + app->text;
    const std::optional<QString> clipboard = clipboardText();

    m_tools = toolDefinitions();
    const QTimeZone zone(APIService::systemTimeZoneId().toUtf8());
    m_systemPrompt = buildSystemPrompt(
        m_clock->now(), zone.isValid() ? zone : QTimeZone::utc(), userName, accounts, context, clipboard);
    // The greeting goes into the displayed log only; the history for the backend begins with the
    // user's first message. It is added before the state changes, so listeners to ready already
    // find it.
    appendTurn(ConversationTurn::Role::assistant, greeting());
    setState(AgentState::ready());
}

void AgentService::stopRunningTool()
{
    // The pointer is cleared before the cancel, so code that runs because of the cancel finds no
    // tool left to stop.
    if (m_runningTool)
        std::exchange(m_runningTool, nullptr)->cancel();
}

// The number goes up first, so tasks that resume because of the cancels below already find
// themselves stale. Listeners hear of idle before the log is emptied. The draft's id is forgotten
// but the draft stays in the mail application, and no later conversation will delete it.
void AgentService::endConversation()
{
    ++m_conversation;
    stopRunningTool();
    m_client->cancel();
    setState(AgentState::idle());
    clearLog();
    m_apiMessages = QJsonArray();
    m_systemPrompt.clear();
    m_tools = QJsonArray();
    m_lastDraftMessageId.reset();
}

// Takes a message only in ready, so one turn runs at a time. The same trimmed text goes into both
// records, and it must be in the history before runTurn builds its request from it.
void AgentService::sendMessage(const QString &text)
{
    const QString trimmed = unicode::trimmedWhitespaceAndNewlines(text);
    if (trimmed.isEmpty() || m_state.kind() != AgentState::Kind::ready)
        return;
    appendTurn(ConversationTurn::Role::user, trimmed);
    m_apiMessages.append(
        QJsonObject {{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), trimmed}});
    setState(AgentState::thinking());
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // anyone awaiting it.
    runTurn(m_conversation);
}

void AgentService::confirmAction()
{
    if (m_state.kind() != AgentState::Kind::proposing)
        return;
    // Copied first, because the next line replaces the state that holds the proposal. A second
    // press then finds executing and does nothing.
    const ActionProposal proposal = m_state.proposal();
    setState(AgentState::executing());
    executeProposal(proposal, m_conversation);
}

void AgentService::cancelAction()
{
    if (m_state.kind() != AgentState::Kind::proposing)
        return;
    const ActionProposal proposal = m_state.proposal();
    appendTurn(ConversationTurn::Role::system, QStringLiteral("Cancelled"));
    // The refused call still gets its result, so the history holds an answer to it when the next
    // turn is sent.
    appendToolResult(proposal.toolUseId, QStringLiteral("User cancelled this action."));
    setState(AgentState::thinking());
    runTurn(m_conversation);
}

// Works like cancelAction but adds nothing to the displayed log; the text for the model asks it to
// wait for the user's instructions.
void AgentService::requestChange()
{
    if (m_state.kind() != AgentState::Kind::proposing)
        return;
    const ActionProposal proposal = m_state.proposal();
    appendToolResult(proposal.toolUseId,
        QStringLiteral("User wants to modify this before executing. Wait for their instructions."));
    setState(AgentState::thinking());
    runTurn(m_conversation);
}

QCoro::Task<AgentAPIResponse> AgentService::callAgentAPI()
{
    // Each request carries the whole history so far, together with the prompt and tools fixed at
    // the start.
    const QJsonObject body {{QStringLiteral("system"), m_systemPrompt}, {QStringLiteral("tools"), m_tools},
        {QStringLiteral("messages"), m_apiMessages}};
    return m_client->send(body);
}

// One round trip to the backend. Every exception, a cancellation included, is only noted in the
// catch block; whether it matters is decided after the check for a stale conversation, so ending a
// conversation never shows as an error.
QCoro::Task<> AgentService::runTurn(quint64 conversation)
{
    const QPointer<AgentService> self(this);
    AgentAPIResponse response;
    QString failure;
    bool failed = false;
    try {
        response = co_await callAgentAPI();
    } catch (...) {
        failed = true;
        failure = describeError(std::current_exception());
    }
    // Whatever arrives for a conversation that was ended is dropped.
    if (!self || !isCurrent(conversation))
        co_return;
    if (failed) {
        fail(QStringLiteral("Failed: ") + failure);
        co_return;
    }

    // Stored before the tool call is handled, so the call stands in the history ahead of its
    // result.
    m_apiMessages.append(response.rawMessage);
    // With a tool call the state is left to handleToolCall; only a reply without one leads back to
    // ready here.
    if (response.toolCall) {
        if (response.text && !response.text->isEmpty())
            appendTurn(ConversationTurn::Role::assistant, *response.text);
        co_await handleToolCall(std::move(*response.toolCall), conversation);
        co_return;
    }
    if (response.text)
        appendTurn(ConversationTurn::Role::assistant, *response.text);
    setState(AgentState::ready());
}

// Carries out a confirmed proposal, reports the outcome in both records and starts the next turn.
// The proposal is taken by value because the coroutine outlives its caller's copy.
QCoro::Task<> AgentService::executeProposal(ActionProposal proposal, quint64 conversation)
{
    const QPointer<AgentService> self(this);
    const bool isMail = proposal.action == u"draft_email" || proposal.action == u"send_email";
    if (isMail && m_lastDraftMessageId) {
        // At most one agent-made draft a conversation: the new one, or the
        // mail being sent, replaces it.
        m_bridge.deleteMailDraft(*m_lastDraftMessageId);
        m_lastDraftMessageId.reset();
    }

    QJsonObject parameters = proposal.parameters;
    // Inserted last, so it replaces any "type" among the model's own parameters.
    parameters.insert(QStringLiteral("type"), proposal.action);
    std::unique_ptr<AgentActionExecutable> action;
    QString routingFailure;
    try {
        action = m_bridge.execute(parameters);
    } catch (...) {
        routingFailure = QStringLiteral("Failed to execute: ") + describeError(std::current_exception());
    }
    // An empty action without an exception counts as a failure too and is reported by name, as in
    // "Failed to execute: draft_email". Nothing has been awaited up to here, so no check for a
    // stale conversation is needed.
    if (!action) {
        if (routingFailure.isEmpty())
            routingFailure = QStringLiteral("Failed to execute: ") + proposal.action;
        appendTurn(ConversationTurn::Role::system, routingFailure);
        appendToolResult(proposal.toolUseId, QStringLiteral("Error: ") + routingFailure);
        setState(AgentState::thinking());
        co_await runTurn(conversation);
        co_return;
    }

    std::optional<QString> result;
    QString failure;
    try {
        // The action is owned by this coroutine's frame and so stays alive for the whole wait.
        result = co_await m_bridge.runAction(*action);
    } catch (...) {
        failure = describeError(std::current_exception());
    }
    if (!self || !isCurrent(conversation))
        co_return;

    // A failed action does not end the conversation: the model is told of the error and gets
    // another turn to respond to it.
    if (!result) {
        appendTurn(ConversationTurn::Role::system, QStringLiteral("Action failed: ") + failure);
        appendToolResult(proposal.toolUseId, QStringLiteral("Error: ") + failure);
    } else {
        appendTurn(ConversationTurn::Role::system, outcomeMessage(proposal.action, *result));
        // Kept so that the next confirmed draft or send can delete this draft first.
        if (proposal.action == u"draft_email")
            m_lastDraftMessageId = draftMessageId(*result);
        else if (proposal.action == u"send_email")
            m_lastDraftMessageId.reset();
        appendToolResult(proposal.toolUseId, QStringLiteral("Success: ") + *result);
    }
    setState(AgentState::thinking());
    co_await runTurn(conversation);
}

// Shows the error for a while, then goes to idle. The log and history are left as they are on this
// path; the next startConversation clears them.
void AgentService::fail(const QString &message)
{
    setState(AgentState::error(message));
    // Not tied to the conversation: it closes whatever error stands when it
    // fires, and nothing else.
    m_clock->singleShot(kErrorDisplayMs, this, [this] {
        if (m_state.kind() == AgentState::Kind::error)
            setState(AgentState::idle());
    });
}

void AgentService::appendTurn(ConversationTurn::Role role, const QString &text)
{
    m_conversationLog.append(ConversationTurn {QUuid::createUuid(), role, text, m_clock->now()});
    Q_EMIT conversationLogChanged();
}

void AgentService::appendToolResult(const QString &toolUseId, const QString &content)
{
    m_apiMessages.append(toolResult(toolUseId, content));
}

// Setting an equal state sends no signal, so listeners do not rebuild for nothing. The member is
// changed before the signal, so a slot that asks the service sees the new state.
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
