// The quick rewrite over a scripted clipboard and keyboard, with the backend
// on loopback: capture, the choice of road, the request's fields, the endings.

#include "ManualClock.h"
#include "TestBackendServer.h"
#include "app/ClipboardInsertion.h"
#include "app/QuickRewrite.h"
#include "model/APIService.h"
#include "model/AppPresetManager.h"
#include "model/ShortcutSettings.h"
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

// The frontmost application's clipboard behaviour: Control+C puts its
// selection on the clipboard.
class ScriptedDesktop : public Pasteboard, public KeySynthesizer, public RunningApplications
{
public:
    std::optional<QString> string() const override
    {
        for (const auto &[mime, bytes] : m_formats.formats)
            if (mime == u"text/plain")
                return QString::fromUtf8(bytes);
        return std::nullopt;
    }
    void clearContents() override { m_formats = {}; }
    void setString(const QString &text) override
    {
        m_formats.formats = {{QStringLiteral("text/plain"), text.toUtf8()}};
    }
    Snapshot save() const override { return m_formats; }
    void restore(const Snapshot &s) override { m_formats = s; }

    void post(Chord chord, int pauseMs, Done done) override
    {
        keys << QStringLiteral("%1%2%3/%4")
                    .arg(chord.modifiers & control ? "Ctrl+" : "")
                    .arg(chord.modifiers & shift ? "Shift+" : "")
                    .arg(int(chord.key))
                    .arg(pauseMs);
        if (chord.key == Key::C && (chord.modifiers & control) && selection)
            setString(*selection);
        if (done)
            done(true);
    }

    std::optional<FrontmostApplication> frontmostApplication() const override { return front; }
    // Like a window manager: a window that still exists comes to the front
    // (unless the manager ignores the request); a closed one cannot.
    bool activate(const FrontmostApplication &application) override
    {
        activations << application.window;
        if (!liveWindows.contains(application.window))
            return false;
        if (honoursActivation)
            front = application;
        return true;
    }

    Snapshot m_formats;
    std::optional<QString> selection;
    QStringList keys;
    QString frontmostId = QStringLiteral("org.example.Editor");
    std::optional<FrontmostApplication> front
        = FrontmostApplication {frontmostId, QStringLiteral("Editor"), 1, 1};
    QSet<quint64> liveWindows {1, 2};
    bool honoursActivation = true;
    QList<quint64> activations;
};

} // namespace

class TestQuickRewrite : public QObject
{
    Q_OBJECT

    struct Rig
    {
        QTemporaryDir dir;
        DefaultsStore defaults {dir.filePath("d.json")};
        NotificationCenter center;
        ShortcutSettings settings {&defaults, &center};
        AppPresetManager presets {&defaults, nullptr};
        TestBackendServer server;
        APIService api {server.url("/api")};
        ManualClock clock;
        ScriptedDesktop desktop;
        QStringList log;
        bool editable = true;
        std::optional<QString> context;
        std::unique_ptr<QuickRewrite> quick;

        Rig()
        {
            api.setIdToken(QStringLiteral("t"));
            QuickRewrite::Shell shell;
            shell.isFocusedElementEditable = [this] { return editable; };
            shell.captureWindowContext = [this] { return context; };
            shell.mouseLocation = [] { return QPointF(500, 300); };
            shell.showPanelDirectly = [this](const QString &t, QPointF) { log << "panel:" + t; };
            shell.showContextModePanel = [this](const QString &t, QPointF) { log << "context:" + t; };
            shell.pasteText = [this](const QString &t) { log << "paste:" + t; };
            shell.showToast = [this](const QString &m, const QString &, double s) {
                log << QStringLiteral("toast:%1/%2").arg(m).arg(s);
            };
            shell.showErrorAlert = [this](const QString &d) { log << "alert:" + d; };
            shell.showProcessingIndicator = [this] { log << "spin"; };
            shell.hideProcessingIndicator = [this] { log << "unspin"; };
            shell.showSignInPopover = [this](const QString &t) { log << "signin:" + t; };
            shell.recordRewrite
                = [this](const QString &b, const QString &a) { log << "record:" + b + ">" + a; };
            shell.validModelId = [](const QString &m) { return m; };
            QuickRewrite::Services services {
                &desktop, &desktop, &clock, &defaults, &settings, &api, &presets, &desktop};
            quick = std::make_unique<QuickRewrite>(services, shell);
            settings.setSoundEnabled(false);
        }

        void answer(const std::string &content)
        {
            server.script("POST", "/api/rewrite",
                {ScriptedResponse::events({"data: "
                    + QJsonDocument(QJsonObject {{"content", QString::fromStdString(content)}})
                          .toJson(QJsonDocument::Compact)
                          .toStdString()
                    + "\n\n"})});
        }

        // Runs a tap through to the end of the rewrite it may start.
        void tap(bool triple = false)
        {
            QSignalSpy ended(quick.get(), &QuickRewrite::rewriteEnded);
            triple ? quick->handleTripleTap() : quick->handleDoubleTap();
            clock.advance(QuickRewrite::copyReadDelayMs);
            if (quick->isProcessingQuickMode())
                QVERIFY(ended.wait(10000));
        }

        QJsonObject sentBody() const
        {
            const auto sent = server.requests("/api/rewrite");
            return sent.empty()
                ? QJsonObject()
                : QJsonDocument::fromJson(QByteArray::fromStdString(sent.back().body)).object();
        }
    };

private Q_SLOTS:
    void rewritesInPlaceAndGivesTheClipboardBack()
    {
        Rig rig;
        const Pasteboard::Snapshot userClipboard {
            {{"image/png", QByteArray("\x89PNG", 4)}, {"text/uri-list", "file:///a"}}};
        rig.desktop.m_formats = userClipboard;
        rig.desktop.selection = QStringLiteral("teh text");
        rig.answer("the text");
        rig.quick->handleDoubleTap();
        QCOMPARE(rig.desktop.keys, QStringList {"Ctrl+0/50"}); // Control+C, 50 ms between press and release
        rig.clock.advance(149);
        QVERIFY(rig.log.isEmpty());
        rig.clock.advance(1);
        // The user's clipboard, every format of it, is back before the answer arrives.
        QCOMPARE(rig.desktop.m_formats, userClipboard);
        QSignalSpy ended(rig.quick.get(), &QuickRewrite::rewriteEnded);
        QVERIFY(ended.wait(10000));
        QCOMPARE(rig.log, (QStringList {"spin", "unspin", "record:teh text>the text", "paste:the text"}));
        QCOMPARE(rig.sentBody().value("text").toString(), QStringLiteral("teh text"));
    }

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
        if (!selection.isEmpty())
            rig.desktop.selection = selection;
        if (!context.isEmpty())
            rig.context = context;
        rig.desktop.setString(QStringLiteral("mine"));
        rig.tap(triple);
        QCOMPARE(rig.log, log);
        QCOMPARE(rig.desktop.string(), std::optional<QString>(QStringLiteral("mine")));
        QVERIFY(rig.server.requests().empty());
    }

    void requestFields_data()
    {
        QTest::addColumn<QString>("savedAction");
        QTest::addColumn<QString>("presetTone");
        QTest::addColumn<bool>("override");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("language");
        QTest::newRow("defaults") << ""
                                  << "" << false << "rewrite"
                                  << "claude-haiku-4-5-20251001"
                                  << ""
                                  << "";
        QTest::newRow("preset tone, saved action") << "rewrite"
                                                   << "witty" << false << "rewrite"
                                                   << "saved-model"
                                                   << "witty"
                                                   << "";
        QTest::newRow("presets overridden") << "rewrite"
                                            << "witty" << true << "rewrite"
                                            << "saved-model"
                                            << "formal"
                                            << "";
        QTest::newRow("fast action") << "concise"
                                     << "" << false << "concise"
                                     << "gpt-5-nano-2025-08-07"
                                     << ""
                                     << "";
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
        if (!savedAction.isEmpty()) {
            rig.defaults.setString("selectedAction", savedAction);
            rig.defaults.setString("selectedModel", "saved-model");
            rig.defaults.setString("selectedTone", "formal");
        }
        if (!presetTone.isEmpty()) {
            AppPreset preset = AppPreset::makeNew(rig.desktop.frontmostId, "Editor");
            preset.action.reset();
            preset.tone = presetTone;
            rig.presets.addOrUpdatePreset(preset);
        }
        rig.presets.setOverridePresets(override);
        rig.desktop.selection = QStringLiteral("text");
        rig.answer("changed");
        rig.tap();
        const QJsonObject body = rig.sentBody();
        QCOMPARE(body.value("action").toString(), action);
        QCOMPARE(body.value("model").toString(), model);
        QCOMPARE(body.value("tone").toString(), tone);
        QCOMPARE(body.value("language").toString(), language);
        QCOMPARE(body.contains("context"), false);
    }

    void endings_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("last");
        const QString toast = QStringLiteral("toast:No changes needed/1.5");
        QTest::newRow("grammar sentinel, any case and spacing") << "grammar"
                                                                << " no_change \n"
                                                                << "" << toast;
        QTest::newRow("grammar sentinel with a full stop") << "grammar"
                                                           << "NO_CHANGE."
                                                           << ""
                                                           << "paste:NO_CHANGE.";
        QTest::newRow("grammar equal but for spacing") << "grammar"
                                                       << "  text\n"
                                                       << "" << toast;
        QTest::newRow("rewrite equal to the selection") << "rewrite"
                                                        << "text"
                                                        << ""
                                                        << "paste:text";
        QTest::newRow("name placeholder") << "rewrite"
                                          << "Hi, [Your Name]"
                                          << "Ann"
                                          << "paste:Hi, Ann";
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
        rig.desktop.selection = QStringLiteral("text");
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
        AppPreset preset = AppPreset::makeNew(QString(), "Nameless");
        preset.tone = QStringLiteral("witty");
        rig.presets.addOrUpdatePreset(preset);
        if (anyWindow)
            rig.desktop.front = FrontmostApplication {QString(), QStringLiteral("xterm"), 7, 7};
        else
            rig.desktop.front.reset();
        rig.desktop.selection = QStringLiteral("text");
        rig.answer("changed");
        rig.tap();
        QCOMPARE(rig.sentBody().value("action").toString(), QStringLiteral("rewrite"));
        QCOMPARE(rig.sentBody().contains("tone"), false);
        QCOMPARE(rig.log.last(), QStringLiteral("paste:changed"));
    }

    // The user moved to another window while the answer was written: it goes
    // back into the window the text came from, or stays on the clipboard.
    void answerGoesBackToItsWindow_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("honoured");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("window still there") << false << true << true;
        QTest::newRow("window closed meanwhile") << true << true << false;
        QTest::newRow("window manager ignores the request") << false << false << false;
    }

    void answerGoesBackToItsWindow()
    {
        QFETCH(bool, closed);
        QFETCH(bool, honoured);
        QFETCH(bool, pasted);
        Rig rig;
        rig.desktop.selection = QStringLiteral("text");
        rig.answer("new text");
        QSignalSpy ended(rig.quick.get(), &QuickRewrite::rewriteEnded);
        rig.quick->handleDoubleTap();
        rig.clock.advance(QuickRewrite::copyReadDelayMs);
        rig.desktop.front
            = FrontmostApplication {QStringLiteral("org.example.Other"), QStringLiteral("Other"), 2, 2};
        if (closed)
            rig.desktop.liveWindows.remove(1);
        rig.desktop.honoursActivation = honoured;
        QVERIFY(ended.wait(10000));
        for (int pause = 0; pause <= QuickRewrite::sourceActivationPauses; ++pause) {
            rig.clock.advance(QuickRewrite::sourceActivationPauseMs);
            QCoreApplication::processEvents();
        }
        QCOMPARE(rig.desktop.activations, QList<quint64> {1});
        QCOMPARE(rig.log.contains(QStringLiteral("paste:new text")), pasted);
        if (!pasted) {
            QCOMPARE(rig.desktop.string(), std::optional<QString>(QStringLiteral("new text")));
            QVERIFY(
                rig.log.last().startsWith(QStringLiteral("toast:The window the text came from is gone.")));
        }
    }

    void failures()
    {
        Rig rig;
        rig.server.script(
            "POST", "/api/rewrite", {ScriptedResponse::json(500, R"({"error":"Model overloaded"})")});
        rig.desktop.selection = QStringLiteral("text");
        rig.tap();
        QCOMPARE(rig.log, (QStringList {"spin", "unspin", "alert:Model overloaded"}));
        QVERIFY(!rig.quick->isProcessingQuickMode());
    }

    void nobodySignedIn()
    {
        Rig rig;
        rig.api.setIdToken(std::nullopt);
        rig.desktop.selection = QStringLiteral("text");
        rig.quick->handleDoubleTap();
        rig.clock.advance(QuickRewrite::copyReadDelayMs);
        // Twenty pauses of 50 ms, each resumed from the event loop.
        for (int pause = 0; pause < 20; ++pause) {
            QVERIFY(rig.quick->isProcessingQuickMode());
            rig.clock.advance(50);
            QCoreApplication::processEvents();
        }
        QVERIFY(!rig.quick->isProcessingQuickMode());
        QCOMPARE(rig.log, (QStringList {"spin", "unspin", "signin:text"}));
        QVERIFY(rig.server.requests().empty());
    }

    void secondRewriteWhileOneRunsIsDropped()
    {
        Rig rig;
        rig.server.script(
            "POST", "/api/rewrite", {ScriptedResponse::events({"data: {\"content\":\"a\"}\n\n"}, 0)});
        rig.api.setIdToken(std::nullopt); // holds the first rewrite in its token wait
        rig.quick->performQuickRewrite(QStringLiteral("one"));
        rig.quick->performQuickRewrite(QStringLiteral("two"));
        QCOMPARE(rig.log, QStringList {"spin"});
        rig.api.setIdToken(QStringLiteral("t"));
        QSignalSpy ended(rig.quick.get(), &QuickRewrite::rewriteEnded);
        rig.clock.advance(50);
        QVERIFY(ended.wait(10000));
        QCOMPARE(rig.server.requests("/api/rewrite").size(), size_t(1));
    }

    // In a terminal Control+C would interrupt the running program and
    // Control+V type a control character: copy and paste take Shift as well.
    void terminalGetsItsOwnShortcuts()
    {
        Rig rig;
        rig.desktop.setTargetSource([] { return KeySynthesizer::Target::terminal; });
        rig.desktop.selection = QStringLiteral("ls -l");
        rig.quick->handleTripleTap();
        rig.clock.advance(QuickRewrite::copyReadDelayMs);
        QCOMPARE(rig.log, QStringList {"panel:ls -l"});
        ClipboardInsertion insertion(&rig.desktop, &rig.desktop, &rig.clock, {});
        insertion.pasteText(QStringLiteral("ls -la"));
        rig.clock.advance(ClipboardInsertion::pasteDelayMs);
        QCOMPARE(rig.desktop.keys, (QStringList {"Ctrl+Shift+0/50", "Ctrl+Shift+1/0"}));
    }

    // The paste of a rewrite result: clipboard first, Control+V 50 ms later, nothing put back.
    void pasteTextLeavesTheResult()
    {
        ManualClock clock;
        ScriptedDesktop desktop;
        ClipboardInsertion insertion(&desktop, &desktop, &clock, {});
        insertion.pasteText(QStringLiteral("result"));
        QVERIFY(desktop.keys.isEmpty());
        clock.advance(50);
        QCOMPARE(desktop.keys, QStringList {"Ctrl+1/0"});
        clock.advance(1000);
        QCOMPARE(desktop.string(), std::optional<QString>(QStringLiteral("result")));
    }

    void transcripts()
    {
        ManualClock clock;
        ScriptedDesktop desktop;
        bool accepts = true;
        QStringList viaAccessibility;
        ClipboardInsertion insertion(&desktop, &desktop, &clock, [&](const QString &t) {
            viaAccessibility << t;
            return accepts;
        });
        const Pasteboard::Snapshot image {{{"image/png", QByteArray("\x89PNG", 4)}}};
        desktop.m_formats = image;

        insertion.insertTranscript(QString()); // nothing at all for an empty transcript
        insertion.insertTranscript(QStringLiteral("typed in"));
        QCOMPARE(viaAccessibility, QStringList {"typed in"});
        QVERIFY(desktop.keys.isEmpty());
        QCOMPARE(desktop.m_formats, image);

        // Refused by the element: pasted at once; two transcripts within 0.5 s
        // still give the user's own clipboard (an image here) back at the end.
        accepts = false;
        insertion.insertTranscript(QStringLiteral("first"));
        QCOMPARE(desktop.string(), std::optional<QString>(QStringLiteral("first")));
        QCOMPARE(desktop.keys, QStringList {"Ctrl+1/0"});
        clock.advance(300);
        insertion.insertTranscript(QStringLiteral("second"));
        clock.advance(200);
        QCOMPARE(desktop.string(), std::optional<QString>(QStringLiteral("second")));
        clock.advance(300);
        QCOMPARE(desktop.m_formats, image);
    }
};

QTEST_GUILESS_MAIN(TestQuickRewrite)
#include "tst_quickrewrite.moc"
