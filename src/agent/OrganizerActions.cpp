/*
 * Creates notes, reminders and calendar events and changes existing events, going from the most
 * direct route to weaker ones. Notes try the bridge, then an osascript process, then the
 * clipboard; new events try the calendar store, then an .ics file. Reminders have only a fixed
 * text to fall back on, and edits have nothing. The helpers report failure by throwing, and
 * execute() either moves on to the next route or lets the exception reach the caller. Where store
 * access is still undecided, the attempt asks for it and throws at once, so only a later attempt
 * can use the store.
 */
#include "OrganizerActions.h"

#include "agent/AgentErrors.h"
#include "agent/AppleScriptBridge.h"
#include "agent/ChildProcess.h"
#include "agent/ScriptQuoting.h"
#include "platform/CalendarStore.h"
#include "platform/DesktopOpener.h"
#include "platform/Pasteboard.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <unistd.h>

namespace tovella {

namespace {

const QString notesApplication = QStringLiteral("Notes");

// The calendar or list whose title matches the name ignoring case, else the
// store's default one.
QString calendarIdFor(
    const CalendarStore &store, CalendarStore::Entity entity, const std::optional<QString> &name)
{
    // "WORK" finds a calendar titled "Work". When several titles match, the first one the store
    // lists wins; a name that matches nothing falls through to the default without an error.
    if (name) {
        const QString wanted = name->toLower();
        for (const CalendarStore::Calendar &calendar : store.calendars(entity)) {
            if (calendar.title.toLower() == wanted)
                return calendar.id;
        }
    }
    const auto fallback = store.defaultCalendar(entity);
    // With no default calendar the id is empty, and the callers pass it to the store like that.
    return fallback ? fallback->id : QString();
}

// Appended to the result texts so that a later edit can name the event: the id "abc" gives "
// [event_id:abc]", an empty id gives "unknown".
QString eventIdText(const QString &id)
{
    return QStringLiteral(" [event_id:") + (id.isEmpty() ? QStringLiteral("unknown") : id) + u']';
}

// Makes the folder if needed and lets only the user enter it; refuses one
// that someone else owns or that leads elsewhere.
void preparePrivateFolder(const QString &path)
{
    // The link test stands apart because exists() follows links: a link to a missing target would
    // look like a path that is still free.
    const QFileInfo before(path);
    if (before.isSymLink() || (before.exists() && (!before.isDir() || before.ownerId() != ::getuid())))
        throw AppleScriptError::executionFailed(
            QStringLiteral("The folder %1 cannot be used for the event file.").arg(path), -1);
    // mkpath also succeeds when the folder is already there, so an existing folder has its
    // permissions narrowed again on each use. The execute bit is what lets the owner enter it.
    if (!QDir().mkpath(path)
        || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw AppleScriptError::executionFailed(
            QStringLiteral("Could not create the folder %1.").arg(path), -1);
}

} // namespace

// ---- Notes

const QString CreateNoteAction::fallbackResult = QStringLiteral(
    "Could not create note automatically. The note's text is on the clipboard — paste it into your notes "
    "application.");

CreateNoteAction::CreateNoteAction(
    AppleScriptBridge &bridge, QString title, QString body, std::optional<QString> folder)
    : title(std::move(title))
    , body(std::move(body))
    , folder(std::move(folder))
    , m_bridge(bridge)
{ }

// Without a folder the note goes to the default account. The title becomes a heading inside the
// note's HTML body, since the script sets no separate name.
QString CreateNoteAction::script() const
{
    const QString folderClause = folder ? QStringLiteral("folder \"") + escapeForAppleScript(*folder) + u'"'
                                        : QStringLiteral("default account");
    // HTML escaping comes first and AppleScript escaping last, around the whole markup, because
    // the finished HTML has to fit inside one quoted AppleScript literal.
    const QString html = QStringLiteral("<h1>") + escapeForNotesHTML(title, false)
        + QStringLiteral("</h1><br>") + escapeForNotesHTML(body, true);
    return QStringLiteral("tell application \"Notes\"\n"
                          "    tell ")
        + folderClause + QStringLiteral("\n        make new note with properties {body:\"")
        + escapeForAppleScript(html)
        + QStringLiteral("\"}\n"
                         "    end tell\n"
                         "    activate\n"
                         "end tell");
}

// Three routes in order: the bridge, a child process running the same source, then the clipboard.
// The first that succeeds ends the method, so no second note is made after a success.
QCoro::Task<QString> CreateNoteAction::execute()
{
    const QString created = QStringLiteral("Note created: ") + title;
    const QString source = script();
    try {
        // What the script returns is dropped; the answer is built from the title, so both scripted
        // routes report the same text.
        m_bridge.runAppleScript(source);
        co_return created;
    } catch (...) { }
    const AppleScriptBridge::Desktop &desktop = m_bridge.desktop();
    // The script goes in on standard input, never on the command line.
    if (runChildProcess(desktop.osascriptPath, {}, source.toUtf8()).succeeded()) {
        // Only the process route launches the application separately, although the source also has
        // an "activate" of its own.
        desktop.opener->launchApplication(notesApplication);
        co_return created;
    }
    // The clipboard text is plain, not the HTML of the script: the title, an empty line, then the
    // body.
    desktop.pasteboard->clearContents();
    desktop.pasteboard->setString(title + QStringLiteral("\n\n") + body);
    desktop.opener->launchApplication(notesApplication);
    co_return fallbackResult;
}

// ---- Reminders

const QString CreateReminderAction::fallbackResult
    = QStringLiteral("Could not create reminder automatically. Tovella cannot reach a reminders list on "
                     "Linux — please add it in "
                     "your to-do application.");

CreateReminderAction::CreateReminderAction(AppleScriptBridge &bridge, QString title,
    std::optional<QString> notes, std::optional<QDateTime> dueDate, std::optional<QString> list)
    : title(std::move(title))
    , notes(std::move(notes))
    , dueDate(std::move(dueDate))
    , list(std::move(list))
    , m_bridge(bridge)
{ }

// Whatever createWithEventKit throws, pending access and a failed save alike, ends in the same
// fixed text.
QCoro::Task<QString> CreateReminderAction::execute()
{
    try {
        co_return createWithEventKit();
    } catch (...) { }
    co_return fallbackResult;
}

// Throws unless access to reminders is already granted in full; the reminder is put together only
// after that check.
QString CreateReminderAction::createWithEventKit() const
{
    CalendarStore *store = m_bridge.desktop().calendar;
    const auto entity = CalendarStore::Entity::reminder;
    const auto status = store->authorizationStatus(entity);
    // The request is not waited for: this attempt fails in any case, and the answer counts from
    // the next one on.
    if (status == CalendarStore::Authorization::notDetermined) {
        store->requestFullAccess(entity);
        throw AppleScriptError::executionFailed(QStringLiteral("Reminders access is pending."), -1);
    }
    if (status != CalendarStore::Authorization::fullAccess)
        throw AppleScriptError::executionFailed(QStringLiteral("Reminders access not authorized."), -1);
    CalendarStore::Reminder reminder;
    reminder.title = title;
    reminder.notes = notes;
    if (dueDate) {
        // The store takes date and time apart, in local time, and the seconds are dropped:
        // 14:30:45 UTC in a zone two hours ahead is saved as 16:30. Without a due date both fields
        // keep their defaults.
        const QDateTime local = dueDate->toLocalTime();
        reminder.dueDate = local.date();
        reminder.dueTime = QTime(local.time().hour(), local.time().minute());
    }
    reminder.calendarId = calendarIdFor(*store, entity, list);
    store->saveReminder(reminder);
    return QStringLiteral("Reminder created: ") + title;
}

// ---- Events

CalendarStore *fullAccessEventStore(CalendarStore *store)
{
    // Returns the very pointer it was given, so ownership does not change. Shared by creating and
    // editing, which makes both throw the same messages.
    const auto entity = CalendarStore::Entity::event;
    const auto status = store->authorizationStatus(entity);
    if (status == CalendarStore::Authorization::fullAccess)
        return store;
    if (status == CalendarStore::Authorization::notDetermined) {
        store->requestFullAccess(entity);
        throw AppleScriptError::executionFailed(
            QStringLiteral(
                "Calendar access is required. A permission dialog should appear — please grant access "
                "and try again."),
            -1);
    }
    throw AppleScriptError::executionFailed(
        QStringLiteral(
            "Calendar access not authorized. Tovella cannot reach a calendar on Linux, so it can only "
            "add events by opening an .ics file in your calendar application."),
        -1);
}

QString escapeForICalendar(const QString &text)
{
    QString escaped = text;
    // Windows line ends are reduced before single carriage returns; the other way round, each
    // would turn into two line breaks.
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    escaped.replace(u'\r', u'\n');
    // Backslashes are doubled before the other steps add their own, or those would be doubled too.
    // The text a,b\c becomes a\,b\\c.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u',', QStringLiteral("\\,"));
    escaped.replace(u';', QStringLiteral("\\;"));
    // Comes after the backslash step for the same reason: a real line break turns into the two
    // characters \n, which keeps the value on one line of the file.
    escaped.replace(u'\n', QStringLiteral("\\n"));
    return escaped;
}

// One fixed name, so each new event file replaces the one before it in the private folder.
const QString CreateCalendarEventAction::icsFileName = QStringLiteral("TovellaEvent.ics");
const QString CreateCalendarEventAction::icsContentType = QStringLiteral("text/calendar");

CreateCalendarEventAction::CreateCalendarEventAction(AppleScriptBridge &bridge, QString title,
    QDateTime startDate, QDateTime endDate, std::optional<QString> location, std::optional<QString> notes,
    std::optional<QString> calendarName)
    : title(std::move(title))
    , startDate(std::move(startDate))
    , endDate(std::move(endDate))
    , location(std::move(location))
    , notes(std::move(notes))
    , calendarName(std::move(calendarName))
    , m_bridge(bridge)
{ }

// A store failure is swallowed here and leads to the file route; a failure of that route reaches
// the caller with its reason.
QCoro::Task<QString> CreateCalendarEventAction::execute()
{
    try {
        co_return createWithEventKit();
    } catch (...) { }
    co_return openICSFile();
}

QString CreateCalendarEventAction::createWithEventKit() const
{
    // Throws before anything is filled in when access is missing, which is what sends execute() to
    // the .ics file.
    CalendarStore *store = fullAccessEventStore(m_bridge.desktop().calendar);
    CalendarStore::Event event;
    event.title = title;
    event.start = startDate;
    event.end = endDate;
    event.location = location;
    event.notes = notes;
    event.calendarId = calendarIdFor(*store, CalendarStore::Entity::event, calendarName);
    const QString id = store->saveEvent(event);
    return QStringLiteral("Event created: ") + title + eventIdText(id);
}

QString CreateCalendarEventAction::icsText() const
{
    // The "T" is quoted to stand as a letter in the format. No zone is written, so half past two
    // in the afternoon on 5 March 2030 becomes 20300305T143000 and is read as local time wherever
    // the file is opened.
    const auto wallClock = [](const QDateTime &date) {
        return date.toLocalTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
    };
    QStringList lines = {
        QStringLiteral("BEGIN:VCALENDAR"),
        QStringLiteral("VERSION:2.0"),
        QStringLiteral("PRODID:-//Tovella//EN"),
        QStringLiteral("BEGIN:VEVENT"),
        QStringLiteral("DTSTART:") + wallClock(startDate),
        QStringLiteral("DTEND:") + wallClock(endDate),
        QStringLiteral("SUMMARY:") + escapeForICalendar(title),
    };
    // An absent value writes no line, while a present but empty one still writes the property with
    // nothing after the colon.
    if (location)
        lines.append(QStringLiteral("LOCATION:") + escapeForICalendar(*location));
    if (notes)
        lines.append(QStringLiteral("DESCRIPTION:") + escapeForICalendar(*notes));
    // The optional properties have to be in before this line, because it closes the event they
    // belong to.
    lines.append(QStringLiteral("END:VEVENT"));
    lines.append(QStringLiteral("END:VCALENDAR"));
    return lines.join(u'\n');
}

QString CreateCalendarEventAction::openICSFile() const
{
    const AppleScriptBridge::Desktop &desktop = m_bridge.desktop();
    // Must come before the write: it creates the folder and refuses an unsuitable one by throwing.
    preparePrivateFolder(desktop.privateFolder);
    const QString path = QDir(desktop.privateFolder).filePath(icsFileName);
    // The data goes to a temporary file that takes the final name only on commit, so a failed
    // write leaves an earlier event file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(icsText().toUtf8()) < 0 || !file.commit())
        throw AppleScriptError::executionFailed(
            QStringLiteral("Could not write %1: %2").arg(path, file.errorString()), -1);
    // A desktop without a calendar application hands the file to a text
    // editor, which adds no event: that is no success.
    if (!desktop.opener->hasApplicationDeclaring(icsContentType))
        throw AppleScriptError::executionFailed(
            QStringLiteral("No calendar application is set on this desktop, so the event was not added. "
                           "Its file is at %1: open it in a calendar application to add it.")
                .arg(path),
            -1);
    // Opening comes last, when the file is complete and a calendar application is known to exist;
    // a filled optional holds the opener's error text.
    if (const auto error = desktop.opener->openFile(path))
        throw AppleScriptError::executionFailed(*error, -1);
    return QStringLiteral("Event opened in your calendar application (via .ics file): ") + title;
}

EditCalendarEventAction::EditCalendarEventAction(AppleScriptBridge &bridge, QString eventId,
    std::optional<QString> title, std::optional<QDateTime> startDate, std::optional<QDateTime> endDate,
    std::optional<QString> location, std::optional<QString> notes)
    : eventId(std::move(eventId))
    , title(std::move(title))
    , startDate(std::move(startDate))
    , endDate(std::move(endDate))
    , location(std::move(location))
    , notes(std::move(notes))
    , m_bridge(bridge)
{ }

// Reads the stored event, lays the given fields over it and saves the whole. There is no catch
// here, so missing access, an unknown id or a failed save reaches the caller.
QCoro::Task<QString> EditCalendarEventAction::execute()
{
    CalendarStore *store = fullAccessEventStore(m_bridge.desktop().calendar);
    auto event = store->event(eventId);
    if (!event)
        throw AppleScriptError::executionFailed(QStringLiteral("Event not found with id: ") + eventId
                + QStringLiteral(
                    ". The event may have been created via .ics import — only events Tovella saved "
                    "to a calendar can be edited."),
            -1);
    // An absent field means "leave as it is". A present but empty text does replace the old value,
    // which is how a title, location or note can be blanked.
    if (title)
        event->title = title;
    if (startDate)
        event->start = *startDate;
    if (endDate)
        event->end = *endDate;
    if (location)
        event->location = location;
    if (notes)
        event->notes = notes;
    // The store may answer with an empty id; the event's own id then stands in, so the result
    // still names the event.
    QString id = store->saveEvent(*event);
    if (id.isEmpty())
        id = event->id;
    // The title is the merged one, so an edit that changes only the time still reports the stored
    // title; "Untitled" appears only when the event has none.
    co_return QStringLiteral("Event updated: ") + event->title.value_or(QStringLiteral("Untitled"))
        + eventIdText(id);
}

} // namespace tovella
