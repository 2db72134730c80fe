/*
 * Turns the JSON arguments of one tool call into an action object. routeAction picks the branch by
 * the type string, reads the fields through Arguments and hands them to the action's constructor
 * together with the bridge; running the action is left to the caller. Unusable input leaves by
 * exception: no type, an unknown type, a mandatory field that is absent or of the wrong kind, or a
 * malformed mandatory date. Optional fields that do not fit are treated as absent.
 */
#include "ActionRouter.h"

#include "agent/AgentErrors.h"
#include "agent/DesktopActions.h"
#include "agent/InsertTextAction.h"
#include "agent/MailActions.h"
#include "agent/OrganizerActions.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace tovella {

namespace {

// The arguments of one tool call, read by the rules every tool shares.
class Arguments
{
public:
    // Keeps a reference to object, so an Arguments must not outlive the JSON it reads; the type
    // and field text are held by value for the error.
    Arguments(const QJsonObject &object, QString type, QString fieldText)
        : m_object(object)
        , m_type(std::move(type))
        , m_fieldText(std::move(fieldText))
    { }

    // An empty string passes; a number, null or an absent key throws.
    QString required(const QString &key) const
    {
        const QJsonValue value = m_object.value(key);
        if (!value.isString())
            missing();
        return value.toString();
    }
    std::optional<QString> optional(const QString &key) const
    {
        const QJsonValue value = m_object.value(key);
        return value.isString() ? std::optional(value.toString()) : std::nullopt;
    }
    // One element that is not a string rejects the whole list, while an empty array gives an empty
    // list and not nullopt.
    std::optional<QStringList> stringList(const QString &key) const
    {
        const QJsonValue value = m_object.value(key);
        if (!value.isArray())
            return std::nullopt;
        QStringList list;
        for (const QJsonValue &element : value.toArray()) {
            if (!element.isString())
                return std::nullopt;
            list.append(element.toString());
        }
        return list;
    }
    // A list of addresses, or one address standing alone (never split at commas).
    QStringList recipients(const QString &key) const
    {
        if (const auto list = stringList(key))
            return *list;
        // An array with a non-string element also lands here and, being no string itself, throws
        // the missing-field error.
        return {required(key)};
    }
    // The text names the mandatory fields of the type together, so the error does not tell which
    // one was absent.
    [[noreturn]] void missing() const { throw ActionRouterError::missingField(m_type, m_fieldText); }

private:
    const QJsonObject &m_object;
    QString m_type;
    QString m_fieldText;
};

// Takes whole seconds: a time ending in 10:00:00Z passes, one ending in 10:00:00.5Z throws.
QDateTime requiredDate(const QString &text)
{
    const auto date = parseInternetDateTime(text, false);
    if (!date)
        throw ActionRouterError::invalidDate();
    return *date;
}

// Text that does not parse gives nullopt, the same as no text; unlike requiredDate it does not
// throw.
std::optional<QDateTime> optionalDate(const std::optional<QString> &text)
{
    return text ? parseInternetDateTime(*text, false) : std::nullopt;
}

} // namespace

// Checks the shape by pattern first, because Qt's ISO parser also accepts looser forms, such as a
// time without a zone. The two patterns exclude each other: a time ending in 10:00:00Z fits whole,
// one ending in 10:00:00.25Z fits fractional.
std::optional<QDateTime> parseInternetDateTime(const QString &text, bool fractionalSeconds)
{
    static const QRegularExpression whole(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"));
    static const QRegularExpression fractional(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d+(Z|[+-]\d{2}:\d{2})$)"));
    if (!(fractionalSeconds ? fractional : whole).match(text).hasMatch())
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The patterns count digits but do not check ranges, so a month 13 gets this far and is
    // refused here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::unique_ptr<AgentActionExecutable> routeAction(const QJsonObject &parameters, AppleScriptBridge &bridge)
{
    const QJsonValue typeValue = parameters.value(QStringLiteral("type"));
    if (!typeValue.isString())
        throw ActionRouterError::missingType();
    const QString type = typeValue.toString();
    const auto args
        = [&](const char *fieldText) { return Arguments(parameters, type, QString::fromLatin1(fieldText)); };

    // Sending and drafting share their mandatory fields and the sender; cc and bcc are read for
    // sending alone.
    if (type == u"send_email" || type == u"draft_email") {
        const Arguments a = args("to, subject, or body");
        QStringList to = a.recipients(QStringLiteral("to"));
        QString subject = a.required(QStringLiteral("subject"));
        QString body = a.required(QStringLiteral("body"));
        std::optional<QString> from = a.optional(QStringLiteral("from"));
        if (type == u"draft_email")
            return std::make_unique<DraftEmailAction>(
                bridge, std::move(from), std::move(to), std::move(subject), std::move(body));
        return std::make_unique<SendEmailAction>(bridge, std::move(from), std::move(to), std::move(subject),
            std::move(body), a.stringList(QStringLiteral("cc")).value_or(QStringList()),
            a.stringList(QStringLiteral("bcc")).value_or(QStringList()));
    }
    if (type == u"create_note") {
        const Arguments a = args("title or body");
        QString title = a.required(QStringLiteral("title"));
        QString body = a.required(QStringLiteral("body"));
        return std::make_unique<CreateNoteAction>(
            bridge, std::move(title), std::move(body), a.optional(QStringLiteral("folder")));
    }
    if (type == u"create_reminder") {
        const Arguments a = args("title");
        QString title = a.required(QStringLiteral("title"));
        std::optional<QDateTime> due;
        // Both forms are tried, so a due date may carry fractions of a second or not. If neither
        // fits, due stays empty and the reminder is built without it.
        if (const auto text = a.optional(QStringLiteral("due_date"))) {
            due = parseInternetDateTime(*text, true);
            if (!due)
                due = parseInternetDateTime(*text, false);
        }
        return std::make_unique<CreateReminderAction>(bridge, std::move(title),
            a.optional(QStringLiteral("notes")), due, a.optional(QStringLiteral("list")));
    }
    if (type == u"create_calendar_event") {
        const Arguments a = args("title, start_date, or end_date");
        QString title = a.required(QStringLiteral("title"));
        // The three strings are read before either date is parsed, so a missing end_date is
        // reported as missing even when start_date is malformed.
        const QString start = a.required(QStringLiteral("start_date"));
        const QString end = a.required(QStringLiteral("end_date"));
        return std::make_unique<CreateCalendarEventAction>(bridge, std::move(title), requiredDate(start),
            requiredDate(end), a.optional(QStringLiteral("location")), a.optional(QStringLiteral("notes")),
            a.optional(QStringLiteral("calendar")));
    }
    if (type == u"edit_calendar_event") {
        const Arguments a = args("event_id");
        QString id = a.required(QStringLiteral("event_id"));
        return std::make_unique<EditCalendarEventAction>(bridge, std::move(id),
            a.optional(QStringLiteral("title")), optionalDate(a.optional(QStringLiteral("start_date"))),
            optionalDate(a.optional(QStringLiteral("end_date"))), a.optional(QStringLiteral("location")),
            a.optional(QStringLiteral("notes")));
    }
    if (type == u"open_url")
        return std::make_unique<OpenURLAction>(bridge, args("url").required(QStringLiteral("url")));
    if (type == u"get_safari_context")
        return std::make_unique<GetSafariContextAction>(bridge);
    if (type == u"send_message") {
        const Arguments a = args("to or body");
        QString to = a.required(QStringLiteral("to"));
        QString body = a.required(QStringLiteral("body"));
        return std::make_unique<SendMessageAction>(bridge, std::move(to), std::move(body),
            a.optional(QStringLiteral("service")).value_or(QStringLiteral("iMessage")));
    }
    if (type == u"reveal_in_finder")
        return std::make_unique<RevealInFinderAction>(bridge, args("path").required(QStringLiteral("path")));
    if (type == u"search_contacts")
        return std::make_unique<SearchContactsAction>(
            bridge, args("query").required(QStringLiteral("query")));
    if (type == u"insert_text")
        return std::make_unique<InsertTextAction>(bridge, args("text").required(QStringLiteral("text")));
    if (type == u"search_files") {
        const Arguments a = args("query");
        QString query = a.required(QStringLiteral("query"));
        // JSON true is needed: the string "true" or the number 1 counts as false.
        const QJsonValue folderOnly = parameters.value(QStringLiteral("folder_only"));
        return std::make_unique<SearchFilesAction>(
            bridge, std::move(query), folderOnly.isBool() && folderOnly.toBool());
    }
    // Reached also by a known name in another letter case, since the comparisons are exact.
    throw ActionRouterError::unsupportedAction(type);
}

} // namespace tovella
