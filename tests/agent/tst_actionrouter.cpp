// The router: which tool call becomes which action with which fields, and
// which calls are refused before anything runs.
#include "FakeScriptRunner.h"
#include "agent/ActionRouter.h"
#include "agent/AgentErrors.h"
#include "agent/AppleScriptBridge.h"
#include "agent/DesktopActions.h"
#include "agent/InsertTextAction.h"
#include "agent/MailActions.h"
#include "agent/OrganizerActions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace tovella;

namespace {

// Malformed text gives an empty object, so a slip in a literal shows up as a call without a type.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

class ActionRouterTest : public QObject
{
    Q_OBJECT
private slots:
    void refusals_data();
    void refusals();
    void emailRecipients();
    void dates();
    void optionalFields();
    void everyToolBuildsItsAction_data();
    void everyToolBuildsItsAction();

private:
    // Must stay declared before m_bridge, which is handed its address: members are built in this
    // order and destroyed in reverse, so the runner outlives the bridge.
    test::FakeScriptRunner m_runner;
    // The lambda is called on the spot, once for each test object. It sets the script runner alone
    // and leaves the other Desktop fields at their defaults.
    AppleScriptBridge m_bridge {[this] {
        AppleScriptBridge::Desktop desktop;
        desktop.scriptRunner = &m_runner;
        return desktop;
    }()};
};

void ActionRouterTest::refusals_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("description");
    const QString missingType = QStringLiteral("Action dictionary is missing 'type' key");
    QTest::newRow("no type") << R"({"to": "a@b.c"})" << missingType;
    // A type that is not a string counts as no type at all.
    QTest::newRow("numeric type") << R"({"type": 3})" << missingType;
    QTest::newRow("other case") << R"({"type": "Send_Email"})"
                                << "Unsupported action type: 'Send_Email'";
    QTest::newRow("unknown") << R"({"type": "format_disk"})"
                             << "Unsupported action type: 'format_disk'";
    // A required field of the wrong kind counts as missing. The message names all the required
    // fields of the action, not the one at fault.
    QTest::newRow("to is a number") << R"({"type": "send_email", "to": 4, "subject": "s", "body": "b"})"
                                    << "Action 'send_email' is missing required field: to, subject, or body";
    // One entry that is not a string spoils the whole list; it is not dropped to keep the good
    // address.
    QTest::newRow("to holds a number")
        << R"({"type": "draft_email", "to": ["a@b.c", 4], "subject": "s", "body": "b"})"
        << "Action 'draft_email' is missing required field: to, subject, or body";
    QTest::newRow("no body") << R"({"type": "create_note", "title": "t"})"
                             << "Action 'create_note' is missing required field: title or body";
    // Unlike the email actions, a message takes one recipient as a string, so even a list of one
    // is refused.
    QTest::newRow("message to a list") << R"({"type": "send_message", "to": ["+1"], "body": "b"})"
                                       << "Action 'send_message' is missing required field: to or body";
    // Two things are wrong here, and the answer pins the order of the checks: the fields must be
    // present before a date is parsed.
    QTest::newRow("event without end")
        << R"({"type": "create_calendar_event", "title": "t", "start_date": "nonsense"})"
        << "Action 'create_calendar_event' is missing required field: title, start_date, or end_date";
    // The time needs a Z or an offset; without one it is refused, not read as local time.
    QTest::newRow("event start without zone")
        << R"({"type": "create_calendar_event", "title": "t", "start_date": "2025-03-15T14:00:00",
               "end_date": "2025-03-15T15:00:00Z"})"
        << "Could not parse date string (expected ISO 8601 format)";
    // The dates of a new event may not carry a fraction of a second, though the due date of a
    // reminder may, as dates() shows.
    QTest::newRow("event start with fraction")
        << R"({"type": "create_calendar_event", "title": "t", "start_date": "2025-03-15T14:00:00.000Z",
               "end_date": "2025-03-15T15:00:00Z"})"
        << "Could not parse date string (expected ISO 8601 format)";
    // The right shape is not enough: the month has to exist as well.
    QTest::newRow("event in month 13")
        << R"({"type": "create_calendar_event", "title": "t", "start_date": "2025-13-15T14:00:00Z",
               "end_date": "2025-03-15T15:00:00Z"})"
        << "Could not parse date string (expected ISO 8601 format)";
    QTest::newRow("edit without id") << R"({"type": "edit_calendar_event", "title": "t"})"
                                     << "Action 'edit_calendar_event' is missing required field: event_id";
    QTest::newRow("search without query") << R"({"type": "search_files", "folder_only": true})"
                                          << "Action 'search_files' is missing required field: query";
}

void ActionRouterTest::refusals()
{
    QFETCH(QString, call);
    QFETCH(QString, description);
    try {
        m_bridge.execute(json(call.toUtf8()));
        QFAIL("the call was accepted");
    } catch (const ActionRouterError &error) {
        // Another kind of exception is not caught here and so cannot pass for a refusal.
        QCOMPARE(error.description(), description);
    }
    // The runner is shared by the tests of this class, so this holds only as long as none of them
    // runs an action it has built.
    QVERIFY(m_runner.scripts.isEmpty());
}

void ActionRouterTest::emailRecipients()
{
    auto action = m_bridge.execute(json(R"({"type": "send_email", "to": "a@b.c, d@e.f", "subject": "s",
        "body": "b", "cc": "x@y.z", "bcc": ["q@r.s"], "from": 7})"));
    auto *send = dynamic_cast<SendEmailAction *>(action.get());
    QVERIFY(send);
    // One address standing alone is never split at its commas.
    QCOMPARE(send->to, QStringList {QStringLiteral("a@b.c, d@e.f")});
    // Optional fields of the wrong kind are left out and do not refuse the call: cc has to be a
    // list, so its bare string is lost, while the bcc list is kept and the number in from becomes
    // nullopt.
    QCOMPARE(send->cc, QStringList());
    QCOMPARE(send->bcc, QStringList {QStringLiteral("q@r.s")});
    QCOMPARE(send->from, std::nullopt);

    // An empty list still counts as a present field. The assignment also destroys the action that
    // send points into, so send must not be used from here on.
    action = m_bridge.execute(json(R"({"type": "send_email", "to": [], "subject": "s", "body": "b"})"));
    QCOMPARE(dynamic_cast<SendEmailAction *>(action.get())->to, QStringList());
}

void ActionRouterTest::dates()
{
    const QDateTime due(QDate(2025, 3, 15), QTime(14, 0), Qt::UTC);
    // Three spellings of one time: 15:00 at +01:00 is 14:00 UTC.
    for (const char *text :
        {"2025-03-15T14:00:00Z", "2025-03-15T14:00:00.250Z", "2025-03-15T15:00:00+01:00"}) {
        auto action
            = m_bridge.execute(QJsonObject {{"type", "create_reminder"}, {"title", "t"}, {"due_date", text}});
        // A reference into the action, valid only while action lives in this turn of the loop.
        const auto &date = dynamic_cast<CreateReminderAction *>(action.get())->dueDate;
        QVERIFY2(date, text);
        // Compared in whole seconds, because the second text lies 250 ms after due.
        QCOMPARE(date->toSecsSinceEpoch(), due.toSecsSinceEpoch());
    }
    // A due date that cannot be read is dropped and the reminder is still built, whereas a new
    // event with such a date is refused. The last text fails for want of a zone.
    for (const QJsonValue &text :
        {QJsonValue("tomorrow"), QJsonValue(5), QJsonValue("2025-03-15T14:00:00")}) {
        auto action
            = m_bridge.execute(QJsonObject {{"type", "create_reminder"}, {"title", "t"}, {"due_date", text}});
        QCOMPARE(dynamic_cast<CreateReminderAction *>(action.get())->dueDate, std::nullopt);
    }

    auto action = m_bridge.execute(json(R"({"type": "edit_calendar_event", "event_id": "E1",
        "start_date": "2025-03-15T14:00:00.5Z", "end_date": "2025-03-15T16:00:00-02:00"})"));
    auto *edit = dynamic_cast<EditCalendarEventAction *>(action.get());
    // An edit follows the stricter rule of events, where a fraction is not accepted, but drops the
    // date instead of refusing the call.
    QCOMPARE(edit->startDate, std::nullopt);
    // 16:00 at -02:00 is 18:00 UTC.
    QCOMPARE(edit->endDate->toUTC(), QDateTime(QDate(2025, 3, 15), QTime(18, 0), Qt::UTC));
}

void ActionRouterTest::optionalFields()
{
    auto action = m_bridge.execute(json(R"({"type": "edit_calendar_event", "event_id": "E1"})"));
    auto *edit = dynamic_cast<EditCalendarEventAction *>(action.get());
    QCOMPARE(edit->eventId, QStringLiteral("E1"));
    // An edit that changes nothing is accepted, and fields that were not given stay unset instead
    // of becoming empty values.
    QVERIFY(!edit->title && !edit->startDate && !edit->endDate && !edit->location && !edit->notes);

    // Returns a copy of the service, since the action is destroyed when the lambda ends.
    const auto service = [this](const char *call) {
        auto action = m_bridge.execute(json(call));
        return dynamic_cast<SendMessageAction *>(action.get())->service;
    };
    QCOMPARE(service(R"({"type": "send_message", "to": "+1", "body": "b"})"), QStringLiteral("iMessage"));
    QCOMPARE(service(R"({"type": "send_message", "to": "+1", "body": "b", "service": "SMS"})"),
        QStringLiteral("SMS"));
    // A name the router does not know passes through unchanged; only an absent or non-string
    // service falls back to iMessage.
    QCOMPARE(service(R"({"type": "send_message", "to": "+1", "body": "b", "service": "Fax"})"),
        QStringLiteral("Fax"));
    QCOMPARE(service(R"({"type": "send_message", "to": "+1", "body": "b", "service": 1})"),
        QStringLiteral("iMessage"));

    const auto folderOnly = [this](const char *call) {
        auto action = m_bridge.execute(json(call));
        return dynamic_cast<SearchFilesAction *>(action.get())->folderOnly;
    };
    // Only a JSON boolean counts, so the string "true" leaves the flag at false.
    QCOMPARE(folderOnly(R"({"type": "search_files", "query": "q", "folder_only": "true"})"), false);
    QCOMPARE(folderOnly(R"({"type": "search_files", "query": "q", "folder_only": true})"), true);

    // The folder is optional, so a list in its place is dropped and the note is still built.
    action = m_bridge.execute(json(R"({"type": "create_note", "title": "t", "body": "b", "folder": ["x"]})"));
    QCOMPARE(dynamic_cast<CreateNoteAction *>(action.get())->folder, std::nullopt);
}

void ActionRouterTest::everyToolBuildsItsAction_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("action");
    QTest::newRow("send_email") << R"({"type": "send_email", "to": ["a@b.c"], "subject": "s", "body": "b"})"
                                << "SendEmailAction";
    QTest::newRow("draft_email") << R"({"type": "draft_email", "to": "a@b.c", "subject": "s", "body": "b"})"
                                 << "DraftEmailAction";
    QTest::newRow("create_note") << R"({"type": "create_note", "title": "t", "body": "b"})"
                                 << "CreateNoteAction";
    QTest::newRow("create_reminder") << R"({"type": "create_reminder", "title": "t"})"
                                     << "CreateReminderAction";
    // 15:00 at +01:00 is the same instant as 14:00 UTC, so this event has no length; routing
    // accepts it all the same.
    QTest::newRow("create_calendar_event")
        << R"({"type": "create_calendar_event", "title": "t", "start_date": "2025-03-15T14:00:00Z",
               "end_date": "2025-03-15T15:00:00+01:00", "calendar": "Work"})"
        << "CreateCalendarEventAction";
    QTest::newRow("edit_calendar_event") << R"({"type": "edit_calendar_event", "event_id": "x"})"
                                         << "EditCalendarEventAction";
    // An address without a scheme gets through routing as it is.
    QTest::newRow("open_url") << R"({"type": "open_url", "url": "example.com"})"
                              << "OpenURLAction";
    // The numeric url does not stand in the way: this tool is built without a usable one.
    QTest::newRow("get_safari_context") << R"({"type": "get_safari_context", "url": 5})"
                                        << "GetSafariContextAction";
    QTest::newRow("send_message") << R"({"type": "send_message", "to": "+1", "body": "b"})"
                                  << "SendMessageAction";
    QTest::newRow("reveal_in_finder") << R"({"type": "reveal_in_finder", "path": "~/a"})"
                                      << "RevealInFinderAction";
    QTest::newRow("search_contacts") << R"({"type": "search_contacts", "query": "Ann"})"
                                     << "SearchContactsAction";
    QTest::newRow("insert_text") << R"({"type": "insert_text", "text": "hi"})"
                                 << "InsertTextAction";
    QTest::newRow("search_files") << R"({"type": "search_files", "query": "q"})"
                                  << "SearchFilesAction";
}

void ActionRouterTest::everyToolBuildsItsAction()
{
    QFETCH(QString, call);
    QFETCH(QString, action);
    const auto built = m_bridge.execute(json(call.toUtf8()));
    QVERIFY(built);
    // typeid of the dereferenced pointer gives the class that was really built, under its mangled
    // name. GCC and Clang put the length before each part of it, so the check looks for
    // "15SendEmailAction"; a longer class name that merely ends in SendEmailAction would carry
    // another number and not match.
    const QString name = QString::fromLatin1(typeid(*built).name());
    QVERIFY2(name.contains(QString::number(action.size()) + action), qPrintable(name));
    // Routing runs nothing.
    QVERIFY(m_runner.scripts.isEmpty());
}

// Runs on a QCoreApplication, so no display is needed. The moc file has to be included below
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ActionRouterTest)
#include "tst_actionrouter.moc"
