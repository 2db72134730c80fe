// The panels' requests against the loopback backend: what each action and
// tab sends, which model runs it, how streams end or fail, which request
// owns the state, and how results go back to the application.

#include "AwaitTask.h"
#include "PanelFixture.h"
#include "panel/ContextModePanelView.h"

#include <QSignalSpy>
#include <QTest>

using namespace tovella;
using namespace tovella::test;
using Kind = FloatingPanelAction::Kind;
using Key = KeySynthesizer::Key;
using Keystroke = FakeKeySynthesizer::Keystroke;

Q_DECLARE_METATYPE(FloatingPanelAction)
Q_DECLARE_METATYPE(ContextModeTab)
Q_DECLARE_METATYPE(WritingTone)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

constexpr auto fast = "gpt-5-nano-2025-08-07";

void useCatalogue(PanelFixture &f, bool byok)
{
    ModelsResponse response;
    for (const char *id : {"claude-haiku-4-5-20251001", "claude-sonnet", "gpt-5-nano-2025-08-07"}) {
        RemoteModel m;
        m.id = QString::fromLatin1(id);
        m.displayName = m.id;
        response.models.append(m);
    }
    response.defaultModelId = QStringLiteral("claude-sonnet");
    response.byokEnabled = byok;
    f.server.script("GET", "/api/models",
        {ScriptedResponse::json(200, QJsonDocument(response.toJson()).toJson().toStdString())});
    awaitTask(f.models.fetchModels());
    QCOMPARE(f.models.byokEnabled(), byok);
}

// Waits until the panel's request has ended.
bool settled(const FloatingPanelController &c)
{
    return QTest::qWaitFor([&] { return !c.isProcessing() && !c.isLoadingSuggestions(); }, 10'000);
}

} // namespace

class TestPanelRequests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsPanelRequests_data()
    {
        QTest::addColumn<FloatingPanelAction>("action");
        QTest::addColumn<bool>("byok");
        QTest::addColumn<QString>("picked"); // the footer's model, empty for none
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("modelAfter");
        const QString text = QStringLiteral("Teh text");
        QTest::newRow("grammar runs on the fast model")
            << FloatingPanelAction(Kind::fixGrammar) << false << "claude-sonnet"
            << QJsonObject {{"text", text}, {"action", "grammar"}, {"model", fast}} << fast;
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
        QTest::newRow("picked model used unchanged")
            << FloatingPanelAction(Kind::expand) << false << "not-in-catalogue"
            << QJsonObject {{"text", text}, {"action", "expand"}, {"model", "not-in-catalogue"}}
            << "not-in-catalogue";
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
        QVERIFY(c.isProcessing());
        QCOMPARE(c.lastPerformedAction(), action);
        QVERIFY(settled(c));
        QCOMPARE(f.sentBodies().size(), 1);
        QCOMPARE(f.sentBodies().first(), body);
        QCOMPARE(c.selectedModelId(), modelAfter);
    }

    void streamsTheAnswerAndRecordsIt()
    {
        PanelFixture f;
        f.settings.setUserName(QStringLiteral("Ana"));
        f.answer({PanelFixture::stream({"Dear team,", " thanks.", "\n[Your Name]"}, 50)});
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("thx team"), QPointF(300, 300));
        QStringList seen;
        connect(&c, &FloatingPanelController::resultChanged, this, [&] { seen.append(c.result()); });
        c.performAction(Kind::improve);
        QVERIFY(settled(c));
        QCOMPARE(seen.mid(0, 3),
            QStringList({"Dear team,", "Dear team, thanks.", "Dear team, thanks.\n[Your Name]"}));
        QCOMPARE(c.result(), QStringLiteral("Dear team, thanks.\nAna"));
        QVERIFY(!c.errorMessage());
        QCOMPARE(f.viewModel.lastBeforeText(), QStringLiteral("thx team"));
        QCOMPARE(f.viewModel.lastAfterText(), QStringLiteral("Dear team, thanks.\nAna"));
    }

    void failuresKeepWhatArrived_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("answer"); // "events" or "status"
        QTest::addColumn<QString>("partial");
        QTest::addColumn<QString>("message");
        QTest::newRow("error event after half an answer") << true << "events"
                                                          << "Half of it"
                                                          << "Model overloaded";
        QTest::newRow("server error") << true << "status"
                                      << ""
                                      << "Server error: 500";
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
        QVERIFY(f.viewModel.lastAfterText().isEmpty());
    }

    void aNewerRequestOwnsTheState()
    {
        PanelFixture f;
        f.answer(
            {PanelFixture::stream({"slow ", "first ", "answer"}, 150), PanelFixture::stream({"second"})});
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("text"), QPointF(300, 300));
        c.performAction(Kind::improve);
        QTRY_COMPARE(c.result(), QStringLiteral("slow "));
        c.performAction(Kind::expand);
        QVERIFY(settled(c));
        QCOMPARE(c.result(), QStringLiteral("second"));
        // The first stream ends later and changes nothing.
        QTRY_COMPARE_WITH_TIMEOUT(f.server.completedAnswers(), 2, 10'000);
        QTest::qWait(100);
        QCOMPARE(c.result(), QStringLiteral("second"));
        QVERIFY(!c.isProcessing());
        QCOMPARE(c.lastPerformedAction(), FloatingPanelAction(Kind::expand));
    }

    void buildsContextRequests_data()
    {
        QTest::addColumn<ContextModeTab>("tab");
        QTest::addColumn<WritingTone>("tone");
        QTest::addColumn<bool>("withContext");
        QTest::addColumn<std::optional<QString>>("suggestion");
        QTest::addColumn<QJsonObject>("body");
        const QString context = QStringLiteral("Mail from Bob: lunch?");
        const QString model = QStringLiteral("claude-haiku-4-5-20251001");
        QTest::newRow("rewrite with tone and context")
            << ContextModeTab::rewrite << WritingTone::professional << true << std::optional<QString>()
            << QJsonObject {{"text", "my draft"}, {"action", "rewrite"}, {"model", model},
                   {"tone", "professional"}, {"context", context}};
        QTest::newRow("prompt without tone or context")
            << ContextModeTab::prompt << WritingTone::none << false << std::optional<QString>()
            << QJsonObject {{"text", "my draft"}, {"action", "prompt"}, {"model", model}};
        QTest::newRow("reply without a chosen option")
            << ContextModeTab::suggestReply << WritingTone::casual << true << std::optional<QString>()
            << QJsonObject {{"text", "Please suggest an appropriate reply based on the context."},
                   {"action", "suggestReply"}, {"model", model}, {"tone", "casual"}, {"context", context}};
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
        c.showContextModePanel(QStringLiteral("Mail from Bob: lunch?"), QPointF(300, 600));
        c.setContextModeTab(tab);
        c.setContextModeTone(tone);
        c.setContextEnabled(withContext);
        c.setSelectedSuggestion(suggestion);
        c.setContextModeInput(QStringLiteral("my draft"));
        c.runContextMode();
        QVERIFY(settled(c));
        QCOMPARE(f.sentBodies().size(), 1);
        QCOMPARE(f.sentBodies().first(), body);
        QCOMPARE(c.result(), QStringLiteral("Sure, Ana"));
    }

    void contextRequestsNeedInput()
    {
        PanelFixture f;
        FloatingPanelController &c = *f.controller;
        c.showContextModePanel(QStringLiteral("context"), QPointF(300, 600));
        c.runContextMode();
        QVERIFY(!c.isProcessing());
        c.setContextModeTab(ContextModeTab::prompt);
        c.setContextModeInput(QStringLiteral(" ")); // white space is input
        f.answer({ScriptedResponse::text(429, R"({"error":"Slow down"})", "application/json")});
        c.runContextMode();
        QVERIFY(c.isProcessing());
        QVERIFY(settled(c));
        QCOMPARE(c.errorMessage(), std::optional<QString>("Slow down"));
    }

    void fetchesReplySuggestions()
    {
        PanelFixture f;
        f.defaults.setString(QStringLiteral("selectedModel"), QStringLiteral("gone"));
        FloatingPanelController &c = *f.controller;
        c.showContextModePanel(QStringLiteral("Mail from Bob"), QPointF(300, 600));
        c.setSelectedModelId(QStringLiteral("picked-in-footer"));
        c.setSelectedSuggestion(QStringLiteral("old"));
        f.answer({PanelFixture::stream({"Options:\n```json\n[\"Say yes\",", " \"Ask when\"]\n```"}),
            PanelFixture::stream({"no list here"})});
        c.fetchReplySuggestions();
        QVERIFY(c.isLoadingSuggestions());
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
        QVERIFY(!sent.contains("tone"));

        c.fetchReplySuggestions();
        QVERIFY(settled(c));
        QVERIFY(c.replySuggestions().isEmpty());
        QCOMPARE(c.errorMessage(), std::optional<QString>("Failed to parse suggestions"));

        // Without the context there is nothing to suggest from.
        c.setContextEnabled(false);
        c.fetchReplySuggestions();
        QVERIFY(!c.isLoadingSuggestions());
        QCOMPARE(int(f.server.requests("/api/rewrite").size()), 2);
    }

    void replaceAndInsertPasteIntoTheSourceApplication()
    {
        PanelFixture f;
        FloatingPanelController &c = *f.controller;
        c.showPanelDirectly(QStringLiteral("selection"), QPointF(300, 300));
        c.replaceSelection(); // no result: nothing at all
        QCOMPARE(f.pasteboard.changeCount(), 0);

        c.setResult(QStringLiteral("Better selection"));
        c.copyResult();
        QCOMPARE(f.pasteboard.string(), std::optional<QString>("Better selection"));
        QVERIFY(c.isPanelExpanded());

        c.replaceSelection();
        QCOMPARE(f.pasteboard.string(), std::optional<QString>("Better selection"));
        QVERIFY(f.keys.keystrokes.isEmpty());
        f.clock.advance(99);
        QVERIFY(f.keys.keystrokes.isEmpty());
        f.clock.advance(1);
        QCOMPARE(f.keys.keystrokes, QList<Keystroke>({{{Key::V, KeySynthesizer::control}, 0}}));
        QTRY_VERIFY(!c.isPanelExpanded());
        QVERIFY(c.result().isEmpty());

        f.keys.keystrokes.clear();
        c.showPanelDirectly(QStringLiteral("selection"), QPointF(300, 300));
        c.setResult(QStringLiteral("Added line"));
        c.insertBelowSelection();
        f.clock.advance(100);
        QCOMPARE(f.keys.keystrokes, QList<Keystroke>({{{Key::Right, KeySynthesizer::noModifier}, 0}}));
        f.clock.advance(30);
        f.clock.advance(30);
        QCOMPARE(f.keys.keystrokes,
            QList<Keystroke>({{{Key::Right, KeySynthesizer::noModifier}, 0},
                {{Key::Return, KeySynthesizer::noModifier}, 0}, {{Key::V, KeySynthesizer::control}, 0}}));
        QCOMPARE(f.pasteboard.string(), std::optional<QString>("Added line"));
    }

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
        QVERIFY(!c.isContextMode());
        QVERIFY(!c.contextPanelWindow()->isVisible());
        QCOMPARE(c.result(), QStringLiteral("Reply text"));
        QCOMPARE(f.pasteboard.string(), std::optional<QString>("Reply text"));
        f.clock.advance(50);
        QCOMPARE(f.running.activations.size(), 1);
        QCOMPARE(f.running.activations.first().id, editor.id);
        QVERIFY(f.keys.keystrokes.isEmpty());
        f.clock.advance(150);
        QCOMPARE(f.keys.keystrokes, QList<Keystroke>({{{Key::V, KeySynthesizer::control}, 0}}));
    }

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
        QCOMPARE(f.whitelist.whitelistWords(), before);

        c.showPanelDirectly(QStringLiteral("The Kubernetis cluster"), QPointF(300, 300));
        c.setResult(QStringLiteral("The Kubernetes cluster"));
        c.addToDictionary(GrammarCorrection {{"Kubernetis"}, {"Kubernetes"}, 1});
        QCOMPARE(c.result(), QStringLiteral("The Kubernetis cluster"));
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

QTEST_MAIN(TestPanelRequests)
#include "tst_panelrequests.moc"
