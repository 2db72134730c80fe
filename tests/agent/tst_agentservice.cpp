// The agent conversation: its states and how the hotkey moves between them,
// turns sent to a loopback backend, tools run or proposed through a scripted
// desktop, and nothing written once a conversation has ended.

#include "FakeAgentBridge.h"
#include "FakePasteboard.h"
#include "FakeTokenRefresher.h"
#include "ManualClock.h"
#include "StandIns.h"
#include "TestBackendServer.h"
#include "agent/AgentOverlayWindowController.h"
#include "agent/AgentService.h"
#include "agent/AppleScriptBridge.h"
#include "model/APIError.h"
#include "model/APIService.h"
#include "platform/desktop/HomeFileSearch.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimeZone>

using namespace tovella;
using namespace tovella::test;

namespace {

// The backend's answers, as JSON text.
ScriptedResponse says(const QString &text)
{
    // Only the text key is set. With no tool_call in the answer, the agent adds one assistant turn
    // and goes back to ready.
    return ScriptedResponse::json(200,
        QJsonDocument(QJsonObject {{QStringLiteral("text"), text}})
            .toJson(QJsonDocument::Compact)
            .toStdString());
}

// A turn that asks for a tool. The call is given twice: as tool_call with name and arguments, and
// inside raw_message, the assistant message that has to go back in the history unchanged. The id
// stands only in raw_message, so a proposal's toolUseId can come from nowhere else.
ScriptedResponse calls(
    const QString &tool, const QJsonObject &arguments, const QString &id, const QString &text = QString())
{
    // The text block comes first and the tool_use block second, even when the text is empty.
    // searchProposeConfirmFallback relies on that order when it reads the id from content index 1.
    const QJsonObject raw {{QStringLiteral("role"), QStringLiteral("assistant")},
        {QStringLiteral("content"),
            QJsonArray {QJsonObject {
                            {QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("text"), text}},
                QJsonObject {{QStringLiteral("type"), QStringLiteral("tool_use")}, {QStringLiteral("id"), id},
                    {QStringLiteral("name"), tool}, {QStringLiteral("input"), arguments}}}}};
    const QJsonObject answer {{QStringLiteral("text"), text},
        {QStringLiteral("tool_call"),
            QJsonObject {{QStringLiteral("name"), tool}, {QStringLiteral("arguments"), arguments}}},
        {QStringLiteral("raw_message"), raw}};
    return ScriptedResponse::json(200, QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString());
}

// The user message expected in the history after a tool call. Tests compare whole objects with it,
// so an extra or missing key fails them just as a wrong id or content does.
QJsonObject toolResult(const QString &id, const QString &content)
{
    return QJsonObject {{QStringLiteral("role"), QStringLiteral("user")},
        {QStringLiteral("content"),
            QJsonArray {QJsonObject {{QStringLiteral("type"), QStringLiteral("tool_result")},
                {QStringLiteral("tool_use_id"), id}, {QStringLiteral("content"), content}}}}};
}

// The home-folder search, slowed down to a folder every 20 ms, that tells
// when and how its walk ended.
class WatchedSearch final : public FileSearch
{
public:
    // The one-minute limit is well above the longest walk used here, 400 folders at 20 ms or about
    // 8 s, so time does not run out before the cancel flag has been tested.
    explicit WatchedSearch(const QString &root)
        : m_inner(root, {1'000'000, std::chrono::minutes(1)})
    {
        // The gate is called for each folder the walk enters. Returning true lets the walk go on,
        // so the gate counts and slows it but never ends it. It captures this, which holds because
        // m_inner is a member and is destroyed with the object.
        m_inner.setFolderGate([this](const QString &) {
            ++entered;
            QThread::msleep(20);
            return true;
        });
    }
    FileSearchResult search(
        const QString &query, bool foldersOnly, const std::atomic_bool &cancelled) override
    {
        // The cancel flag goes straight to the inner search, so stopping early is that search's
        // own work and not this wrapper's.
        const FileSearchResult result = m_inner.search(query, foldersOnly, cancelled);
        // Stored before finished, so a test that has seen finished turn true can read cutShort
        // without a race.
        cutShort = result.cutShort;
        finished = true;
        return result;
    }

    // Atomic because the walk runs on another thread while the test polls these from its own.
    std::atomic_int entered = 0;
    std::atomic_bool finished = false;
    std::atomic_bool cutShort = false;

private:
    HomeFileSearch m_inner;
};

const QJsonObject kDraft {{QStringLiteral("to"), QJsonArray {QStringLiteral("bob@example.com")}},
    {QStringLiteral("subject"), QStringLiteral("Lunch")}, {QStringLiteral("body"), QStringLiteral("Noon?")}};

} // namespace

// Two kinds of time run in these tests. The loopback server answers in real time, so its effects
// are awaited with QTRY or qWait, while scripted tool runs and the error timer follow m_clock and
// move only when a test advances it. Each test gets a new set of objects from init().
class TestAgentService : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestBackendServer> m_server;
    std::unique_ptr<APIService> m_api;
    std::unique_ptr<FakeTokenRefresher> m_refresher;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<FakeAgentBridge> m_bridge;
    std::unique_ptr<FakePasteboard> m_pasteboard;
    // Declared last, so it is destroyed before the objects it was given even if cleanup() did not
    // run.
    std::unique_ptr<AgentService> m_agent;

    AgentService &agent() { return *m_agent; }
    // The answers are served in order, one a request. The last one is served again when more
    // requests come: errorTimerRacesANewConversation scripts "second" once and gets it for two
    // messages.
    void script(std::vector<ScriptedResponse> answers)
    {
        m_server->script("POST", "/api/agent", std::move(answers));
    }
    // Counts requests as they reach the server, not as they are answered, so a test can wait for 1
    // here while a slow answer is still held back.
    size_t requestCount() const { return m_server->requests("/api/agent").size(); }
    // The history the backend received with its last request.
    QJsonArray lastMessages() const
    {
        // The agent sends the whole history with every request, so the last request shows all the
        // earlier ones did. With no request yet the result is an empty array.
        const auto requests = m_server->requests("/api/agent");
        if (requests.empty())
            return {};
        return requests.back().jsonBody().value(QStringLiteral("messages")).toArray();
    }
    // Index 0 is the greeting and index 1 the first user message, which is why tests that care
    // about what follows a message start at mid(2).
    QStringList turnTexts() const
    {
        QStringList texts;
        for (const ConversationTurn &turn : m_agent->conversationLog())
            texts.append(turn.text);
        return texts;
    }
    // Needs an open conversation or one that has failed: constLast() must not be called on an
    // empty log, and ending a conversation empties it.
    ConversationTurn lastTurn() const { return m_agent->conversationLog().constLast(); }
    // Control+Space, as the shell wires it.
    void hotkey()
    {
        // Only idle opens. An error still on display counts as open, so the key closes it first
        // and a second press starts afresh.
        if (m_agent->state().isIdle())
            m_agent->startConversation();
        else
            m_agent->endConversation();
    }
    // Opens a conversation and waits until the agent proposes a draft.
    bool reachProposal()
    {
        // The answer must be scripted beforehand and name a tool that needs confirming. A
        // read-only tool such as search_files runs at once and does not stop at a proposal. After
        // 5 s without one the result is false, so callers wrap this in QVERIFY.
        agent().startConversation();
        agent().sendMessage(QStringLiteral("Draft a mail to Bob"));
        return QTest::qWaitFor([&] { return agent().state().kind() == AgentState::Kind::proposing; }, 5000);
    }

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<TestBackendServer>();
        m_api = std::make_unique<APIService>(m_server->url(QStringLiteral("/api")));
        m_api->setIdToken(QStringLiteral("token"));
        m_refresher = std::make_unique<FakeTokenRefresher>(m_api.get());
        m_clock = std::make_unique<ManualClock>();
        // A fixed moment, because the prompt contains the current date. At 13:00 UTC the date is
        // 15 March in local zones from UTC-12 to UTC+10.
        m_clock->setNow(QDateTime(QDate(2025, 3, 15), QTime(13, 0), QTimeZone::utc()));
        m_bridge = std::make_unique<FakeAgentBridge>(m_clock.get());
        m_pasteboard = std::make_unique<FakePasteboard>();
        // The service gets a reference and plain pointers and the fixture keeps ownership, so
        // everything passed here has to outlive it.
        m_agent = std::make_unique<AgentService>(
            *m_bridge, m_api.get(), m_refresher.get(), m_pasteboard.get(), m_clock.get());
    }
    void cleanup()
    {
        // The agent goes before the client because it may still have a request running through it.
        // After destroyedWhileRequestRuns the pointer is already null and the reset does nothing.
        m_agent.reset();
        // The client first: an open connection would hold the server's stop.
        m_api.reset();
        m_server.reset();
    }

    void startsWithGreetingAndPrompt()
    {
        // What the desktop reports as the application in front and its text. The prompt shows it
        // as "[Text Editor] Dear Bob," on a line of its own.
        m_bridge->context = AgentAppContext {QStringLiteral("Text Editor"), QStringLiteral("Dear Bob,")};
        m_pasteboard->setString(QStringLiteral("copied words"));
        QSignalSpy states(&agent(), &AgentService::stateChanged);
        // Opening is synchronous: the state, the greeting and the prompt are checked straight
        // away, without running the event loop.
        agent().startConversation();
        QCOMPARE(agent().state(), AgentState::ready());
        QCOMPARE(states.count(), 1);
        QCOMPARE(turnTexts(), QStringList {AgentService::greeting()});
        QCOMPARE(lastTurn().role, ConversationTurn::Role::assistant);
        // It offers nothing that always falls back on this desktop.
        QCOMPARE(agent().greeting().count(u'\n'), 12);
        // These words would promise the user something this desktop cannot do for them, so the
        // greeting must not contain them.
        QVERIFY(!agent().greeting().contains(QStringLiteral("Reminders")));
        QVERIFY(!agent().greeting().contains(QStringLiteral("edit")));
        QCOMPARE(agent().tools(), AgentService::toolDefinitions());
        // The date comes from the manual clock, not from the system, or this would hold on one day
        // only.
        QVERIFY(agent().systemPrompt().contains(u"Current date/time: 2025-03-15T"));
        QVERIFY(agent().systemPrompt().contains(u":\n[Text Editor] Dear Bob,\n"));
        // The surrounding characters are part of the check: the clipboard text follows its heading
        // on a new line, and one blank line separates it from the rules.
        QVERIFY(agent().systemPrompt().contains(u":\ncopied words\n\nRULES:"));
        // No sender address known: the desktop is asked to let us drive the mail application.
        QCOMPARE(m_bridge->automationRequests, QStringList {QStringLiteral("Mail")});
        QVERIFY(agent().apiMessages().isEmpty());

        // Open already: nothing happens.
        agent().startConversation();
        // The count is still 1 from the first opening, and the log still has just one greeting, so
        // a repeated start neither resets nor duplicates anything.
        QCOMPARE(states.count(), 1);
        QCOMPARE(agent().conversationLog().size(), 1);
    }

    // Three ways in which a password could reach the prompt: it is marked from the start, it
    // replaces harmless text during the read, or the clipboard cannot say what formats it holds.
    void secretClipboardStaysOut_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("marked") << "marked";
        QTest::newRow("marked as the text is read") << "copied while read";
        QTest::newRow("formats that cannot be told") << "untold";
    }

    void secretClipboardStaysOut()
    {
        QFETCH(QString, road);
        // The second format is the mark password managers set on KDE: x-kde-passwordManagerHint
        // with the value "secret". The plain text is there as well, so only the hint tells the
        // agent to leave it out.
        const QList<QPair<QString, QByteArray>> secret {{QStringLiteral("text/plain"), QByteArray("hunter2")},
            {QStringLiteral("x-kde-passwordManagerHint"), QByteArray("secret")}};
        m_bridge->accounts = {QStringLiteral("me@example.com")};
        if (road == u"marked") {
            m_pasteboard->setFormats(secret);
        } else if (road == u"copied while read") {
            m_pasteboard->setString(QStringLiteral("shared words"));
            // The clipboard changes hands in the middle of the read. A check of the formats made
            // only before reading would see plain shared words and pass, so the formats have to be
            // looked at again once the text is in hand.
            m_pasteboard->whileReading = [this, secret] { m_pasteboard->setFormats(secret); };
        } else {
            m_pasteboard->setString(QStringLiteral("hunter2"));
            // Formats that cannot be told count as secret. The text itself is readable here, and
            // still must not appear.
            m_pasteboard->formatsUntold = true;
        }
        agent().startConversation();
        QVERIFY(!agent().systemPrompt().contains(u"hunter2"));
        // The whole section is dropped, heading included, so the prompt does not hint that
        // something was withheld.
        QVERIFY(!agent().systemPrompt().contains(u"CLIPBOARD CONTENT"));
        QVERIFY(agent().systemPrompt().contains(u"1. me@example.com"));
        // With a sender address known there is no need to ask for control of the mail application.
        // startsWithGreetingAndPrompt covers the other case, where the address list is empty and
        // "Mail" is requested.
        QVERIFY(m_bridge->automationRequests.isEmpty());
    }

    void ignoresCallsOutOfState()
    {
        agent().startConversation();
        // Trimming leaves nothing of this message, so it adds no turn and sends no request.
        agent().sendMessage(QStringLiteral(" \n\t "));
        // These three act on a proposal. In ready there is none, so they must leave the state, the
        // log and the server untouched.
        agent().confirmAction();
        agent().cancelAction();
        agent().requestChange();
        QCOMPARE(agent().state(), AgentState::ready());
        QCOMPARE(agent().conversationLog().size(), 1);
        QCOMPARE(requestCount(), size_t(0));

        // The 300 ms delay keeps the agent in thinking long enough for the second message to
        // arrive while it is busy.
        script({slow(says(QStringLiteral("hello")), 300)});
        agent().sendMessage(QStringLiteral("  hi there\n"));
        QCOMPARE(agent().state(), AgentState::thinking());
        // Dropped, not queued: the log and the request count below show that "again" was never
        // sent, even after the answer arrived.
        agent().sendMessage(QStringLiteral("again"));
        QTRY_COMPARE(agent().state(), AgentState::ready());
        QCOMPARE(turnTexts(), (QStringList {AgentService::greeting(), "hi there", "hello"}));
        QCOMPARE(requestCount(), size_t(1));
        // The greeting is in the log but not in the history sent to the backend, which starts with
        // the user's trimmed message.
        QCOMPARE(agent().apiMessages(),
            (QJsonArray {QJsonObject {{"role", "user"}, {"content", "hi there"}},
                QJsonObject {{"role", "assistant"}, {"content", "hello"}}}));
    }

    // Control+Space in every open state ends the conversation; pressed again
    // it opens a fresh one, and whatever the old one still had running writes
    // nothing.
    void hotkeyInEachState_data()
    {
        QTest::addColumn<AgentState::Kind>("kind");
        QTest::newRow("ready") << AgentState::Kind::ready;
        QTest::newRow("thinking") << AgentState::Kind::thinking;
        QTest::newRow("proposing") << AgentState::Kind::proposing;
        QTest::newRow("executing") << AgentState::Kind::executing;
        QTest::newRow("error") << AgentState::Kind::error;
    }

    void hotkeyInEachState()
    {
        QFETCH(AgentState::Kind, kind);
        // The run takes 1000 ms on the manual clock, so the agent stays in executing until the
        // test advances it, however slow the machine is.
        m_bridge->scripts[QStringLiteral("draft_email")].runMs = 1000;
        m_bridge->scripts[QStringLiteral("draft_email")].result = QStringLiteral("draft_id:12");
        switch (kind) {
        case AgentState::Kind::thinking:
            script({slow(says(QStringLiteral("late answer")), 500)});
            break;
        case AgentState::Kind::error:
            script({ScriptedResponse::json(500, R"({"error":"Model overloaded"})")});
            break;
        default:
            // Serves ready, proposing and executing. The slow second answer is what the backend
            // would give if the ended conversation still reported its tool result; the request
            // count below shows that it is not asked for.
            script({calls(QStringLiteral("draft_email"), kDraft, QStringLiteral("tu_1")),
                slow(says(QStringLiteral("late answer")), 500)});
        }
        hotkey();
        if (kind != AgentState::Kind::ready)
            agent().sendMessage(QStringLiteral("Draft a mail to Bob"));
        // A proposal has to be standing before it can be confirmed, so this case passes through
        // proposing first.
        if (kind == AgentState::Kind::executing) {
            QTRY_COMPARE(agent().state().kind(), AgentState::Kind::proposing);
            agent().confirmAction();
        }
        QTRY_COMPARE(agent().state().kind(), kind);
        if (kind == AgentState::Kind::error)
            QCOMPARE(agent().state().message(), QStringLiteral("Failed: Model overloaded"));
        // The state changes to thinking before the request reaches the server. Waiting for the
        // count here keeps a late arrival from being mistaken for a new request further down.
        QTRY_COMPARE(requestCount(), size_t(kind == AgentState::Kind::ready ? 0 : 1));

        hotkey();
        // Everything is gone as soon as endConversation() returns: log, history, prompt and tools.
        // Nothing waits for the running request or action.
        QVERIFY(agent().state().isIdle());
        QVERIFY(agent().conversationLog().isEmpty());
        QVERIFY(agent().apiMessages().isEmpty());
        QVERIFY(agent().systemPrompt().isEmpty());
        QVERIFY(agent().tools().isEmpty());

        hotkey();
        QCOMPARE(agent().state(), AgentState::ready());
        // The old conversation's action finishes and its answer arrives: neither is written.
        const size_t sent = requestCount();
        // Lets the 1000 ms draft run end while the new conversation is open.
        m_clock->advance(1000);
        // Real time this time: 700 ms is longer than the 500 ms delay of the late answer, so that
        // answer would have arrived by now.
        QTest::qWait(700);
        QCOMPARE(requestCount(), sent);
        QCOMPARE(turnTexts(), QStringList {AgentService::greeting()});
        QCOMPARE(agent().state(), AgentState::ready());
        // The old run's result was "draft_id:12". Had it been taken in, the new conversation would
        // hold a draft it never made.
        QVERIFY(!agent().lastDraftMessageId());
    }

    void endWhileRequestRunsLeavesNothing()
    {
        // The 3 s delay is far longer than the rest of the test, so the conversation surely ends
        // with its request still open.
        script({slow(says(QStringLiteral("too late")), 3000)});
        agent().startConversation();
        agent().sendMessage(QStringLiteral("hello"));
        QTRY_COMPARE(requestCount(), size_t(1));
        // Attached after the message was added, so it counts only what ending the conversation
        // does to the log.
        QSignalSpy log(&agent(), &AgentService::conversationLogChanged);
        agent().endConversation();
        // Gives the abandoned request time to report back. Its end must not show up as an error
        // state or as another change to the log.
        QTest::qWait(200);
        QVERIFY(agent().state().isIdle());
        QVERIFY(agent().conversationLog().isEmpty());
        QCOMPARE(log.count(), 1); // the clearing itself
        // A full error display time passes, so an error timer started by mistake would have fired
        // by now.
        m_clock->advance(AgentService::kErrorDisplayMs);
        QVERIFY(agent().state().isIdle());
    }

    void destroyedWhileRequestRuns()
    {
        script({slow(says(QStringLiteral("nobody listens")), 3000)});
        agent().startConversation();
        agent().sendMessage(QStringLiteral("hello"));
        QTRY_COMPARE(requestCount(), size_t(1));
        m_agent.reset();
        // Runs the event loop after the agent is gone. A callback still aimed at it would be
        // delivered here, on a destroyed object.
        QTest::qWait(100);
        QCOMPARE(requestCount(), size_t(1));
    }

    void endWhileSearchRunsLeavesNothing()
    {
        // The search succeeds after 2000 ms on the manual clock, so it is still running when the
        // conversation ends.
        m_bridge->scripts[QStringLiteral("search_files")] = {QStringLiteral("~/tax.pdf"), {}, {}, 2000};
        script({calls(QStringLiteral("search_files"), {{"query", "tax"}}, QStringLiteral("tu_s")),
            says(QStringLiteral("Found it"))});
        agent().startConversation();
        agent().sendMessage(QStringLiteral("find my tax file"));
        QTRY_COMPARE(m_bridge->ran.size(), 1);
        // A read-only tool runs without asking, and the state stays thinking while it does.
        QCOMPARE(agent().state(), AgentState::thinking());
        agent().endConversation();
        // A second conversation is open before the search ends. Checking only for an open
        // conversation would not be enough to reject the old result; it must belong to the
        // conversation that asked for it.
        agent().startConversation();
        m_clock->advance(2000);
        QTRY_COMPARE(m_bridge->finishedRuns, 1);
        QTest::qWait(100);
        // Sending the search result would have made a second request, answered by "Found it". One
        // request and an empty history show that the result went nowhere.
        QCOMPARE(requestCount(), size_t(1));
        QCOMPARE(turnTexts(), QStringList {AgentService::greeting()});
        QVERIFY(agent().apiMessages().isEmpty());
    }

    // The real desktop's search behind the real router: ending the
    // conversation stops the walk itself, not only its answer.
    void endingStopsTheFileSearch()
    {
        QTemporaryDir home;
        const int folders = 400; // 8 s of walking at 20 ms a folder
        for (int i = 0; i < folders; ++i)
            QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("folder %1").arg(i))));
        // Declaration order matters: service, bridge, files and home are destroyed in that order,
        // so neither the bridge nor the search outlives what it uses.
        WatchedSearch files(home.path());
        AppleScriptBridge::Desktop desktop;
        desktop.homePath = home.path();
        desktop.files = &files;
        AppleScriptBridge bridge(desktop);
        // A separate service over the real bridge. It shares the fixture's client and clock with
        // m_agent, which stays idle here and so sends nothing that would disturb the request
        // count.
        AgentService service(bridge, m_api.get(), m_refresher.get(), m_pasteboard.get(), m_clock.get());
        script({calls(QStringLiteral("search_files"), {{"query", "tax"}}, QStringLiteral("tu_s")),
            says(QStringLiteral("Found it"))});

        service.startConversation();
        service.sendMessage(QStringLiteral("find my tax file"));
        // Ending earlier could stop the search before it began, which would not show that a
        // running walk can be stopped.
        QTRY_VERIFY_WITH_TIMEOUT(files.entered > 0, 10'000);
        service.endConversation();
        // The bound itself proves something: a full walk sleeps for 400 x 20 ms = 8 s, so one that
        // ends within 5 s cannot have visited every folder.
        QTRY_VERIFY_WITH_TIMEOUT(files.finished, 5'000);
        // The search has to report that it was stopped, and the folder counter confirms it
        // independently.
        QVERIFY(files.cutShort);
        QVERIFY(files.entered < folders);
        QTest::qWait(100);
        QCOMPARE(requestCount(), size_t(1));
        QVERIFY(service.apiMessages().isEmpty());
    }

    // The desktop's own bridge, whose script runners do not exist here: the
    // agent opened again and again leaves no descriptor behind.
    void openingTheAgentLeavesNothingOpen()
    {
        AppleScriptBridge bridge(AppleScriptBridge::systemDesktop());
        AgentService service(bridge, m_api.get(), m_refresher.get(), m_pasteboard.get(), m_clock.get());
        // The first opening starts what stays for the whole run.
        service.startConversation();
        service.endConversation();
        // Taken after a full open and close, so descriptors that are opened once and kept do not
        // count as a leak.
        const qsizetype before = openDescriptorCount();
        // A hundred rounds make even a single descriptor left behind by each opening stand out as
        // a difference of 100.
        for (int opening = 0; opening < 100; ++opening) {
            service.startConversation();
            QCOMPARE(service.state(), AgentState::ready());
            service.endConversation();
        }
        QCOMPARE(openDescriptorCount(), before);
    }

    void errorFallsBackAfterSixSeconds()
    {
        script({ScriptedResponse::json(500, R"({"error":"down"})")});
        agent().startConversation();
        agent().sendMessage(QStringLiteral("hello"));
        QTRY_COMPARE(agent().state(), AgentState::error(QStringLiteral("Failed: down")));
        // One millisecond short of the limit the error must still stand; the single step after it
        // reaches the limit exactly. Together they fix the timer to kErrorDisplayMs and not merely
        // to somewhere near it.
        m_clock->advance(AgentService::kErrorDisplayMs - 1);
        QCOMPARE(agent().state().kind(), AgentState::Kind::error);
        m_clock->advance(1);
        QVERIFY(agent().state().isIdle());
        // The log and the history stay until the next conversation starts.
        QCOMPARE(turnTexts(), (QStringList {AgentService::greeting(), "hello"}));
        // Only the user's message: a failed request adds no assistant message to the history, and
        // no turn to the log either.
        QCOMPARE(agent().apiMessages().size(), 1);
        agent().startConversation();
        QCOMPARE(turnTexts(), QStringList {AgentService::greeting()});
    }

    // The timer of a failed turn closes whatever error stands when it fires,
    // and nothing else.
    void errorTimerRacesANewConversation()
    {
        script({ScriptedResponse::json(500, R"({"error":"first"})")});
        agent().startConversation();
        agent().sendMessage(QStringLiteral("one"));
        QTRY_COMPARE(agent().state().kind(), AgentState::Kind::error);
        // 2 s into the first error's 6 s. Its timer is still pending when the conversation is
        // ended and a new one opened.
        m_clock->advance(2000);
        agent().endConversation();
        agent().startConversation();
        // The old timer fires at 2000 + 4000 = 6000 ms and finds the new conversation in ready,
        // which it must leave alone.
        m_clock->advance(4000);
        QCOMPARE(agent().state(), AgentState::ready());

        script({ScriptedResponse::json(500, R"({"error":"second"})")});
        agent().endConversation();
        // The first part must leave no timer behind, or it could end one of the errors below and
        // blur which timer did it.
        QTRY_COMPARE(m_clock->activeTimerCount(), 0);
        agent().startConversation();
        agent().sendMessage(QStringLiteral("two"));
        QTRY_COMPARE(agent().state(), AgentState::error(QStringLiteral("Failed: second")));
        m_clock->advance(2000);
        agent().endConversation();
        agent().startConversation();
        agent().sendMessage(QStringLiteral("three"));
        // The message is the same as before, but the state went through ready and thinking in
        // between, so this waits for a new error and not for the old one.
        QTRY_COMPARE(agent().state(), AgentState::error(QStringLiteral("Failed: second")));
        // The second error's timer is due 4 s after the third error began: it
        // ends that error early.
        m_clock->advance(4000);
        QVERIFY(agent().state().isIdle());
    }

    void textAndToolCallInOneAnswer()
    {
        // Text and tool call come in one answer: the text becomes a turn of its own and the call
        // becomes the proposal, so the user can read the text beside the question.
        script({calls(QStringLiteral("draft_email"), kDraft, QStringLiteral("tu_1"),
            QStringLiteral("Here's a draft."))});
        QVERIFY(reachProposal());
        QCOMPARE(turnTexts().last(), QStringLiteral("Here's a draft."));
        const ActionProposal proposal = agent().state().proposal();
        QCOMPARE(proposal.action, QStringLiteral("draft_email"));
        // The summary is built from the arguments by the service; the backend does not send one.
        QCOMPARE(proposal.summary, QStringLiteral("Draft email to bob@example.com: \"Lunch\""));
        // Compared on its own because equality of two proposing states ignores the parameters, as
        // comparesStates shows.
        QCOMPARE(proposal.parameters, kDraft);
        QCOMPARE(proposal.toolUseId, QStringLiteral("tu_1"));
    }

    void emptyTexts()
    {
        script({calls(QStringLiteral("open_url"), {{"url", "https://example.com"}}, QStringLiteral("tu_1")),
            says(QString())});
        QVERIFY(reachProposal());
        // A tool call with empty text adds no turn.
        QCOMPARE(agent().conversationLog().size(), 2);
        // Answers the open tool call at once and asks the backend for the next turn. Unlike
        // cancelling, it adds no note to the chat.
        agent().requestChange();
        QTRY_COMPARE(agent().state(), AgentState::ready());
        // An answer whose text is empty is still a turn.
        QCOMPARE(agent().conversationLog().size(), 3);
        QCOMPARE(lastTurn().text, QString());
        QCOMPARE(lastTurn().role, ConversationTurn::Role::assistant);
        // Index 0 is the user's message, index 1 the assistant's tool call and index 2 the answer
        // to that call.
        QCOMPARE(agent().apiMessages().at(2).toObject(),
            toolResult(QStringLiteral("tu_1"),
                QStringLiteral("User wants to modify this before executing. Wait for their instructions.")));
    }

    void cancelledProposal()
    {
        script({calls(QStringLiteral("draft_email"), kDraft, QStringLiteral("tu_1")),
            says(QStringLiteral("Okay."))});
        QVERIFY(reachProposal());
        agent().cancelAction();
        // Cancelling does not end the conversation. The agent is told of it and thinks again, and
        // its reply "Okay." follows the note.
        QCOMPARE(agent().state(), AgentState::thinking());
        QTRY_COMPARE(agent().state(), AgentState::ready());
        QCOMPARE(turnTexts().mid(2), (QStringList {"Cancelled", "Okay."}));
        // The tool call gets a result under its own id although nothing was run.
        QCOMPARE(lastMessages().last().toObject(),
            toolResult(QStringLiteral("tu_1"), QStringLiteral("User cancelled this action.")));
        // The router was never reached, so cancelling has no effect on the desktop at all.
        QVERIFY(m_bridge->routed.isEmpty());
    }

    // A confirmed action's outcome: the chat's note and what the agent is told.
    void confirmedAction_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QJsonObject>("arguments");
        QTest::addColumn<int>("how"); // 0 result, 1 error while running, 2 refused by the router
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("turn");
        QTest::addColumn<QString>("toolResult");
        // Carries an argument called "type" on purpose. The action handed to the router also names
        // its tool under "type", and the argument must not replace it.
        const QJsonObject url {{"url", "https://example.com"}, {"type", "ignored"}};
        QTest::newRow("success") << "open_url" << url << 0 << "Opened https://example.com"
                                 << "Opened in your browser."
                                 << "Success: Opened https://example.com";
        // This tool has no chat wording of its own, and the note is then an empty turn, not a
        // missing one. The agent still gets the full result.
        QTest::newRow("no success message") << "edit_calendar_event" << QJsonObject {{"event_id", "E1"}} << 0
                                            << "Event updated: Lunch [event_id:E1]"
                                            << ""
                                            << "Success: Event updated: Lunch [event_id:E1]";
        // The result is a bare marker. The user is shown instructions in its place, while the
        // agent is told the marker as it is.
        QTest::newRow("clipboard fallback")
            << "insert_text" << QJsonObject {{"text", "Hi"}} << 0 << "clipboard_fallback"
            << "Reply copied to clipboard \u2014 switch to the window you were "
               "writing in and press Ctrl+V to paste."
            << "Success: clipboard_fallback";
        // The run counts as a success, yet nothing was sent. The chat must say so plainly, or the
        // user would believe the mail had gone out.
        QTest::newRow("mail opened, not sent")
            << "send_email" << kDraft << 0
            << "Opened as draft in Mail \u2014 please send manually (grant Automation permission for "
               "auto-send)"
            << "Not sent: the email is open in your mail application; send it from there."
            << "Success: Opened as draft in Mail \u2014 please send manually (grant Automation permission "
               "for "
               "auto-send)";
        // Here the result is already a sentence for the user, so the chat shows it word for word
        // in place of the usual note.
        QTest::newRow("event through a file") << "create_calendar_event" << QJsonObject {{"title", "Lunch"}}
                                              << 0 << "Event opened in Calendar (via .ics file): Lunch"
                                              << "Event opened in Calendar (via .ics file): Lunch"
                                              << "Success: Event opened in Calendar (via .ics file): Lunch";
        // An error while running is worded differently for the two readers: "Action failed: " in
        // the chat and "Error: " for the agent, each followed by the same description.
        QTest::newRow("fails while running") << "open_url" << url << 1 << ""
                                             << "Action failed: Action error (-1): Invalid URL: x"
                                             << "Error: Action error (-1): Invalid URL: x";
        // A refusal happens before anything runs, so it reads "Failed to execute: " for both, with
        // "Error: " put in front for the agent.
        QTest::newRow("refused by the router")
            << "no_such_tool" << QJsonObject() << 2 << ""
            << "Failed to execute: Unsupported action type: 'no_such_tool'"
            << "Error: Failed to execute: Unsupported action type: 'no_such_tool'";
    }

    void confirmedAction()
    {
        QFETCH(QString, tool);
        QFETCH(QJsonObject, arguments);
        QFETCH(int, how);
        QFETCH(QString, result);
        QFETCH(QString, turn);
        QFETCH(QString, toolResult);
        FakeAgentBridge::Script &run = m_bridge->scripts[tool];
        run.result = result;
        if (how == 1)
            run.error = AppleScriptError::executionFailed(QStringLiteral("Invalid URL: x"), -1);
        if (how == 2)
            run.routerError = ActionRouterError::unsupportedAction(tool);
        script({calls(tool, arguments, QStringLiteral("tu_7")), says(QStringLiteral("Done."))});
        QVERIFY(reachProposal());
        // Attached once the proposal stands, so the first change it records is the one
        // confirmAction() causes.
        QSignalSpy states(&agent(), &AgentService::stateChanged);
        agent().confirmAction();
        QTRY_COMPARE(agent().state(), AgentState::ready());
        QCOMPARE(states.first().first().value<AgentState>(), AgentState::executing());
        QCOMPARE(turnTexts().mid(2), (QStringList {turn, "Done."}));
        // The outcome is a system turn, which sets it apart from what the user or the assistant
        // said.
        QCOMPARE(agent().conversationLog().at(2).role, ConversationTurn::Role::system);
        // The leading :: is needed because QFETCH has declared a local string called toolResult,
        // which hides the function.
        QCOMPARE(lastMessages().last().toObject(), ::toolResult(QStringLiteral("tu_7"), toolResult));
        // The tool name wins over an argument called "type".
        QCOMPARE(m_bridge->routed.constLast().value(QStringLiteral("type")).toString(), tool);
    }

    void keepsOneDraftAConversation()
    {
        FakeAgentBridge::Script &draft = m_bridge->scripts[QStringLiteral("draft_email")];
        draft.result = QStringLiteral("draft_id: 4711");
        m_bridge->scripts[QStringLiteral("send_email")].error
            = AppleScriptError::executionFailed(QStringLiteral("Mail got an error"), -1);
        const ScriptedResponse proposeDraft
            = calls(QStringLiteral("draft_email"), kDraft, QStringLiteral("tu_d"));
        // Four answers for four requests: a draft, a second draft, the sending, and a closing text
        // once the sending has failed.
        script(
            {proposeDraft, proposeDraft, calls(QStringLiteral("send_email"), kDraft, QStringLiteral("tu_s")),
                says(QStringLiteral("Hm."))});
        QVERIFY(reachProposal());
        agent().confirmAction();
        QTRY_COMPARE(agent().state().kind(), AgentState::Kind::proposing);
        QCOMPARE(agent().lastDraftMessageId(), 4711);
        QCOMPARE(turnTexts().at(2), QStringLiteral("Draft created in your mail application."));

        // Changes what the next run of the same tool returns; draft refers to the script inside
        // the bridge, not to a copy.
        draft.result = QStringLiteral("draft_id:4712");
        agent().confirmAction();
        QTRY_COMPARE(agent().state().kind(), AgentState::Kind::proposing);
        // The new draft replaces the old one: 4711 is deleted and 4712 becomes the remembered
        // draft, so the mail application never collects a pile of them.
        QCOMPARE(m_bridge->deletedDrafts, QList<qint64> {4711});
        QCOMPARE(agent().lastDraftMessageId(), 4712);

        // Sending removes the draft first, even though the sending then fails.
        agent().confirmAction();
        QTRY_COMPARE(agent().state(), AgentState::ready());
        QCOMPARE(m_bridge->deletedDrafts, (QList<qint64> {4711, 4712}));
        // The identifier is forgotten with the draft, so a later draft or sending does not try to
        // delete it again.
        QVERIFY(!agent().lastDraftMessageId());
    }

    void readsDraftIdentifiers_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::newRow("after a space") << "draft_id: 4711" << std::optional<qint64>(4711);
        // Tabs are trimmed like spaces, and a plus sign is accepted as part of the number.
        QTest::newRow("tab and sign") << "draft_id:\t+42\t" << std::optional<qint64>(42);
        // The search for the marker runs from the end, so a result that quotes an earlier
        // identifier still yields the newest.
        QTest::newRow("last marker counts") << "draft_id:1 draft_id:2" << std::optional<qint64>(2);
        QTest::newRow("negative") << "draft_id:-3" << std::optional<qint64>(-3);
        QTest::newRow("not a number") << "draft_id:abc" << std::optional<qint64>();
        QTest::newRow("line break is not trimmed") << "draft_id:5\n" << std::optional<qint64>();
        // One more than the largest signed 64-bit number, 9223372036854775807. It is rejected and
        // not wrapped round or clamped.
        QTest::newRow("beyond 64 bits") << "draft_id:9223372036854775808" << std::optional<qint64>();
        // No marker at all: the mail went through a link, so there is no draft that could be
        // deleted later.
        QTest::newRow("mail link fallback") << "mailto_fallback" << std::optional<qint64>();
    }

    void readsDraftIdentifiers()
    {
        QFETCH(QString, result);
        QFETCH(std::optional<qint64>, id);
        QCOMPARE(AgentService::draftMessageId(result), id);
    }

    void summarisesProposals_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QJsonObject>("arguments");
        QTest::addColumn<QString>("summary");
        // 79 letters and a thumbs-up with a skin tone. The emoji is one visible character made of
        // two code points and four UTF-16 units, so the string is 80 characters long but has a
        // size() of 83. It shows that the limit counts visible characters.
        const QString eighty = QStringLiteral("a").repeated(79) + QStringLiteral("\U0001F44D\U0001F3FD");
        QTest::newRow("two recipients")
            << "send_email" << QJsonObject {{"to", QJsonArray {"a@x.org", "b@y.org"}}, {"subject", "Hi"}}
            << "Send email to a@x.org, b@y.org: \"Hi\"";
        // Only an array of recipients is read. A plain string does not match, so the summary says
        // "recipient" in place of the address.
        QTest::newRow("recipient as one string")
            << "send_email" << QJsonObject {{"to", "a@x.org"}, {"subject", "Hi"}}
            << "Send email to recipient: \"Hi\"";
        QTest::newRow("draft without subject")
            << "draft_email" << QJsonObject {{"to", QJsonArray {"a@x.org"}}}
            << "Draft email to a@x.org: \"\"";
        // A title that is not a string counts as missing, so the number 5 gives the default "note"
        // and not "5".
        QTest::newRow("note without title")
            << "create_note" << QJsonObject {{"title", 5}} << "Create note: \"note\"";
        QTest::newRow("reminder") << "create_reminder" << QJsonObject {} << "Create reminder: \"reminder\"";
        QTest::newRow("event") << "create_calendar_event" << QJsonObject {{"title", "Lunch"}}
                               << "Create event: \"Lunch\"";
        QTest::newRow("message") << "send_message" << QJsonObject {} << "Send message to contact";
        QTest::newRow("url") << "open_url" << QJsonObject {} << "Open URL";
        QTest::newRow("80 characters stay whole")
            << "insert_text" << QJsonObject {{"text", eighty}} << "Insert text: \"" + eighty + "\"";
        // With one letter more, the first 80 characters stay and an ellipsis follows. Cutting at
        // 80 UTF-16 units would have split the emoji.
        QTest::newRow("81 characters are cut") << "insert_text" << QJsonObject {{"text", eighty + "b"}}
                                               << "Insert text: \"" + eighty + "\u2026\"";
        QTest::newRow("reveal") << "reveal_in_finder" << QJsonObject {{"path", "~/a.txt"}}
                                << "Reveal ~/a.txt in the file manager";
        // A tool the agent can run but that has no wording of its own, so it gets the same general
        // sentence as an unknown one.
        QTest::newRow("edit event") << "edit_calendar_event" << QJsonObject {}
                                    << "Perform action: edit_calendar_event";
        QTest::newRow("unknown tool") << "launch_rocket" << QJsonObject {} << "Perform action: launch_rocket";
    }

    void summarisesProposals()
    {
        QFETCH(QString, tool);
        QFETCH(QJsonObject, arguments);
        QFETCH(QString, summary);
        QCOMPARE(AgentService::proposalSummary(tool, arguments), summary);
    }

    void readOnlyFailureAsksAgainWithoutATurn()
    {
        // The router refuses the call because the query is missing. The tool needs no
        // confirmation, so no user is waiting on an outcome.
        m_bridge->scripts[QStringLiteral("search_contacts")].routerError
            = ActionRouterError::missingField(QStringLiteral("search_contacts"), QStringLiteral("query"));
        script({calls(QStringLiteral("search_contacts"), {}, QStringLiteral("tu_c")),
            says(QStringLiteral("Who?"))});
        agent().startConversation();
        agent().sendMessage(QStringLiteral("mail John"));
        QTRY_COMPARE(agent().state(), AgentState::ready());
        // The failure is left out of the chat. Only the agent hears of it, and it responds by
        // asking the user, "Who?".
        QCOMPARE(turnTexts(), (QStringList {AgentService::greeting(), "mail John", "Who?"}));
        QCOMPARE(lastMessages().last().toObject(),
            toolResult(QStringLiteral("tu_c"),
                QStringLiteral("Error: Action 'search_contacts' is missing required field: query")));
    }

    // One conversation over the loopback backend: a file search that runs at
    // once, a note proposed and confirmed, and the fallback the note took
    // shown as what happened.
    void searchProposeConfirmFallback()
    {
        const QString noteFallback = QStringLiteral("Could not create note automatically. The note is on the "
                                                    "clipboard; paste it into your notes application.");
        m_bridge->scripts[QStringLiteral("search_files")].result = QStringLiteral("~/Documents/tax-2024.pdf");
        m_bridge->scripts[QStringLiteral("get_safari_context")].result = QStringLiteral("Title: x\nURL: y");
        m_bridge->scripts[QStringLiteral("create_note")].result = noteFallback;
        const QJsonObject note {{"title", "Taxes"}, {"body", "File is ~/Documents/tax-2024.pdf"}};
        // Each answer follows from the result of the one before: two read-only tools that run at
        // once, a note that needs confirming, and the closing text.
        script({calls(QStringLiteral("search_files"), {{"query", "tax"}}, QStringLiteral("tu_1"),
                    QStringLiteral("Looking.")),
            calls(QStringLiteral("get_safari_context"), {}, QStringLiteral("tu_2")),
            calls(
                QStringLiteral("create_note"), note, QStringLiteral("tu_3"), QStringLiteral("I'll note it.")),
            says(QStringLiteral("Noted."))});

        agent().startConversation();
        agent().sendMessage(QStringLiteral("Where is my tax file? Make a note."));
        QTRY_COMPARE(agent().state().kind(), AgentState::Kind::proposing);
        QCOMPARE(agent().state().proposal().summary, QStringLiteral("Create note: \"Taxes\""));
        // The file search leaves a line in the chat, but reading the browser's context leaves
        // none: its answer had no text and the tool is not announced.
        QCOMPARE(turnTexts().mid(1),
            (QStringList {"Where is my tax file? Make a note.", "Looking.", "Searched files for \"tax\"",
                "I'll note it."}));

        agent().confirmAction();
        QTRY_COMPARE(agent().state(), AgentState::ready());
        // The first five turns are the greeting and the four checked above. The fallback's own
        // text stands in place of the usual success note, so the chat does not claim a note was
        // created.
        QCOMPARE(turnTexts().mid(5), (QStringList {noteFallback, "Noted."}));

        QCOMPARE(requestCount(), size_t(4));
        const QJsonArray history = lastMessages();
        // The user's message, then three pairs of tool call and result: 1 + 3 x 2 = 7. The results
        // are at the even places 2, 4 and 6, and "Noted." is missing because it is the answer to
        // this very request.
        QCOMPARE(history.size(), 7);
        QCOMPARE(history.at(2).toObject(),
            toolResult(QStringLiteral("tu_1"), QStringLiteral("~/Documents/tax-2024.pdf")));
        QCOMPARE(
            history.at(4).toObject(), toolResult(QStringLiteral("tu_2"), QStringLiteral("Title: x\nURL: y")));
        QCOMPARE(history.at(6).toObject(),
            toolResult(QStringLiteral("tu_3"), QStringLiteral("Success: ") + noteFallback));
        // The assistant messages go back exactly as received.
        QCOMPARE(
            history.at(1).toObject().value(QStringLiteral("content")).toArray().at(1).toObject().value("id"),
            QJsonValue(QStringLiteral("tu_1")));
        // The bridge gets the arguments with the tool's name added as "type", all in one flat
        // object.
        QCOMPARE(m_bridge->ran.at(0), (QJsonObject {{"query", "tax"}, {"type", "search_files"}}));
        const auto requests = m_server->requests("/api/agent");
        const QJsonObject body = requests[0].jsonBody();
        // The prompt sent with the first request equals the one held at the end, so it is built
        // when the conversation opens and stays fixed throughout.
        QCOMPARE(body.value(QStringLiteral("system")).toString(), agent().systemPrompt());
        QCOMPARE(body.value(QStringLiteral("tools")).toArray(), AgentService::toolDefinitions());
    }

    void comparesStates_data()
    {
        QTest::addColumn<AgentState>("a");
        QTest::addColumn<AgentState>("b");
        QTest::addColumn<bool>("equal");
        const ActionProposal mail {QStringLiteral("send_email"), QStringLiteral("Send mail"),
            QJsonObject {{QStringLiteral("to"), QStringLiteral("a@example.com")}}, QStringLiteral("t1")};
        // Each copy differs from mail in exactly one field, so a wrong result points at that
        // field.
        ActionProposal otherParameters = mail;
        otherParameters.parameters = QJsonObject {{QStringLiteral("to"), QStringLiteral("b@example.com")}};
        ActionProposal otherTool = mail;
        otherTool.toolUseId = QStringLiteral("t2");
        QTest::newRow("same case") << AgentState::thinking() << AgentState::thinking() << true;
        QTest::newRow("different cases") << AgentState::ready() << AgentState::idle() << false;
        QTest::newRow("same error") << AgentState::error("a") << AgentState::error("a") << true;
        QTest::newRow("different errors") << AgentState::error("a") << AgentState::error("b") << false;
        // Equality goes by the call and not by its contents, so code that must notice changed
        // parameters has to compare the proposals themselves.
        QTest::newRow("parameters do not count")
            << AgentState::proposing(mail) << AgentState::proposing(otherParameters) << true;
        QTest::newRow("tool use counts")
            << AgentState::proposing(mail) << AgentState::proposing(otherTool) << false;
    }

    void comparesStates()
    {
        QFETCH(AgentState, a);
        QFETCH(AgentState, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
    }

    void placesOverlayNearTop()
    {
        // Centred across the area: (1920 - 480) / 2 = 720. In height, 360 + 650 = 1010, which
        // leaves 40 to the edge at 1050.
        QCOMPARE(AgentOverlayWindowController::overlayOrigin(QRectF(0, 0, 1920, 1050), QSizeF(480, 650)),
            QPointF(720, 360));
    }
};

QTEST_MAIN(TestAgentService)
#include "tst_agentservice.moc"
