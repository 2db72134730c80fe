/*
 * Builds AppleScript source for mail and chat messages and runs it through the bridge, turning to
 * the desktop when the script throws. The mail actions share newMessageLines, which leaves its
 * "tell" block open for each script() to complete, and both fall back to a mailto link. The chat
 * action falls back to the clipboard and an imessage link. The fallback results are fixed texts,
 * so a caller can tell them from what a script returned.
 */
#include "MailActions.h"

#include "agent/AgentErrors.h"
#include "agent/AppleScriptBridge.h"
#include "agent/ScriptQuoting.h"
#include "platform/DesktopOpener.h"
#include "platform/Pasteboard.h"

namespace tovella {

namespace {

// The clause brings its own leading comma, so it drops straight into the middle of the property
// record; with no sender it is empty and the script names none.
QString senderClause(const std::optional<QString> &from)
{
    return from ? QStringLiteral(", sender:\"") + escapeForAppleScript(*from) + u'"' : QString();
}

// Gives one command per address, joined by line breaks; an empty list gives an empty text, which
// leaves only a blank line in the script.
QString recipientCommands(const QStringList &addresses, const QString &kind)
{
    QStringList commands;
    for (const QString &address : addresses) {
        // The kind is filled in before the address is appended, so a "%1" inside an address stays
        // as it is.
        commands.append(
            QStringLiteral("make new %1 recipient at end of %1 recipients with properties {address:\"")
                .arg(kind)
            + escapeForAppleScript(address) + QStringLiteral("\"}"));
    }
    return commands.join(u'\n');
}

// The caller must add the closing "end tell". The body goes in as an expression without quotes
// around it, while the subject sits inside a quoted literal and needs escapeForAppleScript.
QString newMessageLines(const std::optional<QString> &from, const QString &subject, const QString &body)
{
    return QStringLiteral("tell application \"Mail\"\n"
                          "    set bodyText to ")
        + appleScriptTextExpression(body)
        + QStringLiteral("\n    set newMessage to make new outgoing message with properties {subject:\"")
        + escapeForAppleScript(subject) + QStringLiteral("\", content:bodyText") + senderClause(from)
        + QStringLiteral(", visible:true}\n");
}

QUrl mailtoOrThrow(const QStringList &to, const QList<QPair<QString, QString>> &items)
{
    const auto url = mailtoUrl(to, items);
    if (!url)
        throw AppleScriptError::executionFailed(QStringLiteral("Failed to build mailto URL"), -1);
    return *url;
}

// A mail link the desktop could not open leaves no draft anywhere; that is a
// failure, not a fallback.
void openOrThrow(AppleScriptBridge &bridge, const QUrl &url)
{
    // A filled optional is the opener's error text; an empty one means the link was handed over.
    if (const auto error = bridge.desktop().opener->openUrl(url))
        throw AppleScriptError::executionFailed(*error, -1);
}

} // namespace

// With the items subject "Hi there" and body "A&B", the query becomes
// ?subject=Hi%20there&body=A%26B. An empty recipient list still gives a link, with nothing between
// "mailto:" and the "?".
std::optional<QUrl> mailtoUrl(const QStringList &to, const QList<QPair<QString, QString>> &items)
{
    // "@" and "," stay unencoded because the comma parts the recipients here.
    QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(to.join(u','), "@,");
    char separator = '?';
    for (const auto &[key, value] : items) {
        encoded += separator + QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
        separator = '&';
    }
    // The bytes are already percent-encoded, so they are parsed as such; strict mode rejects a
    // malformed link instead of repairing it.
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

const QString SendEmailAction::fallbackResult
    = QStringLiteral("Opened as draft in your mail application — please send it manually (Tovella cannot "
                     "send e-mail by itself on "
                     "Linux)");

SendEmailAction::SendEmailAction(AppleScriptBridge &bridge, std::optional<QString> from, QStringList to,
    QString subject, QString body, QStringList cc, QStringList bcc)
    : from(std::move(from))
    , to(std::move(to))
    , subject(std::move(subject))
    , body(std::move(body))
    , cc(std::move(cc))
    , bcc(std::move(bcc))
    , m_bridge(bridge)
{ }

QString SendEmailAction::script() const
{
    return newMessageLines(from, subject, body)
        + QStringLiteral("    tell newMessage\n"
                         "        ")
        + recipientCommands(to, QStringLiteral("to")) + QStringLiteral("\n        ")
        + recipientCommands(cc, QStringLiteral("cc")) + QStringLiteral("\n        ")
        + recipientCommands(bcc, QStringLiteral("bcc"))
        + QStringLiteral("\n    end tell\n"
                         "    send newMessage\n"
                         "end tell");
}

// Any exception from building or running the script leads to the link; one thrown while making or
// opening the link reaches the caller.
QCoro::Task<QString> SendEmailAction::execute()
{
    try {
        co_return m_bridge.runAppleScript(script());
    } catch (...) { }
    QList<QPair<QString, QString>> items
        = {{QStringLiteral("subject"), subject}, {QStringLiteral("body"), body}};
    // Left out when empty, so the link carries no bare "cc=".
    if (!cc.isEmpty())
        items.append({QStringLiteral("cc"), cc.join(u',')});
    if (!bcc.isEmpty())
        items.append({QStringLiteral("bcc"), bcc.join(u',')});
    openOrThrow(m_bridge, mailtoOrThrow(to, items));
    co_return fallbackResult;
}

DraftEmailAction::DraftEmailAction(
    AppleScriptBridge &bridge, std::optional<QString> from, QStringList to, QString subject, QString body)
    : from(std::move(from))
    , to(std::move(to))
    , subject(std::move(subject))
    , body(std::move(body))
    , m_bridge(bridge)
{ }

// The script answers "draft_id:" followed by the new message's id; the mail link has no such id to
// give.
QString DraftEmailAction::script() const
{
    return newMessageLines(from, subject, body)
        + QStringLiteral("    tell newMessage\n"
                         "        ")
        + recipientCommands(to, QStringLiteral("to"))
        + QStringLiteral("\n    end tell\n"
                         "    activate\n"
                         "    return \"draft_id:\" & (id of newMessage)\n"
                         "end tell");
}

QCoro::Task<QString> DraftEmailAction::execute()
{
    try {
        co_return m_bridge.runAppleScript(script());
    } catch (...) { }
    co_return openMailtoDraft();
}

QString DraftEmailAction::openMailtoDraft() const
{
    openOrThrow(
        m_bridge, mailtoOrThrow(to, {{QStringLiteral("subject"), subject}, {QStringLiteral("body"), body}}));
    return QStringLiteral("mailto_fallback");
}

SendMessageAction::SendMessageAction(AppleScriptBridge &bridge, QString to, QString body, QString service)
    : to(std::move(to))
    , body(std::move(body))
    , service(std::move(service))
    , m_bridge(bridge)
{ }

QString SendMessageAction::script() const
{
    // Only the exact text "SMS" selects SMS; "sms", an empty text or anything else becomes
    // iMessage.
    const QString serviceWord = service == u"SMS" ? QStringLiteral("SMS") : QStringLiteral("iMessage");
    return QStringLiteral("tell application \"Messages\"\n"
                          "    set targetService to 1st account whose service type = ")
        + serviceWord + QStringLiteral("\n    set targetBuddy to participant \"") + escapeForAppleScript(to)
        + QStringLiteral("\" of targetService\n"
                         "    set msgText to ")
        + appleScriptTextExpression(body)
        + QStringLiteral("\n    send msgText to targetBuddy\n"
                         "end tell");
}

QCoro::Task<QString> SendMessageAction::execute()
{
    // Kept beyond the handler so that the script's own error can still be reported if the link
    // turns out invalid.
    std::exception_ptr scriptError;
    try {
        co_return m_bridge.runAppleScript(script());
    } catch (...) {
        scriptError = std::current_exception();
    }
    // Checked before the clipboard is touched: a recipient that makes no valid link leaves the
    // user's clipboard as it was.
    QUrl link;
    link.setScheme(QStringLiteral("imessage"));
    link.setPath(to);
    if (!link.isValid())
        std::rethrow_exception(scriptError);
    Pasteboard *pasteboard = m_bridge.desktop().pasteboard;
    pasteboard->clearContents();
    pasteboard->setString(body);
    // The text is on the clipboard either way; the link only brings a chat
    // application forward where one handles it.
    m_bridge.desktop().opener->openUrl(link);
    co_return QStringLiteral("message_clipboard_fallback");
}

} // namespace tovella
