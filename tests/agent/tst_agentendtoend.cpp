// The agent from end to end on a real X display: another application has the
// keyboard, Control+Space is typed through the X server, the shell's monitor
// opens the conversation, the panel takes the keyboard, the backend on
// loopback answers the agent path, proposals are confirmed or cancelled with
// the mouse, and Escape hands the keyboard back. Only the desktop's opener,
// calendars, contacts and file search are stand-ins: the real ones would
// reach the user's browser and data.

#include "FakeCalendarStore.h"
#include "FakeContactsStore.h"
#include "FakeDesktopOpener.h"
#include "FakeFileSearch.h"
#include "Screenshots.h"
#include "TestBackendServer.h"
#include "TestTargetApp.h"
#include "agent/AgentChatView.h"
#include "agent/AgentInputBar.h"
#include "agent/AgentOverlayView.h"
#include "agent/AgentOverlayWindowController.h"
#include "agent/AgentService.h"
#include "agent/AgentStatusRow.h"
#include "agent/AgentTurnRow.h"
#include "agent/AppleScriptBridge.h"
#include "agent/ProposalCardView.h"
#include "app/AppDelegate.h"
#include "app/ControlTapMachine.h"
#include "model/APIService.h"
#include "platform/Workspace.h"
#include "platform/desktop/AtspiAccessibility.h"
#include "platform/desktop/QtPasteboard.h"
#include "platform/desktop/X11InputMonitor.h"
#include "platform/desktop/X11RunningApplications.h"
#include "platform/desktop/XTestKeySynthesizer.h"
#include "ui/GlassActionButton.h"
#include "ui/WrappingLabel.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace tovella;
using namespace tovella::test;

namespace {

// Keys and the pointer through the X server, from a client of their own.
bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool typeLine(const QString &text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text})
        && xdotool({QStringLiteral("key"), QStringLiteral("Return")});
}

bool pressKeys(const QString &keys)
{
    return xdotool({QStringLiteral("key"), keys});
}

// Moves the pointer onto the widget's middle, once its layout has placed it
// and it stays put, and clicks it.
bool click(QWidget *widget)
{
    const auto placed = [widget] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };
    QRect before = placed();
    if (!QTest::qWaitFor(
            [&] {
                const QRect now = placed();
                const bool settled = now == before && widget->isVisible() && !now.isEmpty();
                before = now;
                return settled && QApplication::widgetAt(now.center()) == widget;
            },
            5000))
        return false;
    const QPoint at = before.center();
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
        QStringLiteral("click"), QStringLiteral("1")});
}

// Who has the keyboard, as Qt and as the window manager see it, for a
// failure's message.
QString focusReport(QWidget *window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
        {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("_NET_WM_STATE")});
    xprop.waitForFinished(5000);
    QProcess active;
    active.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    active.waitForFinished(5000);
    return QStringLiteral("panel %1 (%2), Qt's focus window %3; %4")
        .arg(window->winId())
        .arg(QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed(),
            QGuiApplication::focusWindow() ? QString::number(QGuiApplication::focusWindow()->winId())
                                           : QStringLiteral("none"),
            QString::fromLocal8Bit(active.readAllStandardOutput()).trimmed());
}

std::string compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

ScriptedResponse textAnswer(const QString &text)
{
    return ScriptedResponse::json(200, compact({{QStringLiteral("text"), text}}));
}

// An answer asking for one tool, with the assistant message the backend
// relays: a text block and the tool-use block.
ScriptedResponse toolAnswer(const QString &name, const QJsonObject &arguments, const QString &id)
{
    const QJsonObject raw {{QStringLiteral("role"), QStringLiteral("assistant")},
        {QStringLiteral("content"),
            QJsonArray {QJsonObject {{QStringLiteral("type"), QStringLiteral("text")},
                            {QStringLiteral("text"), QStringLiteral("On it.")}},
                QJsonObject {{QStringLiteral("type"), QStringLiteral("tool_use")}, {QStringLiteral("id"), id},
                    {QStringLiteral("name"), name}, {QStringLiteral("input"), arguments}}}}};
    return ScriptedResponse::json(200,
        compact({{QStringLiteral("text"), QStringLiteral("On it.")},
            {QStringLiteral("tool_call"),
                QJsonObject {{QStringLiteral("name"), name}, {QStringLiteral("arguments"), arguments}}},
            {QStringLiteral("raw_message"), raw}}));
}

// The history the backend received with a request to the agent path.
QJsonArray sentMessages(const RecordedRequest &request)
{
    return request.jsonBody().value(QStringLiteral("messages")).toArray();
}

// Waits until the panel is laid out and shown in full: nothing on its way
// in, the list still, and the display showing the panel where it is.
bool shownIn(AgentOverlayView *panel)
{
    return QTest::qWaitFor(
        [panel] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (!panel->isVisible() || panel->chatView()->isScrolling())
                return false;
            const QList<QWidget *> children = panel->findChildren<QWidget *>();
            if (std::any_of(
                    children.cbegin(), children.cend(), [](QWidget *w) { return w->graphicsEffect(); }))
                return false;
            const QPoint middle = panel->mapToGlobal(panel->rect().center());
            QWidget *atMiddle = QApplication::widgetAt(middle);
            return atMiddle && atMiddle->window() == panel;
        },
        5000);
}

// The value of the card's row with the label, as drawn.
QString drawnRow(ProposalCardView *card, const QString &label)
{
    for (QLabel *name : card->findChildren<QLabel *>()) {
        if (name->text() == label && name->buddy())
            if (auto *value = qobject_cast<WrappingLabel *>(name->buddy()))
                return value->shownText();
    }
    return QStringLiteral("(no row %1)").arg(label);
}

// The texts of the chat's turn rows, as the panel shows them.
QStringList shownTurns(AgentOverlayView *panel)
{
    QStringList texts;
    for (AgentTurnRow *row : panel->chatView()->turnRows())
        texts.append(row->textLabel()->text());
    return texts;
}

QStringList loggedTurns()
{
    QStringList texts;
    for (const ConversationTurn &turn : AgentService::shared()->conversationLog())
        texts.append(turn.text);
    return texts;
}

bool isAgentState(AgentState::Kind kind)
{
    return AgentService::shared()->state().kind() == kind;
}

} // namespace

class TestAgentEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folders;
    TestBackendServer m_server;

    // The desktop, as the application sets it up.
    X11InputMonitor m_monitor;
    XTestKeySynthesizer m_keys;
    QtPasteboard m_pasteboard;
    X11RunningApplications m_running {Workspace::shared()};
    FakeDesktopOpener m_opener;
    FakeCalendarStore m_calendar;
    FakeContactsStore m_contacts;
    FakeFileSearch m_files;
    std::unique_ptr<AppleScriptBridge> m_bridge;
    std::unique_ptr<AppDelegate> m_delegate;

    TestTargetApp m_target;
    QString m_targetName;

    AgentOverlayView *panel() const { return AgentOverlayWindowController::shared()->overlayWindow(); }

    // The user's window in front, as the window manager names it.
    bool userWindowInFront()
    {
        if (!m_target.activateAndWait())
            return false;
        return QTest::qWaitFor(
            [this] {
                const auto front = m_running.frontmostApplication();
                return front && front->window == m_target.window();
            },
            10'000);
    }

    // Control+Space in the user's window opens the panel with the keyboard
    // in its field.
    void openPanel()
    {
        QVERIFY(userWindowInFront());
        QVERIFY(pressKeys(QStringLiteral("ctrl+space")));
        QTRY_VERIFY_WITH_TIMEOUT(isAgentState(AgentState::Kind::ready), 10'000);
        QVERIFY2(
            QTest::qWaitFor([this] { return panel()->isVisible() && panel()->isActiveWindow(); }, 10'000),
            qPrintable(focusReport(panel())));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), panel()->inputBar()->field(), 5000);
    }

    // Escape typed in the panel ends the conversation there, once, and the
    // user's window has the keyboard again.
    void escapeEndsOnce()
    {
        QSignalSpy states(AgentService::shared(), &AgentConversation::stateChanged);
        QSignalSpy globalEnds(m_delegate->tapMachine(), &ControlTapMachine::agentEndRequested);
        QVERIFY(panel()->isActiveWindow());
        QVERIFY(pressKeys(QStringLiteral("Escape")));
        QTRY_VERIFY_WITH_TIMEOUT(isAgentState(AgentState::Kind::idle), 5000);
        QVERIFY(!panel()->isVisible());
        // Hidden, the panel has no keyboard left, even before the desktop
        // reports it: shown again at once, it is made active anew.
        QVERIFY(QGuiApplication::focusWindow() != panel()->windowHandle());
        QVERIFY(m_target.waitForState([](const QJsonObject &state) {
            return state.value(QStringLiteral("active")).toBool()
                && state.value(QStringLiteral("focus")).toBool();
        }));
        // By now a second end through the shell's monitor would have been
        // reported as well.
        QCOMPARE(states.size(), 1);
        QCOMPARE(globalEnds.size(), 0);
        QTRY_COMPARE(
            m_running.frontmostApplication().value_or(FrontmostApplication {}).window, m_target.window());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Nothing of the user's: settings, data and caches in a folder of the test's.
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            qputenv(variable, m_folders.filePath(QString::fromLatin1(variable)).toLocal8Bit());
        qputenv("TOVELLA_BACKEND_URL", m_server.url(QStringLiteral("/api")).toLocal8Bit());
        APIService::shared()->setIdToken(QStringLiteral("token"));

        AppDelegate::Platform platform;
        platform.inputMonitor = &m_monitor;
        platform.keys = &m_keys;
        platform.pasteboard = &m_pasteboard;
        platform.accessibility = AtspiAccessibility::shared();
        platform.running = &m_running;
        m_delegate = std::make_unique<AppDelegate>(platform);
        // The agent's bridge as the application makes it, on the same
        // desktop and through the same text output as the shell.
        AppleScriptBridge::Desktop desktop = AppleScriptBridge::systemDesktop();
        desktop.homePath = m_folders.filePath(QStringLiteral("home"));
        desktop.privateFolder = m_folders.filePath(QStringLiteral("private"));
        desktop.pasteboard = &m_pasteboard;
        desktop.keys = &m_keys;
        desktop.running = &m_running;
        desktop.opener = &m_opener;
        desktop.calendar = &m_calendar;
        desktop.contacts = &m_contacts;
        desktop.files = &m_files;
        desktop.output = m_delegate->textOutput();
        m_bridge = std::make_unique<AppleScriptBridge>(desktop);
        AgentBridge::setShared(m_bridge.get());

        m_delegate->installMonitors();
        QVERIFY(m_monitor.isRunning());
        // What finishing the launch does for the agent's panel.
        AgentOverlayWindowController::shared()->setRunningApplications(&m_running);

        QVERIFY(m_target.start());
        QVERIFY(userWindowInFront());
        m_targetName = m_running.frontmostApplication()->name;
        QVERIFY(!m_targetName.isEmpty());
    }

    void cleanupTestCase()
    {
        m_delegate->tearDown();
        m_target.quit();
        AgentBridge::setShared(nullptr);
    }

    void init() { m_server.reset(); }
    // A failed step leaves no conversation behind for the next.
    void cleanup() { AgentService::shared()->endConversation(); }

    // A conversation: a question and its answer, a link opened, a text
    // inserted into the user's window, a draft turned down, then Escape.
    void conversation()
    {
        const QJsonObject link {{QStringLiteral("url"), QStringLiteral("https://example.com/page")}};
        const QJsonObject insertion {{QStringLiteral("text"), QStringLiteral("Greetings from the agent")}};
        const QJsonObject draft {
            {QStringLiteral("to"), QJsonArray {QStringLiteral("sam@example.com")}},
            {QStringLiteral("subject"), QStringLiteral("Lunch")},
            {QStringLiteral("body"), QStringLiteral("Shall we meet at noon?\n\nSam")},
        };
        m_server.script("POST", "/api/agent",
            {
                // Long enough to see the panel thinking.
                slow(textAnswer(QStringLiteral("Hi! What shall I do?")), 2500),
                toolAnswer(QStringLiteral("open_url"), link, QStringLiteral("tu_open")),
                textAnswer(QStringLiteral("The page is open.")),
                toolAnswer(QStringLiteral("insert_text"), insertion, QStringLiteral("tu_insert")),
                textAnswer(QStringLiteral("It is in your window.")),
                toolAnswer(QStringLiteral("draft_email"), draft, QStringLiteral("tu_draft")),
                textAnswer(QStringLiteral("Fine, no draft.")),
            });

        openPanel();
        AgentOverlayView *panel = this->panel();
        QCOMPARE(shownTurns(panel), QStringList {AgentService::greeting()});
        QVERIFY(shownIn(panel));
        saveDisplayShot(panel, QStringLiteral("ready"));

        // A message typed on the display, and its answer shown.
        QVERIFY(typeLine(QStringLiteral("hello")));
        QTRY_VERIFY_WITH_TIMEOUT(isAgentState(AgentState::Kind::thinking), 5000);
        QVERIFY(panel->inputBar()->field()->text().isEmpty());
        QVERIFY(!panel->inputBar()->field()->isEnabled());
        QCOMPARE(panel->chatView()->statusRow()->identity(), QStringLiteral("thinking"));
        QVERIFY(shownIn(panel));
        QVERIFY(isAgentState(AgentState::Kind::thinking));
        saveDisplayShot(panel, QStringLiteral("thinking"));
        QTRY_VERIFY_WITH_TIMEOUT(isAgentState(AgentState::Kind::ready), 10'000);
        QCOMPARE(shownTurns(panel),
            (QStringList {
                AgentService::greeting(), QStringLiteral("hello"), QStringLiteral("Hi! What shall I do?")}));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), panel->inputBar()->field(), 5000);
        {
            const auto sent = m_server.requests("/api/agent");
            QCOMPARE(sent.size(), size_t(1));
            QCOMPARE(sent[0].header("Authorization"), std::string("Bearer token"));
            const QJsonObject body = sent[0].jsonBody();
            QCOMPARE(body.value(QStringLiteral("tools")).toArray().size(), 13);
            // The context is the user's window, not Tovella's panel.
            QVERIFY(body.value(QStringLiteral("system"))
                        .toString()
                        .contains(QStringLiteral("User is in ") + m_targetName));
            QCOMPARE(sentMessages(sent[0]),
                (QJsonArray {QJsonObject {{QStringLiteral("role"), QStringLiteral("user")},
                    {QStringLiteral("content"), QStringLiteral("hello")}}}));
        }

        // A link to open: the card asks, a click on its confirm button runs it.
        QVERIFY(typeLine(QStringLiteral("open the page")));
        QTRY_VERIFY_WITH_TIMEOUT(isAgentState(AgentState::Kind::proposing), 10'000);
        QTRY_VERIFY(panel->proposalCard());
        QCOMPARE(panel->proposalCard()->buttons().size(), 3);
        GlassActionButton *open = panel->proposalCard()->buttons().at(0);
        QCOMPARE(open->text(), QStringLiteral("Open"));
        QTRY_VERIFY(open->isVisible());
        QVERIFY(m_opener.calls.isEmpty());
        QVERIFY(click(open));
        QTRY_VERIFY_WITH_TIMEOUT(isAgentState(AgentState::Kind::ready), 10'000);
        QCOMPARE(m_opener.argumentsOf(FakeDesktopOpener::Call::openUrl),
            QStringList {QStringLiteral("https://example.com/page")});
        QCOMPARE(m_opener.calls.size(), 1);
        QVERIFY(!panel->proposalCard());
        QCOMPARE(shownTurns(panel).mid(3),
            (QStringList {QStringLiteral("open the page"), QStringLiteral("On it."),
                QStringLiteral("Opened in your browser."), QStringLiteral("The page is open.")}));
        {
            const auto sent = m_server.requests("/api/agent");
            QCOMPARE(sent.size(), size_t(3));
            const QJsonObject result = sentMessages(sent[2]).last().toObject();
            const QJsonObject block = result.value(QStringLiteral("content")).toArray().first().toObject();
            QCOMPARE(block.value(QStringLiteral("tool_use_id")).toString(), QStringLiteral("tu_open"));
            QCOMPARE(block.value(QStringLiteral("content")).toString(),
                QStringLiteral("Success: Opened https://example.com/page"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), panel->inputBar()->field(), 5000);

        // A text for the user's window: the card names it, and after the
        // click the text is in that window and the panel has the keyboard.
        QVERIFY(typeLine(QStringLiteral("greet them")));
        QTRY_VERIFY_WITH_TIMEOUT(isAgentState(AgentState::Kind::proposing), 10'000);
        QTRY_VERIFY(panel->proposalCard());
        QVERIFY(shownIn(panel));
        // The card names the window the text goes into, as drawn.
        QCOMPARE(drawnRow(panel->proposalCard(), QStringLiteral("Into")), m_targetName);
        saveDisplayShot(panel, QStringLiteral("proposing-insert"));
        GlassActionButton *insert = panel->proposalCard()->buttons().at(0);
        QCOMPARE(insert->text(), QStringLiteral("Insert"));
        QVERIFY(click(insert));
        const bool inserted = m_target.waitForState(
            [](const QJsonObject &state) {
                return state.value(QStringLiteral("text")).toString()
                    == QStringLiteral("Greetings from the agent");
            },
            15'000);
        if (!inserted)
            qDebug() << "state" << int(AgentService::shared()->state().kind()) << "turns" << loggedTurns()
                     << "target" << m_target.state();
        QVERIFY(inserted);
        QTRY_VERIFY_WITH_TIMEOUT(isAgentState(AgentState::Kind::ready), 10'000);
        QCOMPARE(shownTurns(panel).mid(7),
            (QStringList {QStringLiteral("greet them"), QStringLiteral("On it."),
                QStringLiteral("Text inserted."), QStringLiteral("It is in your window.")}));
        QVERIFY2(QTest::qWaitFor([panel] { return panel->isActiveWindow(); }, 10'000),
            qPrintable(focusReport(panel)));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), panel->inputBar()->field(), 5000);

        // A draft turned down with the card's "Cancel".
        QVERIFY(typeLine(QStringLiteral("write to Sam")));
        QTRY_VERIFY_WITH_TIMEOUT(isAgentState(AgentState::Kind::proposing), 10'000);
        QTRY_VERIFY(panel->proposalCard());
        QCOMPARE(panel->proposalCard()->buttons().at(0)->text(), QStringLiteral("Create"));
        QVERIFY(shownIn(panel));
        QCOMPARE(drawnRow(panel->proposalCard(), QStringLiteral("To")), QStringLiteral("sam@example.com"));
        QCOMPARE(drawnRow(panel->proposalCard(), QStringLiteral("Subject")), QStringLiteral("Lunch"));
        saveDisplayShot(panel, QStringLiteral("proposing-email"));
        GlassActionButton *cancel = panel->proposalCard()->buttons().at(2);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QVERIFY(click(cancel));
        QTRY_VERIFY_WITH_TIMEOUT(isAgentState(AgentState::Kind::ready), 10'000);
        QCOMPARE(shownTurns(panel).mid(11),
            (QStringList {QStringLiteral("write to Sam"), QStringLiteral("On it."),
                QStringLiteral("Cancelled"), QStringLiteral("Fine, no draft.")}));
        QCOMPARE(m_opener.calls.size(), 1);
        {
            const auto sent = m_server.requests("/api/agent");
            QCOMPARE(sent.size(), size_t(7));
            const QJsonObject block
                = sentMessages(sent[6]).last()[QStringLiteral("content")].toArray().first().toObject();
            QCOMPARE(block.value(QStringLiteral("tool_use_id")).toString(), QStringLiteral("tu_draft"));
            QCOMPARE(block.value(QStringLiteral("content")).toString(),
                QStringLiteral("User cancelled this action."));
        }
        QCOMPARE(loggedTurns(), shownTurns(panel));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), panel->inputBar()->field(), 5000);

        escapeEndsOnce();
        QVERIFY(AgentService::shared()->conversationLog().isEmpty());
        QCOMPARE(m_target.text(), QStringLiteral("Greetings from the agent"));
    }

    // A failing backend: the panel shows the error and keeps the keyboard,
    // and Escape still ends the conversation once.
    void failure()
    {
        m_server.script(
            "POST", "/api/agent", {ScriptedResponse::json(500, R"({"error":"Model overloaded"})")});
        openPanel();
        AgentOverlayView *panel = this->panel();
        // A new conversation: nothing of the last one is shown.
        QCOMPARE(shownTurns(panel), QStringList {AgentService::greeting()});

        QVERIFY(typeLine(QStringLiteral("hello again")));
        QTRY_VERIFY_WITH_TIMEOUT(isAgentState(AgentState::Kind::error), 10'000);
        QCOMPARE(AgentService::shared()->state().message(), QStringLiteral("Failed: Model overloaded"));
        QTRY_VERIFY(panel->chatView()->statusRow());
        QCOMPARE(panel->chatView()->statusRow()->identity(), QStringLiteral("error"));
        QVERIFY(panel->chatView()->statusRow()->text().contains(QStringLiteral("Model overloaded")));
        QTRY_VERIFY_WITH_TIMEOUT(panel->isActiveWindow(), 5000);
        // The only report of the failure can be read: its text is drawn
        // whole, inside the list's visible area.
        QVERIFY(shownIn(panel));
        WrappingLabel *message = panel->chatView()->statusRow()->messageLabel();
        QCOMPARE(message->shownText(), QStringLiteral("Failed: Model overloaded"));
        const QRect shown(message->mapTo(panel->chatView()->viewport(), QPoint()), message->size());
        QVERIFY2(panel->chatView()->viewport()->rect().contains(shown),
            qPrintable(QStringLiteral("message at %1..%2, list shows 0..%3")
                           .arg(shown.top())
                           .arg(shown.bottom())
                           .arg(panel->chatView()->viewport()->height())));
        saveDisplayShot(panel, QStringLiteral("error"));
        escapeEndsOnce();
    }
};

QTEST_MAIN(TestAgentEndToEnd)
#include "tst_agentendtoend.moc"
