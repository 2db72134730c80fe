// What happens to a tool call: read-only tools run at once, every other tool
// waits as a proposal. Also the texts the chat shows about tools.

#include "AgentService.h"

#include "AgentBridge.h"
#include "model/UnicodeText.h"
#include "platform/DescribedError.h"

#include <QPointer>
#include <QRegularExpression>

namespace tovella {

namespace {

// A missing key reads as an undefined value, so an absent argument and one of another type both
// give the fallback. An empty string is still a string and is returned as it is.
QString stringArgument(const QJsonObject &parameters, const QString &key, const QString &fallback)
{
    const QJsonValue value = parameters.value(key);
    return value.isString() ? value.toString() : fallback;
}

// "to" as a list of strings, joined; the fallback for anything else.
QString recipients(const QJsonObject &parameters)
{
    const QJsonValue value = parameters.value(QStringLiteral("to"));
    if (!value.isArray())
        return QStringLiteral("recipient");
    QStringList addresses;
    for (const QJsonValue &address : value.toArray()) {
        // One entry that is not a string drops the whole list, so the summary does not name some
        // recipients and silently leave out others.
        if (!address.isString())
            return QStringLiteral("recipient");
        addresses.append(address.toString());
    }
    return addresses.join(QStringLiteral(", "));
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

// This list decides in handleToolCall whether a tool runs without being asked about. A name that
// is not here, an unknown one included, becomes a proposal, so only tools that change nothing
// belong in it.
bool AgentService::isReadOnlyTool(const QString &name)
{
    return name == u"search_contacts" || name == u"get_safari_context" || name == u"search_files";
}

QString AgentService::proposalSummary(const QString &action, const QJsonObject &parameters)
{
    const auto text = [&](const char *key, const char *fallback) {
        return stringArgument(parameters, QString::fromLatin1(key), QString::fromLatin1(fallback));
    };
    if (action == u"send_email")
        return QStringLiteral("Send email to ") + recipients(parameters) + QStringLiteral(": ")
            + quoted(text("subject", ""));
    if (action == u"draft_email")
        return QStringLiteral("Draft email to ") + recipients(parameters) + QStringLiteral(": ")
            + quoted(text("subject", ""));
    if (action == u"create_note")
        return QStringLiteral("Create note: ") + quoted(text("title", "note"));
    if (action == u"create_reminder")
        return QStringLiteral("Create reminder: ") + quoted(text("title", "reminder"));
    if (action == u"create_calendar_event")
        return QStringLiteral("Create event: ") + quoted(text("title", "event"));
    if (action == u"send_message")
        return QStringLiteral("Send message to ") + text("to", "contact");
    if (action == u"open_url")
        return QStringLiteral("Open ") + text("url", "URL");
    if (action == u"insert_text") {
        QString inserted = text("text", "");
        // Cut by graphemes and not by UTF-16 units, so an emoji or a letter with combining marks
        // is not split. A text of exactly 80 stays whole, and the ellipsis comes on top of the 80.
        // Only the summary is shortened: the proposal carries the full arguments beside it.
        if (unicode::graphemeCount(inserted, 80) > 80)
            inserted = unicode::leftGraphemes(inserted, 80) + u'\u2026';
        return QStringLiteral("Insert text: ") + quoted(inserted);
    }
    if (action == u"reveal_in_finder")
        return QStringLiteral("Reveal ") + text("path", "path") + QStringLiteral(" in the file manager");
    // An action without a text of its own is shown by its raw name, so no proposal has an empty
    // summary.
    return QStringLiteral("Perform action: ") + action;
}

QString AgentService::successMessage(const QString &action)
{
    // Built on the first call and kept. An action without an entry gives a null QString, which
    // outcomeMessage passes on.
    static const QHash<QString, QString> messages {
        {QStringLiteral("send_email"), QStringLiteral("Email sent.")},
        {QStringLiteral("draft_email"), QStringLiteral("Draft created in your mail application.")},
        {QStringLiteral("create_note"), QStringLiteral("Note created.")},
        {QStringLiteral("create_reminder"), QStringLiteral("Reminder set.")},
        {QStringLiteral("create_calendar_event"), QStringLiteral("Event created.")},
        {QStringLiteral("send_message"), QStringLiteral("Message sent.")},
        {QStringLiteral("open_url"), QStringLiteral("Opened in your browser.")},
        {QStringLiteral("insert_text"), QStringLiteral("Text inserted.")},
        {QStringLiteral("reveal_in_finder"), QStringLiteral("Shown in your file manager.")},
    };
    return messages.value(action);
}

// The order of the tests matters: the two clipboard results are matched first, whatever the action
// was, then the results particular to one action. What is left counts as done and gets the plain
// success text.
QString AgentService::outcomeMessage(const QString &action, const QString &result)
{
    // The fallbacks return a result the agent can read; the person is told
    // what happened instead of being told it worked.
    if (result == u"clipboard_fallback")
        return QStringLiteral("Reply copied to clipboard \u2014 switch to the window you were writing in and "
                              "press Ctrl+V to paste.");
    if (result == u"message_clipboard_fallback")
        return QStringLiteral(
            "Message copied to clipboard \u2014 switch to your messaging application and press "
            "Ctrl+V to paste, then Send.");
    if (action == u"send_email" && result.startsWith(u"Opened as draft"))
        return QStringLiteral("Not sent: the email is open in your mail application; send it from there.");
    if (action == u"draft_email" && result == u"mailto_fallback")
        return QStringLiteral("Draft opened in your mail application.");
    // A note, reminder or event that could not be made says itself what was
    // done instead.
    if (action == u"create_note" && !result.startsWith(u"Note created: "))
        return result;
    if (action == u"create_reminder" && !result.startsWith(u"Reminder created: "))
        return result;
    if (action == u"create_calendar_event" && !result.startsWith(u"Event created: "))
        return result;
    return successMessage(action);
}

// Reads the number after the last marker, so an earlier "draft_id:" inside the text does not
// count. In "x draft_id:42" the marker is found at 2 and is 9 long, so the digits are read from 11
// on and give 42.
std::optional<qint64> AgentService::draftMessageId(const QString &result)
{
    const QString marker = QStringLiteral("draft_id:");
    const qsizetype at = result.lastIndexOf(marker);
    if (at < 0)
        return std::nullopt;
    const QString digits = unicode::trimmedHorizontalWhitespace(QStringView(result).mid(at + marker.size()));
    // The pattern is anchored at both ends, so "42 left" is refused as a whole instead of being
    // read as 42. The class takes only ASCII digits.
    static const QRegularExpression integer(
        QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    if (!integer.match(digits).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 id = digits.toLongLong(&ok, 10);
    // The pattern sets no limit on length. A number beyond the range of qint64, such as
    // 9223372036854775808, fails here and gives no id.
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// The tool call is taken by value because the coroutine frame must own it across the wait: the
// name, arguments and toolUseId are all read again afterwards.
QCoro::Task<> AgentService::handleToolCall(ToolCallResponse toolCall, quint64 conversation)
{
    if (!isReadOnlyTool(toolCall.name)) {
        // Nothing runs on this path. The state holds the arguments and the toolUseId with the
        // summary, and the coroutine ends without starting another turn.
        setState(AgentState::proposing(ActionProposal {toolCall.name,
            proposalSummary(toolCall.name, toolCall.arguments), toolCall.arguments, toolCall.toolUseId}));
        co_return;
    }

    // Becomes null if the service is destroyed while the tool runs. After the wait it must be
    // tested before any member is touched.
    const QPointer<AgentService> self(this);
    QJsonObject parameters = toolCall.arguments;
    // The tool's name travels to the bridge under "type" and replaces any "type" among the
    // arguments. This is done on a copy, so toolCall.arguments stays as the agent sent it.
    parameters.insert(QStringLiteral("type"), toolCall.name);
    std::unique_ptr<AgentActionExecutable> action;
    // Stays empty unless runAction came back normally. An unsupported tool and an exception both
    // leave it empty and fill failure instead.
    std::optional<QString> result;
    QString failure;
    try {
        action = m_bridge.execute(parameters);
        if (action) {
            // Ending the conversation stops it (a search on a worker would
            // otherwise walk on to its bounds while this frame waits).
            m_runningTool = action.get();
            result = co_await m_bridge.runAction(*action);
        } else {
            failure = QStringLiteral("Unsupported action type: '%1'").arg(toolCall.name);
        }
    } catch (...) {
        failure = describeError(std::current_exception());
    }
    // The action belongs to this frame, so the bare pointer has to be cleared before the frame
    // ends. The comparison leaves it alone if another call has set its own tool during the wait.
    if (self && m_runningTool == action.get())
        m_runningTool = nullptr;
    // A search may outlast the conversation that asked for it.
    if (!self || !isCurrent(conversation))
        co_return;

    // The two searches also leave a line in the chat saying what was looked for;
    // get_safari_context adds only its result.
    if (result) {
        const QString query = stringArgument(toolCall.arguments, QStringLiteral("query"), QString());
        if (toolCall.name == u"search_contacts")
            appendTurn(
                ConversationTurn::Role::system, QStringLiteral("Searched contacts for ") + quoted(query));
        else if (toolCall.name == u"search_files")
            appendTurn(ConversationTurn::Role::system, QStringLiteral("Searched files for ") + quoted(query));
        // Success and failure both append a result under the same toolUseId before runTurn goes
        // on, so the agent also learns of an error and can respond to it.
        appendToolResult(toolCall.toolUseId, *result);
    } else {
        appendToolResult(toolCall.toolUseId, QStringLiteral("Error: ") + failure);
    }
    co_await runTurn(conversation);
}

} // namespace tovella
