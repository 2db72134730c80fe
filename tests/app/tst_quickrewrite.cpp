// The quick rewrite over a scripted clipboard and keyboard, with the backend
// on loopback: capture, the choice of road, the request's fields, the endings.

#include "FakeKeySynthesizer.h"
#include "FakePasteboard.h"
#include "FakeRunningApplications.h"
#include "ManualClock.h"
#include "TestBackendServer.h"
#include "app/ClipboardInsertion.h"
#include "app/QuickRewrite.h"
#include "model/APIService.h"
#include "model/AppPresetManager.h"
#include "model/ModelService.h"
#include "model/ShortcutSettings.h"
#include "model/TextOutput.h"
#include "platform/DefaultsStore.h"
#include "platform/KeySynthesizer.h"
#include "platform/NotificationCenter.h"
#include "platform/Workspace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

namespace {

// One item in two formats, neither of them plain text. Code that saved and restored only the
// clipboard's string would lose both.
const Pasteboard::Snapshot userClipboard {
    {{"image/png", QByteArray("\x89PNG", 4)}, {"text/uri-list", "file:///a"}}};

// Rig puts this application in front, and requestFields files its preset under the same identifier
// so that the preset applies.
const QString editorId = QStringLiteral("org.example.Editor");

} // namespace

// Each case builds its own Rig, taps, moves the manual clock by hand and compares the log. The
// delays therefore cost no real time; only the backend's answer over loopback needs the event loop
// to run.
class TestQuickRewrite : public QObject
{
    Q_OBJECT

    struct Rig
    {
        // The order of the members matters. Later ones are given pointers to earlier ones, and
        // destruction runs in reverse, so quick goes before the services it works with.
        QTemporaryDir dir;
        DefaultsStore defaults {dir.filePath("d.json")};
        NotificationCenter center;
        ShortcutSettings settings {&defaults, &center};
        AppPresetManager presets {&defaults, nullptr};
        TestBackendServer server;
        APIService api {server.url("/api")};
        // Time stands still until a case advances this clock, which lets a case stop one
        // millisecond before a step falls due.
        ManualClock clock;
        FakePasteboard pasteboard;
        FakeKeySynthesizer keys;
        FakeRunningApplications desktop;
        TextOutput output {&pasteboard, &keys, &clock, &desktop, nullptr};
        // What the application in front copies on Control+C.
        std::optional<QString> selection;
        // What the quick rewrite did, in order: one entry for each connected signal and for each
        // paste, with a short prefix that names its kind.
        QStringList log;
        // Answers the questions the quick rewrite asks about the desktop. By default the focused
        // element can be edited and the window offers no text as context.
        struct Focus : QuickRewrite::Desktop
        {
            bool editable = true;
            std::optional<QString> context;
            bool isFocusedElementEditable() const override { return editable; }
            std::optional<QString> captureWindowContext() override { return context; }
            QPointF mouseLocation() const override { return QPointF(500, 300); }
        } focus;
        // This and the next member refer into focus, so rig.editable = false changes what
        // isFocusedElementEditable() answers from then on.
        bool &editable = focus.editable;
        std::optional<QString> &context = focus.context;
        // The catalogue offers every model the cases choose.
        ModelService models {&api, &defaults, &clock};
        // Created in the constructor's body, after the front application, the token and the model
        // list have been set.
        std::unique_ptr<QuickRewrite> quick;

        Rig()
        {
            // Window 1 is the one answerGoesBackToItsWindow expects to be brought forward again.
            desktop.frontmost = FrontmostApplication {editorId, QStringLiteral("Editor"), 1, 1};
            // Without a token a rewrite waits and does not send, as nobodySignedIn shows.
            api.setIdToken(QStringLiteral("t"));
            ModelsResponse catalogue;
            for (const char *id : {"claude-haiku-4-5-20251001", "saved-model", "gpt-5-nano-2025-08-07"})
                catalogue.models.append(RemoteModel {QString::fromLatin1(id), QString::fromLatin1(id)});
            // The list is saved to the cache and loaded back, so it is filled without a request.
            // roads depends on this when it checks that the server received nothing at all.
            models.saveModelsCache(catalogue);
            models.loadCachedModels();
            // The application in front: Control+C copies its selection, and
            // a paste shows up in the log with what it pasted.
            keys.onPost = [this](const FakeKeySynthesizer::Keystroke &k) {
                // The copy happens within the keystroke, so the text is on the clipboard before
                // the clock moves. With no selection the clipboard stays as it was.
                if (k.chord == TextOutput::copyChord() && selection)
                    pasteboard.setString(*selection);
                // Only the chord for ordinary applications is logged. A paste into a terminal
                // leaves no entry here, so that case looks at the keystrokes.
                if (k.chord == TextOutput::pasteChord(TextOutput::Target::application))
                    log << "paste:" + pasteboard.string().value_or("<none>");
            };
            // The pointers are given by position, so their order has to match
            // QuickRewrite::Services.
            QuickRewrite::Services services {
                &output, &clock, &defaults, &settings, &api, &presets, &desktop, &focus, &models};
            quick = std::make_unique<QuickRewrite>(services);
            QuickRewrite *q = quick.get();
            QObject::connect(
                q, &QuickRewrite::panelRequested, [this](const QString &t) { log << "panel:" + t; });
            QObject::connect(
                q, &QuickRewrite::contextPanelRequested, [this](const QString &t) { log << "context:" + t; });
            // The notice's second text is left out of the log, and its number follows the slash,
            // as in toast:No changes needed/1.5.
            QObject::connect(q, &QuickRewrite::notice, [this](const QString &m, const QString &, double s) {
                log << QStringLiteral("toast:%1/%2").arg(m).arg(s);
            });
            QObject::connect(q, &QuickRewrite::failed, [this](const QString &d) { log << "alert:" + d; });
            QObject::connect(q, &QuickRewrite::processingStarted, [this] { log << "spin"; });
            QObject::connect(q, &QuickRewrite::processingEnded, [this] { log << "unspin"; });
            QObject::connect(
                q, &QuickRewrite::signInNeeded, [this](const QString &t) { log << "signin:" + t; });
            QObject::connect(q, &QuickRewrite::rewritten,
                [this](const QString &b, const QString &a) { log << "record:" + b + ">" + a; });
            // Keeps the start sound out of every case except the one that tests it, which sets the
            // value again.
            settings.setSoundEnabled(false);
        }

        // Scripts the whole answer as one streamed event. Call it before the tap, so that the
        // answer is ready when the request comes.
        void answer(const std::string &content)
        {
            server.script(
                "POST", "/api/rewrite", {ScriptedResponse::events({sse(QString::fromStdString(content))})});
        }

        // Runs a tap through to the end of the rewrite it may start.
        void tap(bool triple = false)
        {
            // Created before the tap, so that the end of the rewrite cannot slip past it.
            QSignalSpy ended(quick.get(), &QuickRewrite::rewriteEnded);
            triple ? quick->handleTripleTap() : quick->handleDoubleTap();
            // The clipboard is read only after this delay, so it is not known before then whether
            // the tap starts a rewrite.
            clock.advance(QuickRewrite::copyReadDelayMs);
            // A tap that opens a panel or does nothing starts no rewrite, and waiting for its end
            // would only run into the limit. A failing QVERIFY leaves this helper but not the
            // calling case, which goes on to its own checks.
            if (quick->isProcessingQuickMode())
                QVERIFY(ended.wait(10000));
            // The result is on the clipboard by now, but the paste key follows only after this
            // delay. Without the step the log would lack its paste entry.
            clock.advance(QuickRewrite::pasteDelayMs);
        }

        // Gives the body of the latest rewrite request. With no request the object is empty, so
        // the case fails on a field comparison and does not read from an empty list.
        QJsonObject sentBody() const
        {
            const auto sent = server.requests("/api/rewrite");
            return sent.empty() ? QJsonObject() : sent.back().jsonBody();
        }
    };

private Q_SLOTS:
    // Pins both delays as plain numbers: the copy is read 150 ms after the tap, and the paste key
    // follows the result by 50 ms. The other cases mostly go by the constants, so they would not
    // notice if a constant changed.
    void rewritesInPlaceAndGivesTheClipboardBack()
    {
        Rig rig;
        rig.pasteboard.restore(userClipboard);
        rig.selection = QStringLiteral("teh text");
        rig.answer("the text");
        rig.quick->handleDoubleTap();
        // Control+C goes out within the tap itself, before the clock has moved.
        QCOMPARE(rig.keys.names(), QStringList {"Ctrl+C"});
        QCOMPARE(rig.keys.keystrokes.first().pauseMs, 50); // 50 ms between press and release
        rig.clock.advance(149);
        QVERIFY(rig.log.isEmpty());
        rig.clock.advance(1);
        // The user's clipboard, every format of it, is back before the answer arrives.
        QCOMPARE(rig.pasteboard.save(), userClipboard);
        // Attaching the spy this late is enough: the answer needs the event loop, which first runs
        // in wait().
        QSignalSpy ended(rig.quick.get(), &QuickRewrite::rewriteEnded);
        QVERIFY(ended.wait(10000));
        // The rewrite is recorded after the indicator stops and before anything is pasted; the
        // paste is still 50 ms away.
        QCOMPARE(rig.log, (QStringList {"spin", "unspin", "record:teh text>the text"}));
        // The result goes down at once, Control+V 50 ms later; it stays on the clipboard.
        QCOMPARE(rig.pasteboard.string(), std::optional<QString>("the text"));
        // One millisecond short of the delay, so the list of keys must still hold nothing but the
        // copy.
        rig.clock.advance(49);
        QCOMPARE(rig.keys.names(), QStringList {"Ctrl+C"});
        rig.clock.advance(1);
        QCOMPARE(rig.log.last(), QStringLiteral("paste:the text"));
        QCOMPARE(rig.keys.names(), (QStringList {"Ctrl+C", "Ctrl+V"}));
        QCOMPARE(rig.sentBody().value("text").toString(), QStringLiteral("teh text"));
    }

    // The roads that send nothing to the backend. Selected text goes to the panel if the element
    // cannot be edited or the tap was triple. With nothing selected the window's text is offered
    // instead, and with neither the tap has no effect.
    void roads_data()
    {
        QTest::addColumn<bool>("triple");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("not editable: panel") << false << false << "sel"
                                             << "" << QStringList {"panel:sel"};
        QTest::newRow("triple tap: panel") << true << true << "sel"
                                           << "" << QStringList {"panel:sel"};
        QTest::newRow("nothing selected: context") << false << true << ""
                                                   << "window text" << QStringList {"context:window text"};
        QTest::newRow("triple, nothing selected: context")
            << true << true << ""
            << "window text" << QStringList {"context:window text"};
        QTest::newRow("nothing at all") << false << true << ""
                                        << "" << QStringList {};
    }

    void roads()
    {
        QFETCH(bool, triple);
        QFETCH(bool, editable);
        QFETCH(QString, selection);
        QFETCH(QString, context);
        QFETCH(QStringList, log);
        Rig rig;
        rig.editable = editable;
        // An empty string in the table stands for no selection. rig.selection then stays unset,
        // and Control+C does not touch the clipboard.
        if (!selection.isEmpty())
            rig.selection = selection;
        if (!context.isEmpty())
            rig.context = context;
        // Text already on the clipboard must not pass for a selection. In the rows with nothing
        // selected, "mine" is still there after Control+C, and the log must not show panel:mine.
        rig.pasteboard.setString(QStringLiteral("mine"));
        rig.tap(triple);
        QCOMPARE(rig.log, log);
        QCOMPARE(rig.pasteboard.string(), std::optional<QString>(QStringLiteral("mine")));
        QVERIFY(rig.server.requests().empty());
    }

    void requestFields_data()
    {
        QTest::addColumn<QString>("savedAction");
        QTest::addColumn<QString>("presetTone");
        QTest::addColumn<bool>("override");
        // From here on the columns are what the request must hold. An empty string also fits a
        // field that is absent, since toString() of a missing value is empty.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("language");
        QTest::newRow("defaults") << ""
                                  << "" << false << "rewrite"
                                  << "claude-haiku-4-5-20251001"
                                  << ""
                                  << "";
        // The preset's witty takes the place of the saved tone, formal, while the action and the
        // model still come from the saved choices.
        QTest::newRow("preset tone, saved action") << "rewrite"
                                                   << "witty" << false << "rewrite"
                                                   << "saved-model"
                                                   << "witty"
                                                   << "";
        // The same preset as in the row above, but with presets overridden the saved tone, formal,
        // is sent again.
        QTest::newRow("presets overridden") << "rewrite"
                                            << "witty" << true << "rewrite"
                                            << "saved-model"
                                            << "formal"
                                            << "";
        // The saved model and tone are both set in this row, yet concise goes out with a model of
        // its own and without a tone.
        QTest::newRow("fast action") << "concise"
                                     << "" << false << "concise"
                                     << "gpt-5-nano-2025-08-07"
                                     << ""
                                     << "";
        // The language is sent although the case saves none, so english is what applies by
        // default. The saved tone, formal, is left out.
        QTest::newRow("translate carries the language") << "translate"
                                                        << "" << false << "translate"
                                                        << "saved-model"
                                                        << ""
                                                        << "english";
    }

    void requestFields()
    {
        QFETCH(QString, savedAction);
        QFETCH(QString, presetTone);
        QFETCH(bool, override);
        QFETCH(QString, action);
        QFETCH(QString, model);
        QFETCH(QString, tone);
        QFETCH(QString, language);
        Rig rig;
        // Action, model and tone are saved together or not at all, so the defaults row runs on a
        // store that holds none of them.
        if (!savedAction.isEmpty()) {
            rig.defaults.setString("selectedAction", savedAction);
            rig.defaults.setString("selectedModel", "saved-model");
            rig.defaults.setString("selectedTone", "formal");
        }
        if (!presetTone.isEmpty()) {
            AppPreset preset = AppPreset::makeNew(editorId, "Editor");
            // With its action cleared the preset speaks only for the tone, and the saved action
            // stays in force.
            preset.action.reset();
            preset.tone = presetTone;
            rig.presets.addOrUpdatePreset(preset);
        }
        rig.presets.setOverridePresets(override);
        rig.selection = QStringLiteral("text");
        rig.answer("changed");
        rig.tap();
        const QJsonObject body = rig.sentBody();
        QCOMPARE(body.value("action").toString(), action);
        QCOMPARE(body.value("model").toString(), model);
        QCOMPARE(body.value("tone").toString(), tone);
        QCOMPARE(body.value("language").toString(), language);
        // The text was selected, so the request has no context field at all, not even an empty
        // one.
        QCOMPARE(body.contains("context"), false);
    }

    void endings_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("userName");
        // The final entry of the log. It tells the endings apart: a toast means nothing was
        // pasted, and unspin means that nothing followed the end of the indicator.
        QTest::addColumn<QString>("last");
        const QString toast = QStringLiteral("toast:No changes needed/1.5");
        QTest::newRow("grammar sentinel, any case and spacing") << "grammar"
                                                                << " no_change \n"
                                                                << "" << toast;
        // The sentinel has to be the whole answer. With the full stop it is ordinary text and is
        // pasted as it stands.
        QTest::newRow("grammar sentinel with a full stop") << "grammar"
                                                           << "NO_CHANGE."
                                                           << ""
                                                           << "paste:NO_CHANGE.";
        // The selection is "text" and the answer differs from it only in the space around it,
        // which for grammar counts as no change.
        QTest::newRow("grammar equal but for spacing") << "grammar"
                                                       << "  text\n"
                                                       << "" << toast;
        // An unchanged answer ends in a toast for grammar only. Here it is pasted like any other.
        QTest::newRow("rewrite equal to the selection") << "rewrite"
                                                        << "text"
                                                        << ""
                                                        << "paste:text";
        // The placeholder gives way to the user name from the settings, so with Ann the answer
        // becomes "Hi, Ann".
        QTest::newRow("name placeholder") << "rewrite"
                                          << "Hi, [Your Name]"
                                          << "Ann"
                                          << "paste:Hi, Ann";
        // An empty answer leaves no paste, no record and no alert behind. The next row asks the
        // same of an answer made only of white space.
        QTest::newRow("empty answer") << "rewrite"
                                      << ""
                                      << ""
                                      << "unspin";
        QTest::newRow("blank answer") << "rewrite"
                                      << " \n\t "
                                      << ""
                                      << "unspin";
    }

    void endings()
    {
        QFETCH(QString, action);
        QFETCH(QString, answer);
        QFETCH(QString, userName);
        QFETCH(QString, last);
        Rig rig;
        rig.defaults.setString("selectedAction", action);
        rig.settings.setUserName(userName);
        rig.selection = QStringLiteral("text");
        rig.answer(answer.toStdString());
        rig.tap();
        QCOMPARE(rig.log.last(), last);
    }

    // Windows that belong to no desktop entry (a terminal, an AppImage, a
    // program started from a shell), or no active window at all: the saved
    // choices apply and the answer is still pasted.
    void frontmostWithoutIdentifier_data()
    {
        QTest::addColumn<bool>("anyWindow");
        QTest::newRow("window without desktop entry") << true;
        QTest::newRow("no active window") << false;
    }

    void frontmostWithoutIdentifier()
    {
        QFETCH(bool, anyWindow);
        Rig rig;
        // A trap: this preset is filed under an empty identifier. If the missing identifier were
        // looked up like any other, the preset would match and the request would carry its tone.
        AppPreset preset = AppPreset::makeNew(QString(), "Nameless");
        preset.tone = QStringLiteral("witty");
        rig.presets.addOrUpdatePreset(preset);
        if (anyWindow)
            rig.desktop.frontmost = FrontmostApplication {QString(), QStringLiteral("xterm"), 7, 7};
        else
            rig.desktop.frontmost.reset();
        rig.selection = QStringLiteral("text");
        rig.answer("changed");
        rig.tap();
        QCOMPARE(rig.sentBody().value("action").toString(), QStringLiteral("rewrite"));
        // Neither the nameless preset nor a saved choice supplies a tone, so the field is absent.
        QCOMPARE(rig.sentBody().contains("tone"), false);
        QCOMPARE(rig.log.last(), QStringLiteral("paste:changed"));
    }

    // The user moved to another window while the answer was written: it goes
    // back into the window the text came from, or stays on the clipboard.
    void answerGoesBackToItsWindow_data()
    {
        // closed makes the desktop refuse to bring the window back, honoured decides whether an
        // accepted request raises it, and pasted is the expected outcome.
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("honoured");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("window still there") << false << true << true;
        // honoured stays true, so the refusal is the only difference from the row above.
        QTest::newRow("window closed meanwhile") << true << true << false;
        QTest::newRow("window manager ignores the request") << false << false << false;
    }

    void answerGoesBackToItsWindow()
    {
        QFETCH(bool, closed);
        QFETCH(bool, honoured);
        QFETCH(bool, pasted);
        Rig rig;
        rig.selection = QStringLiteral("text");
        rig.answer("new text");
        QSignalSpy ended(rig.quick.get(), &QuickRewrite::rewriteEnded);
        // tap() would wait for the answer in the same step, and the window in front has to change
        // before the answer comes.
        rig.quick->handleDoubleTap();
        rig.clock.advance(QuickRewrite::copyReadDelayMs);
        // The copy has been read and the event loop has not run since, so the answer cannot have
        // arrived when the other window comes to the front.
        rig.desktop.frontmost
            = FrontmostApplication {QStringLiteral("org.example.Other"), QStringLiteral("Other"), 2, 2};
        // A closed window cannot be brought back; a window manager may ignore the request.
        rig.desktop.acceptsActivation = !closed;
        rig.desktop.raisesAtOnce = honoured;
        QVERIFY(ended.wait(10000));
        rig.clock.advance(QuickRewrite::pasteDelayMs);
        // Runs one round more than the number of pauses, so the wait is used up even if the window
        // never comes forward. In each round the clock ends a pause and the event loop lets the
        // waiting code go on.
        for (int pause = 0; pause <= TextOutput::sourceActivationPauses; ++pause) {
            rig.clock.advance(TextOutput::sourceActivationPauseMs);
            QCoreApplication::processEvents();
        }
        // The window is asked for once, not once per pause, and it is the one that was in front at
        // the tap.
        QCOMPARE(rig.desktop.activations.size(), 1);
        QCOMPARE(rig.desktop.activations.first().window, quint64(1));
        QCOMPARE(rig.log.contains(QStringLiteral("paste:new text")), pasted);
        if (!pasted) {
            QCOMPARE(rig.pasteboard.string(), std::optional<QString>(QStringLiteral("new text")));
            // Only the beginning is compared, because the log adds a slash and a number to every
            // notice.
            QVERIFY(
                rig.log.last().startsWith(QStringLiteral("toast:The window the text came from is gone.")));
        }
    }

    // The start sound follows the indicator, and only when the user has it on.
    void startSoundFollowsTheSetting()
    {
        for (const bool on : {false, true}) {
            Rig rig;
            rig.settings.setSoundEnabled(on);
            QObject::connect(rig.quick.get(), &QuickRewrite::startSoundDue, [&rig] { rig.log << "sound"; });
            rig.selection = QStringLiteral("text");
            rig.answer("changed");
            rig.tap();
            // Only the first two entries matter: with the sound off, the end of the indicator
            // follows its start directly.
            QCOMPARE(
                rig.log.mid(0, 2), on ? (QStringList {"spin", "sound"}) : (QStringList {"spin", "unspin"}));
        }
    }

    void failures()
    {
        Rig rig;
        // The alert has to show the error field of this body and not the status 500.
        rig.server.script(
            "POST", "/api/rewrite", {ScriptedResponse::json(500, R"({"error":"Model overloaded"})")});
        rig.selection = QStringLiteral("text");
        rig.tap();
        // The whole log is compared, so a paste or a record after the failure would show. The
        // indicator stops before the alert appears.
        QCOMPARE(rig.log, (QStringList {"spin", "unspin", "alert:Model overloaded"}));
        QVERIFY(!rig.quick->isProcessingQuickMode());
    }

    void nobodySignedIn()
    {
        Rig rig;
        rig.api.setIdToken(std::nullopt);
        rig.selection = QStringLiteral("text");
        // tap() would not do here: it waits for the end in real time while the manual clock stands
        // still, and with it the wait for a token.
        rig.quick->handleDoubleTap();
        rig.clock.advance(QuickRewrite::copyReadDelayMs);
        // Twenty pauses of 50 ms, each resumed from the event loop.
        for (int pause = 0; pause < 20; ++pause) {
            // Checked before each pause, so giving up even one pause early fails. The wait comes
            // to 20 times 50 ms, one second in all.
            QVERIFY(rig.quick->isProcessingQuickMode());
            rig.clock.advance(50);
            QCoreApplication::processEvents();
        }
        QVERIFY(!rig.quick->isProcessingQuickMode());
        // The selected text goes along with the request to sign in, and no alert is raised.
        QCOMPARE(rig.log, (QStringList {"spin", "unspin", "signin:text"}));
        QVERIFY(rig.server.requests().empty());
    }

    void secondRewriteWhileOneRunsIsDropped()
    {
        Rig rig;
        rig.server.script("POST", "/api/rewrite", {ScriptedResponse::events({sse("a")}, 0)});
        rig.api.setIdToken(std::nullopt); // holds the first rewrite in its token wait
        // Called directly, without a tap, so neither the copy nor its delay plays a part.
        rig.quick->performQuickRewrite(QStringLiteral("one"));
        rig.quick->performQuickRewrite(QStringLiteral("two"));
        // The second call leaves no trace, neither another spin nor a notice.
        QCOMPARE(rig.log, QStringList {"spin"});
        // The token turns up during the wait, and the next pause of 50 ms to end lets the first
        // rewrite go on.
        rig.api.setIdToken(QStringLiteral("t"));
        QSignalSpy ended(rig.quick.get(), &QuickRewrite::rewriteEnded);
        rig.clock.advance(50);
        QVERIFY(ended.wait(10000));
        // One request after the first has ended shows that the second was dropped and not queued.
        QCOMPARE(rig.server.requests("/api/rewrite").size(), size_t(1));
    }

    // A terminal never gets a Control chord: the selection comes from
    // PRIMARY with no key at all and the user's clipboard untouched; the
    // answer goes onto CLIPBOARD and PRIMARY and in with Shift+Insert.
    void terminalGetsNoControlChord()
    {
        Rig rig;
        rig.desktop.frontmost = FrontmostApplication {QString(), QStringLiteral("xterm"), 7, 7};
        rig.desktop.frontmost->windowClass = QStringLiteral("XTerm");
        // This flag marks the window as a terminal; frontmostWithoutIdentifier uses the same
        // identifier and name without it, and there the answer goes in with the ordinary paste
        // chord.
        rig.desktop.frontmost->isTerminal = true;
        rig.pasteboard.restore(userClipboard);
        rig.pasteboard.primary = QStringLiteral("ls -l");
        // The count also gives away a clipboard that was written and then put back, which
        // comparing the contents would miss.
        const int changes = rig.pasteboard.changeCount();
        // A triple tap ends in the panel, so this half of the case tests the capture alone.
        rig.quick->handleTripleTap();
        rig.clock.advance(QuickRewrite::copyReadDelayMs);
        QCOMPARE(rig.log, QStringList {"panel:ls -l"});
        QVERIFY(rig.keys.keystrokes.isEmpty());
        QCOMPARE(rig.pasteboard.changeCount(), changes);

        // The second half tests the way back: a double tap on the same PRIMARY text rewrites it
        // and pastes the answer.
        rig.answer("ls -la");
        rig.tap();
        // The record is last because the log does not note a paste made with the terminal's chord;
        // the keystroke is checked next.
        QCOMPARE(rig.log.last(), QStringLiteral("record:ls -l>ls -la"));
        QCOMPARE(rig.keys.names(), QStringList {"Shift+Insert"});
        QCOMPARE(rig.pasteboard.string(), std::optional<QString>("ls -la"));
        QCOMPARE(rig.pasteboard.primary, std::optional<QString>("ls -la"));
    }

    // Quitting while the copy waits to be read: the user's clipboard is back
    // and the tap goes no further.
    void quittingDuringTheCopyGivesTheClipboardBack()
    {
        Rig rig;
        rig.pasteboard.restore(userClipboard);
        rig.selection = QStringLiteral("text");
        rig.answer("changed");
        rig.quick->handleDoubleTap();
        // The fake copies at once, so the clipboard now holds the selection in place of the user's
        // own content. This is the moment at which quitting could lose it.
        QCOMPARE(rig.pasteboard.string(), std::optional<QString>("text"));
        rig.output.restoreClipboard(); // what the shell does when the application quits
        QCOMPARE(rig.pasteboard.save(), userClipboard);
        // The delayed read would fall due now. The empty log shows that it neither starts a
        // rewrite nor opens a panel, and the last check that it leaves the clipboard alone.
        rig.clock.advance(QuickRewrite::copyReadDelayMs);
        QVERIFY(rig.log.isEmpty());
        QCOMPARE(rig.pasteboard.save(), userClipboard);
    }

    void transcripts()
    {
        ManualClock clock;
        FakePasteboard pasteboard;
        FakeKeySynthesizer keys;
        TextOutput output(&pasteboard, &keys, &clock, nullptr, nullptr);
        // Captured by reference below, so the case can turn the element from taking text to
        // refusing it between two calls.
        bool accepts = true;
        QStringList viaAccessibility;
        // Stands for putting text straight into the focused element. It reports whether the
        // element took the text; on false the insertion goes by way of the clipboard.
        ClipboardInsertion insertion(&output, [&](const QString &t) {
            viaAccessibility << t;
            return accepts;
        });
        const Pasteboard::Snapshot image {{{"image/png", QByteArray("\x89PNG", 4)}}};
        pasteboard.restore(image);

        insertion.insertTranscript(QString()); // nothing at all for an empty transcript
        insertion.insertTranscript(QStringLiteral("typed in"));
        // A single entry, so the empty transcript did not even reach the element.
        QCOMPARE(viaAccessibility, QStringList {"typed in"});
        QVERIFY(keys.keystrokes.isEmpty());
        QCOMPARE(pasteboard.save(), image);

        // Refused by the element: pasted at once; two transcripts within 0.5 s
        // still give the user's own clipboard (an image here) back at the end.
        accepts = false;
        insertion.insertTranscript(QStringLiteral("first"));
        QCOMPARE(pasteboard.string(), std::optional<QString>(QStringLiteral("first")));
        QCOMPARE(keys.names(), QStringList {"Ctrl+V"});
        clock.advance(300);
        // The clipboard holds "first" at this moment, and the second insertion must not take that
        // for the user's own content.
        insertion.insertTranscript(QStringLiteral("second"));
        // This makes 500 ms since the first transcript, when its own restore would have been due.
        // "second" must still be there, since it is only 200 ms old.
        clock.advance(200);
        QCOMPARE(pasteboard.string(), std::optional<QString>(QStringLiteral("second")));
        // At 800 ms, half a second after the second transcript, the image from before both of them
        // is back.
        clock.advance(300);
        QCOMPARE(pasteboard.save(), image);
    }
};

// Clipboard, keyboard and desktop are fakes, so the cases need an event loop but no GUI
// application.
QTEST_GUILESS_MAIN(TestQuickRewrite)
#include "tst_quickrewrite.moc"
