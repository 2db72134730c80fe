// The panels' requests against the loopback backend: what each action and
// tab sends, which model runs it, how streams end or fail, which request
// owns the state, and how results go back to the application.

#include "AwaitTask.h"
#include "PanelFixture.h"
#include "panel/ContextModePanelView.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace tovella;
using namespace tovella::test;
using Kind = FloatingPanelAction::Kind;
using Key = KeySynthesizer::Key;
using Keystroke = FakeKeySynthesizer::Keystroke;

Q_DECLARE_METATYPE(FloatingPanelAction)
Q_DECLARE_METATYPE(ContextModeTab)
Q_DECLARE_METATYPE(WritingTone)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(ScriptedResponse)

namespace {

// The model id that fast actions are expected to send. useCatalogue lists the same id, and the two
// have to stay equal.
constexpr auto fast = "gpt-5-nano-2025-08-07";

// Gives the fixture's model store a known catalogue through the ordinary fetch. It has to run
// before the action under test, since the choice of model depends on the catalogue and on the byok
// flag.
void useCatalogue(PanelFixture &f, bool byok)
{
    ModelsResponse response;
    for (const char *id : {"claude-haiku-4-5-20251001", "claude-sonnet", "gpt-5-nano-2025-08-07"}) {
        RemoteModel m;
        m.id = QString::fromLatin1(id);
        m.displayName = m.id;
        response.models.append(m);
    }
    // The default differs from the model expected when nothing is picked, so a request that simply
    // took the catalogue's default would fail that row.
    response.defaultModelId = QStringLiteral("claude-sonnet");
    response.byokEnabled = byok;
    // The answer must be in place before the fetch below asks for it.
    f.server.script("GET", "/api/models",
        {ScriptedResponse::json(200, QJsonDocument(response.toJson()).toJson().toStdString())});
    awaitTask(f.models.fetchModels());
    // Shows that the fetch arrived. A failure here returns from this helper only and marks the
    // test as failed; the calling test still goes on.
    QCOMPARE(f.models.byokEnabled(), byok);
}

// Waits until the panel's request has ended.
bool settled(const FloatingPanelController &c)
{
    // Runs the event loop until both kinds of request are idle, for ten seconds at most, and
    // returns false on a timeout, so callers wrap it in QVERIFY. Call it after a request has
    // started: on an idle controller it returns true at once.
    return QTest::qWaitFor([&] { return !c.isProcessing() && !c.isLoadingSuggestions(); }, 10'000);
}

} // namespace

class TestPanelRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives an action, who pays for the models, the footer's pick, the exact body and the
    // pick left afterwards. The last column tells whether the choice of model was written back to
    // the footer.
    void buildsPanelRequests_data()
    {
        QTest::addColumn<FloatingPanelAction>("action");
        QTest::addColumn<bool>("byok");
        QTest::addColumn<QString>("picked"); // the footer's model, empty for none
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("modelAfter");
        const QString text = QStringLiteral("Teh text");
        // A fast action overrides the pick: "claude-sonnet" goes in, the fast model is sent, and
        // the footer shows the fast model afterwards.
        QTest::newRow("grammar runs on the fast model")
            << FloatingPanelAction(Kind::fixGrammar) << false << "claude-sonnet"
            << QJsonObject {{"text", text}, {"action", "grammar"}, {"model", fast}} << fast;
        // With byok on, the same action no longer switches models, so the pick is both sent and
        // kept.
        QTest::newRow("grammar with the team's keys keeps the picked model")
            << FloatingPanelAction(Kind::fixGrammar) << true << "claude-sonnet"
            << QJsonObject {{"text", text}, {"action", "grammar"}, {"model", "claude-sonnet"}}
            << "claude-sonnet";
        QTest::newRow("summarize is fast")
            << FloatingPanelAction(Kind::summarize) << false << ""
            << QJsonObject {{"text", text}, {"action", "summarize"}, {"model", fast}} << fast;
        // Nothing picked, nothing remembered: the catalogue's answer for the built-in model.
        QTest::newRow("no model picked")
            << FloatingPanelAction(Kind::improve) << false << ""
            << QJsonObject {{"text", text}, {"action", "rewrite"}, {"model", "claude-haiku-4-5-20251001"}}
            << "";
        // A pick is sent without a look in the catalogue. Reply suggestions behave differently
        // with the stored model, which is replaced when the catalogue lacks it.
        QTest::newRow("picked model used unchanged")
            << FloatingPanelAction(Kind::expand) << false << "not-in-catalogue"
            << QJsonObject {{"text", text}, {"action", "expand"}, {"model", "not-in-catalogue"}}
            << "not-in-catalogue";
        // The prompt's instruction is the same string as the selection here, which is why "Teh
        // text" stands both before and after "Text:" in the body.
        QTest::newRow("prompt sends instruction and text")
            << FloatingPanelAction::prompt(text) << false << "claude-sonnet"
            << QJsonObject {{"text", "Teh text\n\nText:\nTeh text"}, {"action", "prompt"},
                   {"model", "claude-sonnet"}}
            << "claude-sonnet";
        QTest::newRow("simplify sends the tone none")
            << FloatingPanelAction(Kind::simplify) << false << "claude-sonnet"
            << QJsonObject {{"text", text}, {"action", "rewrite"}, {"model", "claude-sonnet"},
                   {"tone", "none"}}
            << "claude-sonnet";
        QTest::newRow("translate sends the language")
            << FloatingPanelAction::translate("spanish") << false << "claude-sonnet"
            << QJsonObject {{"text", text}, {"action", "translate"}, {"model", "claude-sonnet"},
                   {"language", "spanish"}}
            << "claude-sonnet";
    }
    // Follows one action from the click to the wire. The pick is set once the panel is open and
    // before the action, which reads it when it starts.
    void buildsPanelRequests()
    {
        QFETCH(FloatingPanelAction, action);
        QFETCH(bool, byok);
        QFETCH(QString, picked);
        QFETCH(QJsonObject, body);
        QFETCH(QString, modelAfter);
        PanelFixture f;
        useCatalogue(f, byok);
        f.answer({PanelFixture::stream({"Done."})});
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("Teh text"), QPointF(300, 300));
        c.setSelectedModelId(picked);
        c.performAction(action);
        // The flag goes up inside performAction, before the event loop runs. settled() relies on
        // this; otherwise it could return before the request began.
        QVERIFY(c.isProcessing());
        QCOMPARE(c.lastPerformedAction(), action);
        QVERIFY(settled(c));
        QCOMPARE(f.sentBodies().size(), 1);
        // The whole object is compared, so an unexpected key, such as a tone for improve, fails as
        // surely as a wrong value. The order of keys does not matter.
        QCOMPARE(f.sentBodies().first(), body);
        QCOMPARE(c.selectedModelId(), modelAfter);
    }

    // Follows one answer through its stages: the text grows with each chunk, the name placeholder
    // is filled in at the end, and the finished text goes to the popover's record together with
    // the selection.
    void streamsTheAnswerAndRecordsIt()
    {
        PanelFixture f;
        f.settings.setUserName(QStringLiteral("Ana"));
        // The pause of 50 milliseconds keeps the chunks apart, so that each one causes its own
        // change of the result.
        f.answer({PanelFixture::stream({"Dear team,", " thanks.", "\n[Your Name]"}, 50)});
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("thx team"), QPointF(300, 300));
        QStringList seen;
        connect(&c, &FloatingPanelController::resultChanged, this, [&] { seen.append(c.result()); });
        c.performAction(Kind::improve);
        QVERIFY(settled(c));
        // Only the first three changes are compared, because filling in the name changes the
        // result once more. While streaming, the placeholder is still shown as it came.
        QCOMPARE(seen.mid(0, 3),
            QStringList({"Dear team,", "Dear team, thanks.", "Dear team, thanks.\n[Your Name]"}));
        QCOMPARE(c.result(), QStringLiteral("Dear team, thanks.\nAna"));
        QVERIFY(!c.errorMessage());
        // The record holds the final text with "Ana" in it, not the raw stream.
        QCOMPARE(f.viewModel.lastBeforeText(), QStringLiteral("thx team"));
        QCOMPARE(f.viewModel.lastAfterText(), QStringLiteral("Dear team, thanks.\nAna"));
    }

    // Covers a failure in mid-stream, one from the status alone and one from a missing sign-in.
    // What had arrived stays in the result, and the message is kept apart from it.
    void failuresKeepWhatArrived_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("answer"); // "events" or "status"
        QTest::addColumn<QString>("partial");
        QTest::addColumn<QString>("message");
        QTest::newRow("error event after half an answer") << true << "events"
                                                          << "Half of it"
                                                          << "Model overloaded";
        // The body "oops" is plain text and is not shown; the message is made from the status
        // code.
        QTest::newRow("server error") << true << "status"
                                      << ""
                                      << "Server error: 500";
        // The server is scripted to answer 500 here too, yet the message asks for a sign-in, so
        // the missing token decides and not the answer.
        QTest::newRow("signed out") << false << "status"
                                    << ""
                                    << "Please sign in to continue";
    }
    void failuresKeepWhatArrived()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, answer);
        QFETCH(QString, partial);
        QFETCH(QString, message);
        PanelFixture f;
        if (!signedIn)
            f.api.setIdToken(std::nullopt);
        if (answer == u"events")
            f.answer({ScriptedResponse::events(
                {"data: {\"content\":\"Half of it\"}\n\n", "data: {\"error\":\"Model overloaded\"}\n\n"},
                30)});
        else
            f.answer({ScriptedResponse::text(500, "oops", "text/plain")});
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("text"), QPointF(300, 300));
        c.performAction(Kind::improve);
        QVERIFY(settled(c));
        QCOMPARE(c.result(), partial);
        QCOMPARE(c.errorMessage(), std::optional(message));
        // A failed answer is not recorded as the popover's last one, not even when half of it
        // arrived.
        QVERIFY(f.viewModel.lastAfterText().isEmpty());
    }

    // A failed panel request says what the popover says for the same failure.
    void failuresReadAsInThePopover_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("start"); // how the message begins
        // A JSON body with an error field supplies the message itself, in contrast to the plain
        // text body with the same status, which gives "Server error: 500".
        QTest::newRow("backend error")
            << ScriptedResponse::text(500, R"({"error":"Busy"})", "application/json") << "Busy";
        // The text arrives but the transfer breaks off before its proper end. That must count as a
        // failure, or a truncated answer would pass for a complete one.
        ScriptedResponse cut = PanelFixture::stream({"Half an answer"});
        cut.drop = ScriptedResponse::Drop::ChunkedWithLastData;
        // Only the beginning is fixed in the table, because the rest describes the network error
        // and may vary.
        QTest::newRow("answer cut short") << cut << "An unexpected error occurred: ";
        QTest::newRow("not signed in")
            << ScriptedResponse::text(401, "{}", "application/json") << "Please sign in to continue";
    }
    void failuresReadAsInThePopover()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, start);
        PanelFixture f;
        f.answer({answer});
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("text"), QPointF(300, 300));
        c.performAction(Kind::improve);
        QVERIFY(settled(c));
        // Comes before the next line, which dereferences the optional message.
        QVERIFY(c.errorMessage());
        QVERIFY2(c.errorMessage()->startsWith(start), qPrintable(*c.errorMessage()));

        // Sends the same text, action and model through the popover's own view model. Its message
        // can then be compared in full, including the part that the table leaves open.
        awaitTask(f.viewModel.rewrite(
            QStringLiteral("text"), TovellaAction::rewrite, c.selectedModelId(), WritingTone::none, {}, {}));
        QCOMPARE(c.errorMessage(), f.viewModel.errorMessage());
    }

    // Starts a second action while the first still streams. The newer one takes over the result,
    // the busy flag and the last action, and the older one may no longer touch them.
    void aNewerRequestOwnsTheState()
    {
        PanelFixture f;
        f.answer(
            {PanelFixture::stream({"slow ", "first ", "answer"}, 150), PanelFixture::stream({"second"})});
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("text"), QPointF(300, 300));
        c.performAction(Kind::improve);
        // Waits for the first chunk, so that the second action truly interrupts a running stream
        // and not one that has yet to begin.
        QTRY_COMPARE(c.result(), QStringLiteral("slow "));
        // Created after the first action raised the flag, so it counts only what the switch itself
        // causes.
        QSignalSpy busy(&c, &FloatingPanelController::isProcessingChanged);
        c.performAction(Kind::expand);
        // Busy throughout: the flag does not blink between the two.
        QCOMPARE(busy.size(), 0);
        QVERIFY(settled(c));
        QCOMPARE(c.result(), QStringLiteral("second"));
        // The first stream ends later and changes nothing.
        QTRY_COMPARE_WITH_TIMEOUT(f.server.completedAnswers(), 2, 10'000);
        // The server being done does not mean that the client has handled its last events; this
        // gives a late write the time to show itself.
        QTest::qWait(100);
        QCOMPARE(c.result(), QStringLiteral("second"));
        QVERIFY(!c.isProcessing());
        QCOMPARE(c.lastPerformedAction(), FloatingPanelAction(Kind::expand));
    }

    // The superseded request's transfer stops with it: the server sees its
    // connection go long before that answer would have ended.
    void aSupersededRequestStopsItsTransfer()
    {
        PanelFixture f;
        // A hundred chunks with a pause of 100 milliseconds between them make an answer that
        // cannot end by itself within the time limits below.
        const std::vector<std::string> chunks(100, "old ");
        f.answer({PanelFixture::stream(chunks, 100), PanelFixture::stream(chunks, 100)});
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("text"), QPointF(300, 300));
        c.performAction(Kind::improve);
        QTRY_VERIFY(!c.result().isEmpty());
        c.performAction(Kind::expand);
        // The second request has to reach the server before the count is read, so that the one
        // answer completed can be told from the one still running.
        QTRY_COMPARE(int(f.server.requests("/api/rewrite").size()), 2);
        // Either answer, written to the end, takes ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(f.server.completedAnswers(), 1, 3000);
        QVERIFY(c.isProcessing());
        // Hiding stops a transfer in the same way as a newer request does, so the second answer
        // ends early too.
        c.hideAll();
        QTRY_COMPARE_WITH_TIMEOUT(f.server.completedAnswers(), 2, 3000);
    }

    // Whatever opens, collapses or hides a panel, or starts another request,
    // ends the request running: it writes nothing more, however its stream
    // goes on, and only the newest request's answer is kept and recorded.
    void onlyTheNewestRequestWritesThePanel_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("then");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("recorded"); // the popover's last answer
        const QString answer = QStringLiteral("NEW1 NEW2 NEW3");
        QTest::newRow("context closed, then the panel on a new selection")
            << QStringList {"openContext", "runContext"}
            << QStringList {"hideContext", "openPanel", "runPanel"} << answer << answer;
        QTest::newRow("context, then the panel at once")
            << QStringList {"openContext", "runContext"} << QStringList {"openPanel", "runPanel"} << answer
            << answer;
        // Context answers appear in the panel but are not recorded for the popover, so the last
        // column is empty although the answer arrived.
        QTest::newRow("panel, then context") << QStringList {"openPanel", "runPanel"}
                                             << QStringList {"openContext", "runContext"} << answer << "";
        QTest::newRow("panel collapsed and opened again")
            << QStringList {"openPanel", "runPanel"} << QStringList {"collapse", "openPanel", "runPanel"}
            << answer << answer;
        // Nothing follows the interruption, so the result is expected to be empty, and the test
        // waits for one answer instead of two.
        QTest::newRow("panel, everything hidden")
            << QStringList {"openPanel", "runPanel"} << QStringList {"hideAll"} << ""
            << "";
        QTest::newRow("context hidden")
            << QStringList {"openContext", "runContext"} << QStringList {"hideContext"} << ""
            << "";
        QTest::newRow("reply options, then the panel")
            << QStringList {"openContext", "fetchSuggestions"} << QStringList {"openPanel", "runPanel"}
            << answer << answer;
        // Showing the context panel again drops the pending options: no list appears later, and no
        // parsing error either, although the answer is not a list.
        QTest::newRow("reply options, context shown again")
            << QStringList {"openContext", "fetchSuggestions"} << QStringList {"openContext"} << ""
            << "";
    }
    // Listens to the controller from the moment before the interruption, then checks each write
    // and flag change that followed, not just the final state. A short flash of old text would
    // otherwise go unnoticed.
    void onlyTheNewestRequestWritesThePanel()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, then);
        QFETCH(QString, result);
        QFETCH(QString, recorded);
        PanelFixture f;
        FloatingPanelController &c = *f.controller;
        // The first answer is slow and outlasts the second; neither is a
        // list of reply options.
        f.answer({PanelFixture::stream({"OLD1 ", "OLD2 ", "OLD3 ", "OLD4 ", "OLD5 ", "OLD6"}, 150),
            PanelFixture::stream({"NEW1 ", "NEW2 ", "NEW3"}, 100)});
        // Carries out one named step. An unknown name does nothing, so the names in the table have
        // to match these exactly.
        const auto run = [&](const QString &step) {
            if (step == u"openPanel")
                c.showPanelDirectly(QStringLiteral("new selection"), QPointF(300, 300));
            else if (step == u"runPanel")
                c.performAction(Kind::improve);
            else if (step == u"openContext")
                c.showContextModePanel(QStringLiteral("Mail from Bob"), QPointF(300, 600));
            else if (step == u"runContext")
                c.setContextModeInput(QStringLiteral("my draft")), c.runContextMode();
            else if (step == u"fetchSuggestions")
                c.fetchReplySuggestions();
            else if (step == u"collapse")
                c.collapsePanel();
            else if (step == u"hideContext")
                c.hideContextModePanel();
            else if (step == u"hideAll")
                c.hideAll();
        };
        for (const QString &step : first)
            run(step);
        // The first answer is under way.
        if (first.contains(u"fetchSuggestions"))
            QTRY_COMPARE(int(f.server.requests("/api/rewrite").size()), 1);
        else
            QTRY_VERIFY(c.result().startsWith(u"OLD1"));

        // Connected after the first chunks were written, so old text from before the interruption
        // is not held against the newer request.
        QStringList written;
        QList<std::pair<bool, QString>> processing; // the flag's changes, with the result then
        int errors = 0;
        connect(&c, &FloatingPanelController::resultChanged, this, [&] { written.append(c.result()); });
        connect(&c, &FloatingPanelController::isProcessingChanged, this, [&] {
            processing.append({c.isProcessing(), c.result()});
        });
        // Counts only changes that set a message; clearing one adds nothing.
        connect(&c, &FloatingPanelController::errorMessageChanged, this,
            [&] { errors += c.errorMessage() ? 1 : 0; });
        for (const QString &step : then)
            run(step);

        // An empty expected result means that the second list starts no request, so the server has
        // one answer to finish instead of two.
        QTRY_COMPARE_WITH_TIMEOUT(f.server.completedAnswers(), result.isEmpty() ? 1 : 2, 10'000);
        QVERIFY(settled(c));
        QTRY_COMPARE(c.result(), result);
        for (const QString &text : std::as_const(written))
            QVERIFY2(!text.contains(u"OLD"), qPrintable(text));
        QCOMPARE(errors, 0);
        QVERIFY(c.replySuggestions().isEmpty());
        // The flag went down once after the newest request began, with its
        // answer complete.
        const auto started = std::find_if(
            processing.crbegin(), processing.crend(), [](const auto &change) { return change.first; });
        // When one request takes over from another while busy, the flag may not rise again, and
        // then there is no new start to measure from.
        if (started != processing.crend()) {
            const qsizetype after = started - processing.crbegin();
            QCOMPARE(after, 1);
            // The result noted with the last change must already be whole, so anyone reacting to
            // the flag going down can read the final text.
            QCOMPARE(processing.last(), std::make_pair(false, result));
        }
        QCOMPARE(f.viewModel.lastAfterText(), recorded);
        // The recorded pair must belong together: the new answer goes with the new selection, not
        // with the text of the interrupted request.
        if (!recorded.isEmpty())
            QCOMPARE(f.viewModel.lastBeforeText(), QStringLiteral("new selection"));
    }

    // Each row sets the four choices of the context panel and gives the exact body. Tone and
    // context are optional keys, and the text depends on the tab.
    void buildsContextRequests_data()
    {
        QTest::addColumn<ContextModeTab>("tab");
        QTest::addColumn<WritingTone>("tone");
        QTest::addColumn<bool>("withContext");
        QTest::addColumn<std::optional<QString>>("suggestion");
        QTest::addColumn<QJsonObject>("body");
        // Must equal the text with which the test slot opens the panel.
        const QString context = QStringLiteral("Mail from Bob: lunch?");
        const QString model = QStringLiteral("claude-haiku-4-5-20251001");
        QTest::newRow("rewrite with tone and context")
            << ContextModeTab::rewrite << WritingTone::professional << true << std::optional<QString>()
            << QJsonObject {{"text", "my draft"}, {"action", "rewrite"}, {"model", model},
                   {"tone", "professional"}, {"context", context}};
        // The tone none leaves the key out, unlike simplify, which sends "none". A context that is
        // switched off leaves its key out too, and the prompt is the draft alone, without a
        // "Text:" part.
        QTest::newRow("prompt without tone or context")
            << ContextModeTab::prompt << WritingTone::none << false << std::optional<QString>()
            << QJsonObject {{"text", "my draft"}, {"action", "prompt"}, {"model", model}};
        // The reply tab does not send the draft typed into the input. Without a chosen option a
        // fixed sentence takes its place.
        QTest::newRow("reply without a chosen option")
            << ContextModeTab::suggestReply << WritingTone::casual << true << std::optional<QString>()
            << QJsonObject {{"text", "Please suggest an appropriate reply based on the context."},
                   {"action", "suggestReply"}, {"model", model}, {"tone", "casual"}, {"context", context}};
        // The chosen option is appended to a fixed opening, so "Say yes" becomes "Write a reply
        // that: Say yes".
        QTest::newRow("reply along a chosen option")
            << ContextModeTab::suggestReply << WritingTone::none << true << std::optional<QString>("Say yes")
            << QJsonObject {{"text", "Write a reply that: Say yes"}, {"action", "suggestReply"},
                   {"model", model}, {"context", context}};
    }
    void buildsContextRequests()
    {
        QFETCH(ContextModeTab, tab);
        QFETCH(WritingTone, tone);
        QFETCH(bool, withContext);
        QFETCH(std::optional<QString>, suggestion);
        QFETCH(QJsonObject, body);
        PanelFixture f;
        f.settings.setUserName(QStringLiteral("Ana"));
        f.answer({PanelFixture::stream({"Sure, ", "[Your Name]"})});
        FloatingPanelController &c = *f.controller;
        c.runContextMode(); // not in context mode: nothing
        // The choices below are made after the panel opens and before the run, as a user would
        // make them, and the run reads them all together.
        c.showContextModePanel(QStringLiteral("Mail from Bob: lunch?"), QPointF(300, 600));
        c.setContextModeTab(tab);
        c.setContextModeTone(tone);
        c.setContextEnabled(withContext);
        c.setSelectedSuggestion(suggestion);
        c.setContextModeInput(QStringLiteral("my draft"));
        c.runContextMode();
        QVERIFY(settled(c));
        // One body in total also shows that the early call to runContextMode sent nothing.
        QCOMPARE(f.sentBodies().size(), 1);
        QCOMPARE(f.sentBodies().first(), body);
        // The name is filled in for context answers as well, here with the placeholder in a chunk
        // of its own.
        QCOMPARE(c.result(), QStringLiteral("Sure, Ana"));
    }

    // An empty input stops the run before anything is sent, without raising the busy flag. The
    // second half shows that the check is for emptiness, not for meaning.
    void contextRequestsNeedInput()
    {
        PanelFixture f;
        FloatingPanelController &c = *f.controller;
        c.showContextModePanel(QStringLiteral("context"), QPointF(300, 600));
        c.runContextMode();
        QVERIFY(!c.isProcessing());
        c.setContextModeTab(ContextModeTab::prompt);
        c.setContextModeInput(QStringLiteral(" ")); // white space is input
        // Scripted only now, since the first run must not reach the server. The error field of the
        // JSON body becomes the message for this status as well.
        f.answer({ScriptedResponse::text(429, R"({"error":"Slow down"})", "application/json")});
        c.runContextMode();
        QVERIFY(c.isProcessing());
        QVERIFY(settled(c));
        QCOMPARE(c.errorMessage(), std::optional<QString>("Slow down"));
    }

    // Takes the reply options through a good answer, an unreadable one and a fetch with the
    // context switched off. The scripted answers are used in order, one for each fetch that is
    // really sent.
    void fetchesReplySuggestions()
    {
        PanelFixture f;
        // Stored before the panel opens, so the fetch meets a remembered model that the catalogue
        // does not know.
        f.defaults.setString(QStringLiteral("selectedModel"), QStringLiteral("gone"));
        FloatingPanelController &c = *f.controller;
        c.showContextModePanel(QStringLiteral("Mail from Bob"), QPointF(300, 600));
        c.setSelectedModelId(QStringLiteral("picked-in-footer"));
        c.setSelectedSuggestion(QStringLiteral("old"));
        // The array is split across two chunks and sits inside a fenced block, so it can be read
        // only once the whole answer is there.
        f.answer({PanelFixture::stream({"Options:\n```json\n[\"Say yes\",", " \"Ask when\"]\n```"}),
            PanelFixture::stream({"no list here"})});
        c.fetchReplySuggestions();
        QVERIFY(c.isLoadingSuggestions());
        // An option chosen earlier belongs to the old list and is dropped as soon as a new fetch
        // starts, not when its answer arrives.
        QVERIFY(!c.selectedSuggestion());
        QVERIFY(settled(c));
        QCOMPARE(c.replySuggestions(), QStringList({"Say yes", "Ask when"}));
        QVERIFY(!c.errorMessage());
        const QJsonObject sent = f.sentBodies().first();
        QCOMPARE(
            sent.value("text").toString(), QStringLiteral("Analyze the context and suggest reply options."));
        QCOMPARE(sent.value("action").toString(), QStringLiteral("suggestReplyOptions"));
        QCOMPARE(sent.value("context").toString(), QStringLiteral("Mail from Bob"));
        // The footer's model plays no part; a stored model the catalogue lacks is replaced.
        QCOMPARE(sent.value("model").toString(), f.models.validModelId(QStringLiteral("gone")));
        // No tone was chosen, and the key is left out rather than sent empty.
        QVERIFY(!sent.contains("tone"));

        c.fetchReplySuggestions();
        QVERIFY(settled(c));
        // The two options of the first fetch are gone: an unreadable answer does not leave the
        // older list standing beside the error.
        QVERIFY(c.replySuggestions().isEmpty());
        QCOMPARE(c.errorMessage(), std::optional<QString>("Failed to parse suggestions"));

        // Without the context there is nothing to suggest from.
        c.setContextEnabled(false);
        c.fetchReplySuggestions();
        QVERIFY(!c.isLoadingSuggestions());
        // Still the two requests from before, so the last call sent nothing.
        QCOMPARE(int(f.server.requests("/api/rewrite").size()), 2);
    }

    // Follows the pasteboard and the keystrokes for copying, replacing and inserting. The fake
    // clock stands still until advanced, so each delay can be checked to the millisecond without
    // waiting.
    void replaceAndInsertPasteIntoTheSourceApplication()
    {
        PanelFixture f;
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("selection"), QPointF(300, 300));
        c.replaceSelection(); // no result: nothing at all
        QCOMPARE(f.pasteboard.changeCount(), 0);

        c.setResult(QStringLiteral("Better selection"));
        // Copying fills the pasteboard and leaves the panel open, while replacing also closes it.
        c.copyResult();
        QCOMPARE(f.pasteboard.string(), std::optional<QString>("Better selection"));
        QVERIFY(c.isPanelExpanded());

        c.replaceSelection();
        QCOMPARE(f.pasteboard.string(), std::optional<QString>("Better selection"));
        QVERIFY(f.keys.keystrokes.isEmpty());
        // The paste is due after 100 milliseconds: nothing at 99, the keystroke at 100. The delay
        // gives the source application time to take the keyboard back before Ctrl+V arrives.
        f.clock.advance(99);
        QVERIFY(f.keys.keystrokes.isEmpty());
        f.clock.advance(1);
        QCOMPARE(f.keys.keystrokes, QList<Keystroke>({{{Key::V, KeySynthesizer::control}, 0}}));
        // Closing is not finished when the keystroke goes out, so the event loop has to run; the
        // result is cleared along with it.
        QTRY_VERIFY(!c.isPanelExpanded());
        QVERIFY(c.result().isEmpty());

        // The fake keyboard keeps all keystrokes, so the earlier paste is removed before the next
        // sequence is compared.
        f.keys.keystrokes.clear();
        c.showPanelDirectly(QStringLiteral("selection"), QPointF(300, 300));
        c.setResult(QStringLiteral("Added line"));
        c.insertBelowSelection();
        f.clock.advance(100);
        // Right moves the cursor to the end of the selection without replacing it. Pasting at once
        // would overwrite the text that the result should go below.
        QCOMPARE(f.keys.keystrokes, QList<Keystroke>({{{Key::Right, KeySynthesizer::noModifier}, 0}}));
        // Return and the paste follow over two steps of 30 milliseconds, in that order, so that
        // the new line exists before the text lands on it.
        f.clock.advance(30);
        f.clock.advance(30);
        QCOMPARE(f.keys.keystrokes,
            QList<Keystroke>({{{Key::Right, KeySynthesizer::noModifier}, 0},
                {{Key::Return, KeySynthesizer::noModifier}, 0}, {{Key::V, KeySynthesizer::control}, 0}}));
        QCOMPARE(f.pasteboard.string(), std::optional<QString>("Added line"));
    }

    // The application in front when the context panel opened is the target, not the one in front
    // when the button is pressed. It has to be activated before the paste, or the keystroke would
    // go elsewhere.
    void contextReplaceGoesBackToTheRememberedApplication()
    {
        PanelFixture f;
        const FrontmostApplication editor {QStringLiteral("org.example.Mail"), QStringLiteral("Mail"), 42, 7};
        f.running.frontmost = editor;
        FloatingPanelController &c = *f.controller;
        c.showContextModePanel(QStringLiteral("context"), QPointF(300, 600));
        // The user went to a third application meanwhile.
        f.running.frontmost = FrontmostApplication {QStringLiteral("other"), QStringLiteral("Other"), 7, 8};
        c.setResult(QStringLiteral("Reply text"));
        c.replaceInOriginalApp();
        // The panel goes away at once, before any time passes on the clock, but the result is
        // kept, unlike after replaceSelection.
        QVERIFY(!c.isContextMode());
        QVERIFY(!c.contextPanelWindow()->isVisible());
        QCOMPARE(c.result(), QStringLiteral("Reply text"));
        QCOMPARE(f.pasteboard.string(), std::optional<QString>("Reply text"));
        // At 50 milliseconds the remembered application has been activated and no key has been
        // sent. By 200 the paste has followed, which leaves time for its window to come forward.
        f.clock.advance(50);
        QCOMPARE(f.running.activations.size(), 1);
        QCOMPARE(f.running.activations.first().id, editor.id);
        QVERIFY(f.keys.keystrokes.isEmpty());
        f.clock.advance(150);
        QCOMPARE(f.keys.keystrokes, QList<Keystroke>({{{Key::V, KeySynthesizer::control}, 0}}));
    }

    // Corrections are given by hand with their word position from zero. Both calls restore the
    // original words; addToDictionary also protects them from later corrections.
    void correctionsAreTakenBackAndProtected()
    {
        PanelFixture f;
        FloatingPanelController &c = *f.controller;
        const QStringList before = f.whitelist.whitelistWords();
        // Only the place corrected goes back; the "an" the selection already had stays.
        c.showPanelDirectly(QStringLiteral("I want a apple and an pear"), QPointF(300, 300));
        c.setResult(QStringLiteral("I want an apple and an pear"));
        c.keepOriginal(GrammarCorrection {{"a"}, {"an"}, 2});
        QCOMPARE(c.result(), QStringLiteral("I want a apple and an pear"));
        // Keeping the original is a decision about this one place and leaves the protected words
        // alone.
        QCOMPARE(f.whitelist.whitelistWords(), before);

        c.showPanelDirectly(QStringLiteral("The Kubernetis cluster"), QPointF(300, 300));
        c.setResult(QStringLiteral("The Kubernetes cluster"));
        c.addToDictionary(GrammarCorrection {{"Kubernetis"}, {"Kubernetes"}, 1});
        QCOMPARE(c.result(), QStringLiteral("The Kubernetis cluster"));
        // The user's spelling is what gets protected, not the one the model proposed.
        QVERIFY(f.whitelist.whitelistWords().contains(QStringLiteral("Kubernetis")));
        const qsizetype count = f.whitelist.whitelistWords().size();
        // Already protected: the wording is still restored, the word not added twice.
        c.showPanelDirectly(QStringLiteral("Kubernetis again"), QPointF(300, 300));
        c.setResult(QStringLiteral("Kubernetes again"));
        c.addToDictionary(GrammarCorrection {{"Kubernetis"}, {"Kubernetes"}, 0});
        QCOMPARE(c.result(), QStringLiteral("Kubernetis again"));
        QCOMPARE(f.whitelist.whitelistWords().size(), count);
    }
};

// Needs a GUI application, unlike the tests of the tables, because the controller opens real panel
// windows.
QTEST_MAIN(TestPanelRequests)
#include "tst_panelrequests.moc"
