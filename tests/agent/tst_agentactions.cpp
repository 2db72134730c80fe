// What the agent's actions do on this desktop: the fallbacks each takes when
// no script can run and no store is reachable, the checks on what they are
// given, the event file read back by a calendar parser, and the insertion
// into the window the user was in.
#include "AwaitTask.h"
#include "FakeAccessibility.h"
#include "FakeCalendarStore.h"
#include "FakeContactsStore.h"
#include "FakeDesktopOpener.h"
#include "FakeFileSearch.h"
#include "FakeKeySynthesizer.h"
#include "FakePasteboard.h"
#include "FakeRunningApplications.h"
#include "FakeScriptRunner.h"
#include "ManualClock.h"
#include "StandIns.h"
#include "agent/AgentErrors.h"
#include "agent/AppleScriptBridge.h"
#include "agent/DesktopActions.h"
#include "agent/InsertTextAction.h"
#include "agent/MailActions.h"
#include "agent/OrganizerActions.h"
#include "model/TextOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <libical/ical.h>

using namespace tovella;
using test::FakeDesktopOpener;
using test::writeStandIn;

namespace {

// Blocks until the action's task has finished and returns its text. What the action throws passes
// through here, which failure() relies on.
QString run(AgentActionExecutable &action)
{
    return test::awaitTask(action.execute());
}

// The description of what the action threw; empty when it did not throw.
QString failure(AgentActionExecutable &action)
{
    try {
        // The text is dropped, so an action that wrongly succeeds gives an empty description, and
        // the comparison in the test then fails.
        run(action);
    } catch (const DescribedError &error) {
        return error.description();
    }
    return {};
}

// Runs a task without blocking, so that insert() can move the clock while the action waits. The
// task is taken by value and lives in the coroutine's frame, while the two pointers must stay
// valid until it ends. If the task throws, done stays false.
QCoro::Task<> capture(QCoro::Task<QString> task, std::optional<QString> *result, bool *done)
{
    *result = co_await std::move(task);
    *done = true;
}

// Builds the description of a window in front. The pid decides whose window it is: the tests pass
// this process's own pid for Tovella and another number, such as 4242, for a foreign application.
FrontmostApplication window(const QString &name, qint64 pid, quint64 id)
{
    return test::application(name.toLower(), name, pid, id);
}

} // namespace

// One object serves all the tests. The fakes are members that the bridge reaches through raw
// pointers, so a test sets up or inspects a fake directly while the action works on the same one.
// init() puts them back to a known state and builds a new bridge before each test and each data
// row.
class AgentActionsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void emailFallsBackToAMailLink();
    void messageFallsBackToTheClipboard();
    void noteFallbacks();
    void reminders();
    void eventsInTheStore();
    void eventFileReadsBack();
    void eventFileFolderIsPrivate();
    void editingEvents();
    void openUrl_data();
    void openUrl();
    void reveal();
    void browserPage();
    void contacts();
    void fileSearch();
    void linuxDefaults();

    void insertWithoutTarget();
    void insertByAccessibility();
    void insertByPaste();
    void insertIntoTerminal();
    void insertWhenTheWindowIsGone();

private:
    // The home folder the actions see lies in the temporary folder, so "~" never leads to the real
    // home of whoever runs the tests.
    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    // Takes the call as JSON, in the form the agent gives it, so reading and checking the
    // arguments is under test along with the action.
    std::unique_ptr<AgentActionExecutable> action(const QJsonObject &call) { return m_bridge->execute(call); }
    QString insert(const QString &text);

    // Made once for the whole run and not per test: files that one test leaves here are still
    // there for the next.
    QTemporaryDir m_dir;
    test::FakeScriptRunner m_runner;
    FakeDesktopOpener m_opener;
    test::FakePasteboard m_pasteboard;
    test::FakeCalendarStore m_calendar;
    test::FakeContactsStore m_contacts;
    test::FakeFileSearch m_files;
    test::ManualClock m_clock;
    test::FakeRunningApplications m_running;
    test::FakeAccessibility m_accessibility;
    test::FakeKeySynthesizer m_keys;
    // Declared after the fakes, and the bridge after it, so that destruction runs the other way
    // and no pointer outlives what it points to.
    std::unique_ptr<TextOutput> m_output;
    std::unique_ptr<AppleScriptBridge> m_bridge;
};

void AgentActionsTest::init()
{
    QVERIFY(QDir().mkpath(home()));
    m_runner.scripts.clear();
    // With no answer set the runner fails each script, which is what sends the actions to their
    // fallbacks.
    m_runner.answer = {};
    m_opener.calls.clear();
    m_opener.refusal.reset();
    // The desktop has an application for calendar files. Without this type the event action does
    // not open its file at all.
    m_opener.declaredTypes = {QStringLiteral("text/calendar")};
    // Two formats, so that a restore which brought back the plain text alone would be noticed.
    m_pasteboard.setFormats(
        {{QStringLiteral("text/html"), "<b>earlier</b>"}, {QStringLiteral("text/plain"), "earlier"}});
    m_keys.keystrokes.clear();
    m_keys.accepts = true;
    m_keys.onPost = {};
    m_running.frontmost.reset();
    m_running.activations.clear();
    m_running.acceptsActivation = true;
    // An accepted activation puts the window in front immediately. insertWhenTheWindowIsGone()
    // turns this off.
    m_running.raisesAtOnce = true;
    // The object is assigned over rather than replaced, so its address, which goes into the
    // desktop below, stays the same.
    m_calendar = test::FakeCalendarStore();
    m_contacts = test::FakeContactsStore();
    m_files.result = {};
    m_files.held = false;
    m_files.queries.clear();
    m_accessibility = test::FakeAccessibility();
    AppleScriptBridge::Desktop desktop;
    desktop.scriptRunner = &m_runner;
    // Nothing exists at this path, so the child process road is closed as well and only the fake
    // runner can answer.
    desktop.osascriptPath = m_dir.filePath(QStringLiteral("no-osascript"));
    desktop.homePath = home();
    // The folder is only named here. Making it and closing it to others is left to the event
    // action.
    desktop.privateFolder = m_dir.filePath(QStringLiteral("private"));
    desktop.opener = &m_opener;
    desktop.pasteboard = &m_pasteboard;
    desktop.calendar = &m_calendar;
    desktop.contacts = &m_contacts;
    desktop.files = &m_files;
    desktop.clock = &m_clock;
    desktop.running = &m_running;
    desktop.accessibility = &m_accessibility;
    desktop.keys = &m_keys;
    // Shares the clipboard, keys and windows with the bridge, so whatever the output does shows up
    // in the same fakes the tests inspect.
    m_output = std::make_unique<TextOutput>(&m_pasteboard, &m_keys, &m_clock, &m_running, &m_accessibility);
    desktop.output = m_output.get();
    // Marks windows with this pid as Tovella's own, into which the agent must not insert.
    desktop.ownProcessId = QCoreApplication::applicationPid();
    m_bridge = std::make_unique<AppleScriptBridge>(desktop);
}

void AgentActionsTest::cleanup()
{
    // The bridge goes first, because its desktop points to the output.
    m_bridge.reset();
    m_output.reset();
}

void AgentActionsTest::emailFallsBackToAMailLink()
{
    // Each of these signs has a meaning in a link. Left unescaped, "&" would end the subject after
    // "Q" and "#" would cut off the rest of the link as a fragment.
    const QString subject = QStringLiteral("Q&A = 1+1 #3?");
    auto send = action({{"type", "send_email"}, {"to", QJsonArray {"a@x.org", "b@x.org"}},
        {"subject", subject}, {"body", "L1\nL2 & more"}, {"bcc", QJsonArray {"c@x.org"}}});
    QCOMPARE(run(*send), SendEmailAction::fallbackResult);
    // The script was tried, once, before the action turned to the link.
    QCOMPARE(m_runner.scripts.size(), 1);
    const QStringList opened = m_opener.argumentsOf(FakeDesktopOpener::Call::openUrl);
    QCOMPARE(opened.size(), 1);
    const QUrl link(opened.first());
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    // Several recipients are joined by commas in the path of the link, not in its query.
    QCOMPARE(link.path(), QStringLiteral("a@x.org,b@x.org"));
    const QUrlQuery query(link);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    // The line break and the "&" must survive the encoding: split at a raw "&", the body would
    // stop at "L2 ".
    QCOMPARE(
        query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), QStringLiteral("L1\nL2 & more"));
    QCOMPARE(query.queryItemValue(QStringLiteral("bcc"), QUrl::FullyDecoded), QStringLiteral("c@x.org"));
    // A field the call does not give is left out, not written empty.
    QVERIFY(!query.hasQueryItem(QStringLiteral("cc")));

    // Here "to" is a plain string instead of an array, and both forms are accepted.
    auto draft = action({{"type", "draft_email"}, {"to", "a@x.org"}, {"subject", "s"}, {"body", "b"},
        {"cc", QJsonArray {"c@x.org"}}});
    QCOMPARE(run(*draft), QStringLiteral("mailto_fallback"));
    // The link of a draft carries no cc even though the call names one. The last call is looked at
    // because the first link is still in the list.
    QVERIFY(!QUrlQuery(QUrl(m_opener.calls.last().second)).hasQueryItem(QStringLiteral("cc")));

    // A link no application took left no draft anywhere.
    m_opener.refusal = QStringLiteral("No application is set to open mailto.");
    // The opener's refusal becomes the error's text behind a fixed prefix. The same action object
    // is executed again, so it must keep no state from its first run.
    QCOMPARE(failure(*draft), QStringLiteral("Action error (-1): No application is set to open mailto."));
    QCOMPARE(failure(*send), QStringLiteral("Action error (-1): No application is set to open mailto."));

    // Where a script runs, its answer is the result.
    m_runner.answer = [](const QString &) -> ScriptOutcome { return QStringLiteral("draft_id:42"); };
    // The opener still refuses at this point, so this result can only have come from the script.
    QCOMPARE(run(*draft), QStringLiteral("draft_id:42"));
}

void AgentActionsTest::messageFallsBackToTheClipboard()
{
    auto message = action({{"type", "send_message"}, {"to", "+1 555 0100"}, {"body", "On my way"}});
    QCOMPARE(run(*message), QStringLiteral("message_clipboard_fallback"));
    // The whole list of formats is compared: the HTML that init() put there must be gone, or an
    // application that prefers HTML would paste the old text.
    QCOMPARE(m_pasteboard.formats(),
        (QList<QPair<QString, QByteArray>> {{QStringLiteral("text/plain"), "On my way"}}));
    // value(0) gives an empty string if nothing was opened, so the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(QUrl(m_opener.argumentsOf(FakeDesktopOpener::Call::openUrl).value(0)).scheme(),
        QStringLiteral("imessage"));
    // Whether a chat application took the link changes nothing: the text is on the clipboard.
    m_opener.refusal = QStringLiteral("no handler");
    QCOMPARE(run(*message), QStringLiteral("message_clipboard_fallback"));
}

void AgentActionsTest::noteFallbacks()
{
    auto note = action({{"type", "create_note"}, {"title", "Groceries"}, {"body", "Milk\nEggs"}});
    QCOMPARE(run(*note), CreateNoteAction::fallbackResult);
    // The title and the body are put together with a blank line between them, ready to paste into
    // the notes application that was launched.
    QCOMPARE(m_pasteboard.string(), QStringLiteral("Groceries\n\nMilk\nEggs"));
    QCOMPARE(m_opener.argumentsOf(FakeDesktopOpener::Call::launchApplication),
        QStringList {QStringLiteral("Notes")});

    // A child runner that takes the script: it arrives on standard input. (A
    // runner once found absent is not looked for again, so it has a path of
    // its own.)
    const QString received = m_dir.filePath(QStringLiteral("received"));
    // Starts from the desktop that init() set up, so every fake stays in place and only the path
    // of the child runner differs.
    AppleScriptBridge::Desktop withRunner = m_bridge->desktop();
    // Writes a small shell script that stores its argument count in "received.args" and its
    // standard input in "received". Both uses of %1 are filled with the same path.
    withRunner.osascriptPath = writeStandIn(m_dir.filePath(QStringLiteral("osascript")),
        QStringLiteral("echo $# > '%1.args'; cat > '%1'").arg(received).toUtf8());
    // The action is released before the bridge that made it is replaced.
    note.reset();
    m_bridge = std::make_unique<AppleScriptBridge>(withRunner);
    note = action({{"type", "create_note"}, {"title", "Groceries"}, {"body", "Milk\nEggs"}});
    // A mark on the clipboard: if the action also took its fallback, this text would be
    // overwritten.
    m_pasteboard.setString(QStringLiteral("kept"));
    QCOMPARE(run(*note), QStringLiteral("Note created: Groceries"));
    QFile script(received);
    QVERIFY(script.open(QIODevice::ReadOnly));
    // The child must get the script unchanged, byte for byte. The cast to a reference throws if
    // the bridge made some other kind of action.
    QCOMPARE(QString::fromUtf8(script.readAll()), dynamic_cast<CreateNoteAction &>(*note).script());
    QFile args(received + QStringLiteral(".args"));
    QVERIFY(args.open(QIODevice::ReadOnly));
    // No arguments means the text of the note never appears on a command line, where other
    // processes could read it. trimmed() drops the line break that echo adds.
    QCOMPARE(args.readAll().trimmed(), QByteArray("0"));
    QCOMPARE(m_pasteboard.string(), QStringLiteral("kept"));
}

void AgentActionsTest::reminders()
{
    m_calendar.reminderLists
        = {{QStringLiteral("L1"), QStringLiteral("Home")}, {QStringLiteral("L2"), QStringLiteral("Work")}};
    // The seconds are there to be dropped: 14:30:45 must be stored as 14:30.
    const QDateTime due(QDate(2025, 3, 15), QTime(14, 30, 45));
    // The list is matched without regard to case, so "WORK" finds "Work", which is L2. The due
    // date is written with the machine's own UTC offset, so it reads back as 14:30 local time in
    // any time zone the tests run in.
    auto reminder = action({{"type", "create_reminder"}, {"title", "Call"}, {"list", "WORK"},
        {"due_date", due.toOffsetFromUtc(due.offsetFromUtc()).toString(Qt::ISODate)}});
    QCOMPARE(run(*reminder), QStringLiteral("Reminder created: Call"));
    QCOMPARE(m_calendar.reminders.last().calendarId, QStringLiteral("L2"));
    QCOMPARE(m_calendar.reminders.last().dueDate, due.date());
    QCOMPARE(m_calendar.reminders.last().dueTime, QTime(14, 30));

    auto elsewhere = action({{"type", "create_reminder"}, {"title", "x"}, {"list", "Garden"}});
    run(*elsewhere);
    // A list name that matches nothing is no error: the reminder goes to L1 instead.
    QCOMPARE(m_calendar.reminders.last().calendarId, QStringLiteral("L1"));

    m_calendar.authorization = CalendarStore::Authorization::notDetermined;
    QCOMPARE(run(*reminder), CreateReminderAction::fallbackResult);
    // The list holds exactly one request, so access was asked for only now, not during the two
    // runs with full access, and for reminders only.
    QCOMPARE(m_calendar.accessRequests, QList {CalendarStore::Entity::reminder});
    m_calendar.authorization = CalendarStore::Authorization::fullAccess;
    m_calendar.saveError = QStringLiteral("The store is read-only.");
    // A save that fails although access is granted ends in the same fallback result and is not
    // thrown.
    QCOMPARE(run(*reminder), CreateReminderAction::fallbackResult);
    m_calendar.saveError.reset();
}

void AgentActionsTest::eventsInTheStore()
{
    m_calendar.eventCalendars = {
        {QStringLiteral("C1"), QStringLiteral("Personal")}, {QStringLiteral("C2"), QStringLiteral("Work")}};
    // The calendar is matched without regard to case too: "work" finds C2.
    auto event = action({{"type", "create_calendar_event"}, {"title", "Review"},
        {"start_date", "2025-03-15T14:00:00Z"}, {"end_date", "2025-03-15T15:00:00Z"}, {"calendar", "work"}});
    const QString result = run(*event);
    QVERIFY2(result.startsWith(QStringLiteral("Event created: Review [event_id:event-")), qPrintable(result));
    // Cuts the id out of the result: from "Event created: Review [event_id:event-1]" section()
    // leaves "event-1]", and chopped(1) removes the bracket. The agent needs this id to edit the
    // event later.
    const QString id = result.section(QStringLiteral("[event_id:"), 1).chopped(1);
    QCOMPARE(m_calendar.events.value(id).calendarId, QStringLiteral("C2"));
    // An event saved in the store must not be handed over as a file as well, or the user would
    // have it twice.
    QVERIFY(m_opener.calls.isEmpty());
}

void AgentActionsTest::eventFileReadsBack()
{
    // With access denied the action writes an .ics file and has the desktop open it.
    m_calendar.authorization = CalendarStore::Authorization::denied;
    // A local time, so the checks on the hour below hold in any time zone.
    const QDateTime start(QDate(2025, 3, 2), QTime(9, 5));
    // The semicolon, the comma and the backslash must be escaped in iCalendar text. Unescaped, a
    // parser could read the title differently from how it was meant.
    const QString title = QStringLiteral("Plan; review, \\ and more");
    auto event = action({{"type", "create_calendar_event"}, {"title", title},
        {"start_date", start.toOffsetFromUtc(start.offsetFromUtc()).toString(Qt::ISODate)},
        {"end_date", start.addSecs(3600).toOffsetFromUtc(start.offsetFromUtc()).toString(Qt::ISODate)},
        {"location", "Room 1"}, {"notes", "line one\r\nline two\rthree"}});
    QCOMPARE(
        run(*event), QStringLiteral("Event opened in your calendar application (via .ics file): ") + title);
    const QString path = m_dir.filePath(QStringLiteral("private/TovellaEvent.ics"));
    QCOMPARE(m_opener.argumentsOf(FakeDesktopOpener::Call::openFile), QStringList {path});

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Covers both the file's own line ends, which are plain line feeds, and the carriage returns
    // in the notes.
    QVERIFY(!text.contains('\r'));
    // No "Z" and no time zone: a floating time, which a calendar shows as 09:05 wherever it is
    // read.
    QVERIFY(text.contains("DTSTART:20250302T090500\n"));
    // The parser returns a tree that the caller must free. The event and the strings read from it
    // below belong to that tree, so they are copied or compared before it is freed.
    icalcomponent *calendar = icalparser_parse_string(text.constData());
    QVERIFY(calendar);
    icalcomponent *vevent = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
    QVERIFY(vevent);
    // The parser undoes the escaping, so the title must come back exactly as it was given.
    QCOMPARE(QString::fromUtf8(icalcomponent_get_summary(vevent)), title);
    QCOMPARE(QString::fromUtf8(icalcomponent_get_location(vevent)), QStringLiteral("Room 1"));
    // Both the pair "\r\n" and the single "\r" turn into one line break, so three lines come out.
    QCOMPARE(QString::fromUtf8(icalcomponent_get_description(vevent)),
        QStringLiteral("line one\nline two\nthree"));
    const icaltimetype dtstart = icalcomponent_get_dtstart(vevent);
    QCOMPARE(dtstart.hour, 9);
    QCOMPARE(dtstart.minute, 5);
    QVERIFY(!icaltime_is_utc(dtstart));
    const icaltimetype dtend = icalcomponent_get_dtend(vevent);
    // 09:05 plus 3600 seconds is 10:05.
    QCOMPARE(dtend.hour, 10);
    icalcomponent_free(calendar);

    // A second event replaces the first file; an opener that refuses is a failure.
    m_opener.refusal = QStringLiteral("No application is set to open calendar files.");
    // These times are in UTC, unlike the first event's, but only the file and the opener matter
    // here.
    auto second = action({{"type", "create_calendar_event"}, {"title", "Second"},
        {"start_date", "2025-03-15T14:00:00Z"}, {"end_date", "2025-03-15T15:00:00Z"}});
    QCOMPARE(
        failure(*second), QStringLiteral("Action error (-1): No application is set to open calendar files."));
    // The first read left this file object at its end, so it is closed and opened again by path to
    // see what the second event wrote. The file is written even though the opener then refused it.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("SUMMARY:Second\n"));
    // No temporary file may be left beside the finished one.
    QVERIFY(!QFileInfo(path).dir().entryList(QDir::Files).contains(QStringLiteral("TovellaEvent.ics.tmp")));

    // Without a calendar application the desktop would hand the file to a
    // text editor: nothing is opened, and the failure says where the file is.
    m_opener.refusal.reset();
    // Emptied so that the check at the end counts the third event alone. With the refusal lifted
    // too, the failure can only come from the missing calendar type.
    m_opener.calls.clear();
    m_opener.declaredTypes.clear();
    auto third = action({{"type", "create_calendar_event"}, {"title", "Third"},
        {"start_date", "2025-03-15T14:00:00Z"}, {"end_date", "2025-03-15T15:00:00Z"}});
    // The path is part of the message because the file is all the user has left of the event.
    QCOMPARE(failure(*third),
        QStringLiteral("Action error (-1): No calendar application is set on this desktop, so the event was "
                       "not added. Its file is at ")
            + path + QStringLiteral(": open it in a calendar application to add it."));
    QVERIFY(m_opener.calls.isEmpty());
    m_opener.declaredTypes = {QStringLiteral("text/calendar")};
}

void AgentActionsTest::eventFileFolderIsPrivate()
{
    // Restricted access leads to the file just as denied access does.
    m_calendar.authorization = CalendarStore::Authorization::restricted;
    auto event = action({{"type", "create_calendar_event"}, {"title", "T"},
        {"start_date", "2025-03-15T14:00:00Z"}, {"end_date", "2025-03-15T15:00:00Z"}});
    // A folder left open to others is closed before the file goes in.
    const QString folder = m_dir.filePath(QStringLiteral("private"));
    // The folder may still be there from an earlier test. mkpath() succeeds either way.
    QVERIFY(QDir().mkpath(folder));
    // Lets everybody else list, enter and write the folder, the state the action has to undo.
    QFile::setPermissions(folder,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
            | QFile::WriteOther);
    run(*event);
    // The mask keeps only the bits of the group and of others. An empty result means that none is
    // left, whatever the owner has.
    QCOMPARE(QFileInfo(folder).permissions()
            & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::WriteGroup
                | QFile::ExeGroup),
        QFile::Permissions());
    // A folder that is a link to elsewhere is refused.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("elsewhere"))));
    // The link now sits where the private folder should be and points to a folder that exists, so
    // a write that followed it would succeed.
    QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("elsewhere")), folder));
    QVERIFY(failure(*event).contains(QStringLiteral("cannot be used")));
    // The refusal comes before the write: nothing arrived behind the link.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("elsewhere/TovellaEvent.ics"))));
    // Removes the link, not the folder it points to. linuxDefaults() writes its event file under
    // the same path and would be refused if the link stayed.
    QFile::remove(folder);
}

void AgentActionsTest::editingEvents()
{
    CalendarStore::Event stored;
    stored.id = QStringLiteral("E1");
    stored.title = QStringLiteral("Standup");
    stored.location = QStringLiteral("Room 2");
    stored.start = QDateTime(QDate(2025, 3, 15), QTime(9, 0), Qt::UTC);
    m_calendar.events.insert(stored.id, stored);
    // Only the notes are given. The title, the place and the start are absent from the call and
    // must stay as stored, not be emptied.
    auto edit = action({{"type", "edit_calendar_event"}, {"event_id", "E1"}, {"notes", "Bring slides"}});
    // The title in the answer is the stored one, as the call has none.
    QCOMPARE(run(*edit), QStringLiteral("Event updated: Standup [event_id:E1]"));
    QCOMPARE(m_calendar.events.value("E1").notes, QStringLiteral("Bring slides"));
    QCOMPARE(m_calendar.events.value("E1").location, QStringLiteral("Room 2"));
    QCOMPARE(m_calendar.events.value("E1").start, stored.start);

    auto unknown = action({{"type", "edit_calendar_event"}, {"event_id", "E9"}});
    QCOMPARE(failure(*unknown),
        QStringLiteral("Action error (-1): Event not found with id: E9. The event may have been created via "
                       ".ics import — only events Tovella saved to a calendar can be edited."));

    // Editing has no fallback, because a file could not change an event already in a calendar.
    // Each lack of access is therefore thrown, with a text of its own for denied and for undecided
    // access.
    m_calendar.authorization = CalendarStore::Authorization::denied;
    QVERIFY(failure(*edit).startsWith(QStringLiteral("Action error (-1): Calendar access not authorized.")));
    m_calendar.authorization = CalendarStore::Authorization::notDetermined;
    QVERIFY(failure(*edit).contains(QStringLiteral("Calendar access is required.")));
}

void AgentActionsTest::openUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://example.org/a?b=c#d" << true;
    // The scheme is compared without regard to case, and the answer repeats the address as it was
    // typed.
    QTest::newRow("http upper case") << "HTTP://example.org" << true;
    QTest::newRow("bare domain") << "example.com" << false;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("program") << "x-scheme-handler:run" << false;
    // The right scheme is not enough: there must be a host as well.
    QTest::newRow("no host") << "https://" << false;
    // The leading space is not trimmed away, it makes the address invalid.
    QTest::newRow("blank") << " https://example.org" << false;
}

void AgentActionsTest::openUrl()
{
    QFETCH(QString, url);
    QFETCH(bool, opens);
    auto open = action({{"type", "open_url"}, {"url", url}});
    if (opens) {
        QCOMPARE(run(*open), QStringLiteral("Opened ") + url);
        // init() also runs before each row, so the count starts at zero.
        QCOMPARE(m_opener.calls.size(), 1);
        m_opener.refusal = QStringLiteral("No browser.");
        QCOMPARE(failure(*open), QStringLiteral("Action error (-1): No browser."));
    } else {
        QCOMPARE(failure(*open), QStringLiteral("Action error (-1): Invalid URL: ") + url);
        // The refusal happens before the desktop is asked, so an address that is not for the web
        // never reaches a handler.
        QVERIFY(m_opener.calls.isEmpty());
    }
}

void AgentActionsTest::reveal()
{
    QFile file(home() + QStringLiteral("/report.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    auto tilde = action({{"type", "reveal_in_finder"}, {"path", "~/report.txt"}});
    // The answer keeps the short path from the call, while the opener gets the full one with "~"
    // replaced by the test's home.
    QCOMPARE(run(*tilde), QStringLiteral("Revealed ~/report.txt in the file manager"));
    QCOMPARE(m_opener.argumentsOf(FakeDesktopOpener::Call::revealFile), QStringList {file.fileName()});

    // A file of this name does exist in the home folder, but a relative path is not looked up
    // there.
    auto relative = action({{"type", "reveal_in_finder"}, {"path", "report.txt"}});
    QCOMPARE(failure(*relative), QStringLiteral("Action error (-1): Not an absolute path: report.txt"));
    auto missing = action({{"type", "reveal_in_finder"}, {"path", home() + "/gone.txt"}});
    QVERIFY(failure(*missing).contains(QStringLiteral("No such file or folder: ")));
    m_opener.refusal = QStringLiteral("No file manager answered.");
    QCOMPARE(failure(*tilde), QStringLiteral("Action error (-1): No file manager answered."));
    // The two calls are those for the "~" path, one taken and one refused. The relative path and
    // the absent file were turned away before the opener was asked.
    QCOMPARE(m_opener.calls.size(), 2);
}

void AgentActionsTest::browserPage()
{
    auto page = action({{"type", "get_safari_context"}});
    QCOMPARE(run(*page), GetSafariContextAction::fallbackResult);
    // Once a script answers, its text is passed on unchanged.
    m_runner.answer
        = [](const QString &) -> ScriptOutcome { return QStringLiteral("Title: T\nURL: https://x.org"); };
    QCOMPARE(run(*page), QStringLiteral("Title: T\nURL: https://x.org"));
}

void AgentActionsTest::contacts()
{
    QList<Contact> found;
    found.append({QStringLiteral("Ann"), QStringLiteral("Lee"),
        {QStringLiteral("ann@x.org"), QStringLiteral("a@y.org")}, {QStringLiteral("+1 555")}});
    // Nothing but a phone number, which must be listed as "(no name)" and without an email part.
    found.append({QString(), QString(), {}, {QStringLiteral("112")}});
    found.append({QString(), QStringLiteral("Park"), {QStringLiteral("p@x.org")}, {}});
    // Together with the three above this makes seven matches, two more than the answer shows.
    for (int i = 0; i < 4; ++i)
        found.append({QStringLiteral("N%1").arg(i), QString(), {}, {}});
    m_contacts.result = found;
    auto search = action({{"type", "search_contacts"}, {"query", "a"}});
    // Parts without entries are left out along with their dash, so N0 stands alone. N2 and N3 are
    // only counted, in the last line.
    QCOMPARE(run(*search),
        QStringLiteral("Ann Lee — emails: ann@x.org, a@y.org — phones: +1 555\n"
                       "(no name) — phones: 112\n"
                       "Park — emails: p@x.org\n"
                       "N0\n"
                       "N1\n"
                       "(showing 5 of 7 matches)"));
    m_contacts.result = QList<Contact>();
    QCOMPARE(run(*search), QStringLiteral("No contacts found matching \"a\""));
    // The result holds either a list or an error text. An empty list means that nobody matched,
    // while an error is reported to the agent as an answer and not thrown.
    m_contacts.result = QStringLiteral("the address book is locked.");
    QCOMPARE(run(*search), QStringLiteral("Could not access contacts: the address book is locked."));
}

void AgentActionsTest::fileSearch()
{
    QStringList paths;
    for (int i = 0; i < 10; ++i)
        paths.append(home() + QStringLiteral("/Documents/plan%1.txt").arg(i));
    // Outside the home folder, so the path has to appear in full.
    paths[3] = QStringLiteral("/srv/plan3.txt");
    paths[4] = home() + QStringLiteral("x/plan4.txt");
    // Ten paths out of 12 matches, a search that ran to its end, and no error.
    m_files.result = {paths, 12, false, {}};
    auto search = action({{"type", "search_files"}, {"query", "plan"}, {"folder_only", true}});
    const QStringList lines = run(*search).split(u'\n');
    // Ten paths and the line with the total.
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.first(), QStringLiteral("~/Documents/plan0.txt"));
    QCOMPARE(lines.at(3), QStringLiteral("/srv/plan3.txt"));
    // Only the home folder itself is shortened, not a neighbour sharing its name.
    QCOMPARE(lines.at(4), home() + QStringLiteral("x/plan4.txt"));
    QCOMPARE(lines.last(), QStringLiteral("(12 total matches — showing first 10)"));
    QCOMPARE(m_files.queries, QStringList {QStringLiteral("plan")});
    QVERIFY(m_files.lastFoldersOnly);

    m_files.result.total = 10;
    // With a total of 10 everything found is shown, so the line with the total falls away.
    QCOMPARE(run(*search).split(u'\n').size(), 10);
    m_files.result = {};
    // The answer says "folders" because the call set folder_only.
    QCOMPARE(run(*search), QStringLiteral("No folders found matching \"plan\""));

    // A search cut short by its bounds says so after what it found.
    m_files.result = {paths, 12, true, {}};
    QStringList cut = run(*search).split(u'\n');
    // Ten paths, the total, and the notice that the search stopped early, in that order.
    QCOMPARE(cut.size(), 12);
    QCOMPARE(cut.at(10), QStringLiteral("(12 total matches — showing first 10)"));
    QCOMPARE(cut.last(), QStringLiteral("(search stopped early — not every folder was searched)"));
    m_files.result = {{}, 0, true, {}};
    QCOMPARE(run(*search),
        QStringLiteral(
            "No folders found matching \"plan\"\n(search stopped early — not every folder was searched)"));
    // The flag for a search cut short is still set, but an error replaces the whole answer.
    m_files.result.error = QStringLiteral("the home folder cannot be read.");
    QCOMPARE(run(*search), QStringLiteral("Search failed: the home folder cannot be read."));
}

void AgentActionsTest::linuxDefaults()
{
    // These are the stores the program itself uses here, not the fakes. Both kinds of entry report
    // denied, which leads the actions to their fallbacks without asking the user.
    QCOMPARE(CalendarStore::shared()->authorizationStatus(CalendarStore::Entity::event),
        CalendarStore::Authorization::denied);
    QCOMPARE(CalendarStore::shared()->authorizationStatus(CalendarStore::Entity::reminder),
        CalendarStore::Authorization::denied);
    // Only the stores and the script runner become the real ones. The opener, the clipboard and
    // the folders stay those of the test, so nothing opens on the machine that runs it.
    AppleScriptBridge::Desktop desktop = m_bridge->desktop();
    desktop.calendar = CalendarStore::shared();
    desktop.contacts = ContactsStore::shared();
    desktop.scriptRunner = ScriptRunner::shared();
    AppleScriptBridge bridge(desktop);
    auto contacts = bridge.execute({{"type", "search_contacts"}, {"query", "Ann"}});
    QCOMPARE(run(*contacts),
        QStringLiteral("Could not access contacts: no address book is reachable on this desktop."));
    auto reminder = bridge.execute({{"type", "create_reminder"}, {"title", "x"}});
    QCOMPARE(run(*reminder), CreateReminderAction::fallbackResult);
    auto event = bridge.execute({{"type", "create_calendar_event"}, {"title", "x"},
        {"start_date", "2025-03-15T14:00:00Z"}, {"end_date", "2025-03-15T15:00:00Z"}});
    QVERIFY(run(*event).contains(QStringLiteral("(via .ics file)")));
}

// Runs an insertion on the manual clock. The action pauses between its steps, and run() would wait
// for good, as nothing would move the clock meanwhile.
QString AgentActionsTest::insert(const QString &text)
{
    auto insertion = action({{"type", "insert_text"}, {"text", text}});
    std::optional<QString> result;
    bool done = false;
    // The task has to be kept in a variable while the loop runs. The action itself is held above,
    // since its coroutine works on it.
    auto running = capture(insertion->execute(), &result, &done);
    // At most 400 steps of 10 ms, or 4 seconds of the clock's time. An action that hangs or throws
    // ends as "(unfinished)" instead of blocking the test.
    for (int step = 0; step < 400 && !done; ++step) {
        // Lets everything that is ready run before the time moves on, and the clock then moves
        // only if the action still waits.
        QCoreApplication::processEvents();
        if (!done)
            m_clock.advance(10);
    }
    return result.value_or(QStringLiteral("(unfinished)"));
}

void AgentActionsTest::insertWithoutTarget()
{
    auto field = test::FakeElement::make(AXRole::textField);
    // The caret stands after the two letters, with nothing selected.
    field->setText(QStringLiteral("ab"), {2, 0});
    m_accessibility.focus(nullptr, field);

    // Tovella's own window has the focus: nothing is written anywhere.
    m_running.frontmost = window(QStringLiteral("Tovella"), QCoreApplication::applicationPid(), 1);
    QCOMPARE(insert(QStringLiteral("hi")), QStringLiteral("clipboard_fallback"));
    QCOMPARE(field->text(), QStringLiteral("ab"));
    QCOMPARE(m_pasteboard.string(), QStringLiteral("hi"));
    QVERIFY(m_keys.keystrokes.isEmpty());

    // Another application in front takes it through accessibility.
    m_running.frontmost = window(QStringLiteral("Editor"), 4242, 2);
    QCOMPARE(insert(QStringLiteral("!")), QStringLiteral("Text inserted"));
    QCOMPARE(field->text(), QStringLiteral("ab!"));
    // The editor was already in front, so no window had to be raised.
    QVERIFY(m_running.activations.isEmpty());
}

void AgentActionsTest::insertByAccessibility()
{
    const auto editor = window(QStringLiteral("Editor"), 4242, 7);
    m_running.frontmost = editor;
    // Records the window in front as the one to come back to. It must run before Tovella's window
    // takes the focus on the next line, or there would be no foreign window to record.
    m_bridge->currentAppContext();
    m_running.frontmost = window(QStringLiteral("Tovella"), QCoreApplication::applicationPid(), 1);
    auto field = test::FakeElement::make(AXRole::textArea);
    // "Dear Sam, " has ten characters, so the selection of length 1 at position 10 covers the "x",
    // and the inserted text must replace it.
    field->setText(QStringLiteral("Dear Sam, x"), {10, 1});
    m_accessibility.focus(nullptr, field);

    QCOMPARE(insert(QStringLiteral("thanks")), QStringLiteral("Text inserted"));
    QCOMPARE(field->text(), QStringLiteral("Dear Sam, thanks"));
    QCOMPARE(m_running.activations.size(), 1);
    // The window that was recorded is raised, not merely some window of the same application.
    QCOMPARE(m_running.activations.first().window, editor.window);
    QVERIFY(m_keys.keystrokes.isEmpty());
    // Writing through accessibility needs no clipboard, so what the user had copied is untouched.
    QCOMPARE(m_pasteboard.string(), QStringLiteral("earlier"));
    QVERIFY(m_clock.elapsedMs() >= InsertTextAction::activationPauseMs);
}

void AgentActionsTest::insertByPaste()
{
    m_running.frontmost = window(QStringLiteral("Editor"), 4242, 7);
    m_bridge->currentAppContext();
    const auto before = m_pasteboard.formats();
    std::optional<QString> atPaste;
    // Called while the key is being posted, the one moment the new text must be on the clipboard.
    // After the action the old contents are back and the text could no longer be seen there.
    m_keys.onPost = [&](const auto &) { atPaste = m_pasteboard.string(); };
    // No field that accessibility can write: the paste goes to the window.
    QCOMPARE(insert(QStringLiteral("pasted")), QStringLiteral("Text inserted"));
    QCOMPARE(m_keys.names(), QStringList {QStringLiteral("Ctrl+V")});
    QCOMPARE(atPaste, QStringLiteral("pasted"));
    // Everything the clipboard held comes back, every format.
    QCOMPARE(m_pasteboard.formats(), before);
    QVERIFY(m_clock.elapsedMs() >= InsertTextAction::activationPauseMs + InsertTextAction::restorePauseMs);

    // A paste key that could not be posted leaves the text on the clipboard,
    // and the shared output tells whoever reports it to the user.
    QSignalSpy failed(m_output.get(), &TextOutput::keystrokeFailed);
    m_keys.accepts = false;
    QCOMPARE(insert(QStringLiteral("again")), QStringLiteral("clipboard_fallback"));
    QCOMPARE(m_pasteboard.string(), QStringLiteral("again"));
    QCOMPARE(failed.count(), 1);
    // The saved contents must be dropped here. Restoring them later would overwrite "again", the
    // only copy of the text the user can still paste.
    QVERIFY(!m_output->holdsSavedClipboard());
}

void AgentActionsTest::insertIntoTerminal()
{
    auto terminal = window(QStringLiteral("XTerm"), 4300, 8);
    // This flag selects the key: terminals commonly pass Ctrl+V on to the program inside them.
    terminal.isTerminal = true;
    m_running.frontmost = terminal;
    m_bridge->currentAppContext();
    QCOMPARE(insert(QStringLiteral("ls")), QStringLiteral("Text inserted"));
    QCOMPARE(m_keys.names(), QStringList {QStringLiteral("Shift+Insert")});
    // xterm pastes the primary selection on Shift+Insert, so the text has to be there and not just
    // on the clipboard.
    QCOMPARE(m_pasteboard.primary, QStringLiteral("ls"));
}

void AgentActionsTest::insertWhenTheWindowIsGone()
{
    m_running.frontmost = window(QStringLiteral("Editor"), 4242, 7);
    m_bridge->currentAppContext();
    // A field that could be written is in focus throughout, so its empty list of writes shows that
    // the action held back, not that it had nowhere to write.
    auto field = test::FakeElement::make(AXRole::textField);
    field->setText(QString(), {0, 0});
    m_accessibility.focus(nullptr, field);
    m_running.frontmost = window(QStringLiteral("Tovella"), QCoreApplication::applicationPid(), 1);

    // The window was closed: the desktop refuses to bring it back.
    m_running.acceptsActivation = false;
    QCOMPARE(insert(QStringLiteral("lost")), QStringLiteral("clipboard_fallback"));
    QCOMPARE(m_pasteboard.string(), QStringLiteral("lost"));
    QVERIFY(field->writes().isEmpty());
    QVERIFY(m_keys.keystrokes.isEmpty());

    // Accepted, but the focus stays in Tovella's window.
    m_running.acceptsActivation = true;
    // An accepted request is no proof that the window came forward. The action has to see the
    // focus change before it writes, or the text would land in whatever has the focus.
    m_running.raisesAtOnce = false;
    QCOMPARE(insert(QStringLiteral("stuck")), QStringLiteral("clipboard_fallback"));
    QVERIFY(field->writes().isEmpty());
    QVERIFY(m_keys.keystrokes.isEmpty());
    QCOMPARE(m_pasteboard.string(), QStringLiteral("stuck"));
}

// Everything that needs a display is faked, so the tests run with a QCoreApplication alone.
QTEST_GUILESS_MAIN(AgentActionsTest)
#include "tst_agentactions.moc"
