// The thirteen tools the agent may call, as the backend receives them.

#include "AgentService.h"

#include <QJsonArray>
#include <QJsonObject>

#include <initializer_list>

namespace tovella {

namespace {

// One argument of a tool, written as a row in the tables below. The type text goes into the schema
// unchanged, so it has to be spelled as the schema expects.
struct Parameter
{
    const char *name;
    const char *type; // "string", "array" (of strings) or "boolean"
    const char *description;
    // The allowed values; when left empty, the schema gets no "enum" and the description alone
    // guides the model.
    QJsonArray enumeration = {};
};

// Turns one table entry into the nested JSON of a tool: an outer object of type "function", in it
// the name, the description and an object schema of the parameters. The text is read as UTF-8,
// which matters because some descriptions hold characters outside ASCII.
QJsonObject tool(const char *name, const char *description, std::initializer_list<Parameter> parameters,
    std::initializer_list<const char *> required)
{
    QJsonObject properties;
    for (const Parameter &parameter : parameters) {
        QJsonObject schema {{QStringLiteral("type"), QString::fromUtf8(parameter.type)},
            {QStringLiteral("description"), QString::fromUtf8(parameter.description)}};
        // An array also needs the type of its elements; here that is always string, so an array of
        // anything else would need a change in this place.
        if (qstrcmp(parameter.type, "array") == 0)
            schema.insert(
                QStringLiteral("items"), QJsonObject {{QStringLiteral("type"), QStringLiteral("string")}});
        if (!parameter.enumeration.isEmpty())
            schema.insert(QStringLiteral("enum"), parameter.enumeration);
        // The object is keyed by name: a second parameter of the same name would replace the
        // first, and the order in the table is not kept, since QJsonObject sorts its keys. For
        // send_email "bcc" comes first.
        properties.insert(QString::fromUtf8(parameter.name), schema);
    }
    QJsonObject schema {
        {QStringLiteral("type"), QStringLiteral("object")}, {QStringLiteral("properties"), properties}};
    // A tool without required parameters has no "required" member at all.
    if (required.size() > 0) {
        // Each name has to be spelled exactly like a parameter in the table, because nothing here
        // compares the two lists.
        QJsonArray names;
        for (const char *requiredName : required)
            names.append(QString::fromUtf8(requiredName));
        schema.insert(QStringLiteral("required"), names);
    }
    return QJsonObject {{QStringLiteral("type"), QStringLiteral("function")},
        {QStringLiteral("function"),
            QJsonObject {{QStringLiteral("name"), QString::fromUtf8(name)},
                {QStringLiteral("description"), QString::fromUtf8(description)},
                {QStringLiteral("parameters"), schema}}}};
}

// Shared by send_email and draft_email so that both describe the sender in the same words.
const char *const kFromDescription
    = "Sender email address. Ask the user which account to send from if they have multiple.";

QJsonArray buildCatalogue()
{
    QJsonArray tools;
    // The sender is not in the required list, so a call without "from" still fits the schema; it
    // is the system prompt that tells the model to ask for the address.
    tools.append(tool("send_email",
        "Send an email using Mail.app. Use this when the user wants to send an email immediately.",
        {
            {"from", "string", kFromDescription},
            {"to", "array",
                "Recipient email addresses. If the user says a name, ask for clarification unless context "
                "provides the email."},
            {"subject", "string", "Email subject line"},
            {"body", "string", "Email body text"},
            {"cc", "array", "CC recipient email addresses"},
            {"bcc", "array", "BCC recipient email addresses"},
        },
        {"to", "subject", "body"}));
    // Its four parameters all exist in send_email under the same names and types. The system
    // prompt relies on this when it has the model send an earlier draft by repeating its
    // parameters.
    tools.append(tool("draft_email",
        "Create an email draft in Mail.app without sending it. Use this when the user wants to compose but "
        "review before sending.",
        {
            {"from", "string", kFromDescription},
            {"to", "array", "Recipient email addresses"},
            {"subject", "string", "Email subject line"},
            {"body", "string", "Email body text"},
        },
        {"to", "subject", "body"}));
    // The system prompt tells the model when to prefer this to draft_email: when a compose or
    // reply window is already open.
    tools.append(tool("insert_text",
        "Insert text at the current cursor position in the frontmost app. Use this when the user already has "
        "a compose or reply window open (e.g., replying to an email in Mail.app) and wants to type text "
        "directly into it, instead of creating a new draft.",
        {{"text", "string", "The text to insert at the current cursor position"}}, {"text"}));
    tools.append(tool("create_note", "Create a new note in Apple Notes app.",
        {
            {"title", "string", "Note title"},
            {"body", "string", "Note content"},
            {"folder", "string", "Optional folder name in Notes app"},
        },
        {"title", "body"}));
    // Only the title is required, so a reminder can come without a due date.
    tools.append(tool("create_reminder", "Create a reminder in Apple Reminders app.",
        {
            {"title", "string", "Reminder title"},
            {"notes", "string", "Additional notes for the reminder"},
            {"due_date", "string",
                "Due date in ISO 8601 format (e.g., 2025-03-15T14:00:00Z). Resolve relative dates like "
                "'tomorrow' using current date."},
            {"list", "string", "Reminders list name (e.g., 'Work', 'Personal')"},
        },
        {"title"}));
    // Both ends are required, so the model has to settle on an end time even when the user names
    // only a start.
    tools.append(tool("create_calendar_event", "Create a calendar event in Apple Calendar.",
        {
            {"title", "string", "Event title"},
            {"start_date", "string", "Start date/time in ISO 8601 format"},
            {"end_date", "string", "End date/time in ISO 8601 format"},
            {"location", "string", "Event location"},
            {"notes", "string", "Event notes/description"},
            {"calendar", "string", "Calendar name (e.g., 'Work', 'Personal')"},
        },
        {"title", "start_date", "end_date"}));
    // Only the identifier is required, because a field left out means that it stays as it is. To
    // move an event the model sends event_id with the new dates and nothing else. There is no
    // parameter for the calendar, so the model cannot ask for a move to another one.
    tools.append(tool("edit_calendar_event",
        "Edit an existing calendar event. Use this when the user wants to change a previously created event "
        "(e.g., move it to a different time, change the title, add a location). Requires the event_id from "
        "the create_calendar_event result.",
        {
            {"event_id", "string",
                "The event identifier returned from create_calendar_event (the value inside [event_id:...])"},
            {"title", "string", "New event title (omit to keep unchanged)"},
            {"start_date", "string", "New start date/time in ISO 8601 format (omit to keep unchanged)"},
            {"end_date", "string", "New end date/time in ISO 8601 format (omit to keep unchanged)"},
            {"location", "string", "New event location (omit to keep unchanged)"},
            {"notes", "string", "New event notes/description (omit to keep unchanged)"},
        },
        {"event_id"}));
    // The recipient is a single string here, not an array as in the email tools. This is the one
    // tool with a fixed set of values, for the service.
    tools.append(tool("send_message", "Send an iMessage or SMS via Messages app.",
        {
            {"to", "string", "Recipient phone number or email address"},
            {"body", "string", "Message text"},
            {"service", "string", "Messaging service to use. Defaults to iMessage.",
                QJsonArray {QStringLiteral("iMessage"), QStringLiteral("SMS")}},
        },
        {"to", "body"}));
    tools.append(tool("open_url", "Open a URL in Safari.", {{"url", "string", "The URL to open"}}, {"url"}));
    // Two empty lists give a schema with an empty "properties" object and no "required" member.
    tools.append(tool("get_safari_context",
        "Get the current Safari page URL and title. Useful for understanding what the user is looking at.",
        {}, {}));
    tools.append(tool("reveal_in_finder", "Reveal a file or folder in Finder.",
        {{"path", "string", "Absolute file path to reveal"}}, {"path"}));
    // The model is meant to call this first and to put an address it finds into "to" of an email
    // tool, as the second rule of the system prompt asks.
    tools.append(tool("search_contacts",
        "Search the user's macOS Contacts for a person by name. Returns matching contacts with their email "
        "addresses and phone numbers. Use this when the user says a name like 'send an email to John' — look "
        "up the contact first to get their email address.",
        {{"query", "string", "Name to search for (first name, last name, or full name)"}}, {"query"}));
    // The paths it returns are meant for reveal_in_finder, which takes an absolute path. A call
    // without folder_only is described to the model as a search of all file types.
    tools.append(tool("search_files",
        "Search for files and folders on the Mac using Spotlight. Use this when the user wants to find a "
        "file, "
        "folder, document, image, or any item on their computer. Returns matching paths that can be opened "
        "with reveal_in_finder.",
        {
            {"query", "string", "Search query (file or folder name, or keywords)"},
            {"folder_only", "boolean",
                "Set to true to search only for folders. Defaults to false (search all file types)."},
        },
        {"query"}));
    return tools;
}

} // namespace

const QJsonArray &AgentService::toolDefinitions()
{
    // Built once, on first use; a function-local static is thread-safe.
    static const QJsonArray catalogue = buildCatalogue();
    // The reference stays valid for the rest of the program's run, and callers can only read the
    // shared array through it.
    return catalogue;
}

} // namespace tovella
