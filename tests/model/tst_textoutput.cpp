// The text output over a recording keyboard and an in-memory clipboard: which
// keys reach an application and which a terminal, what each road leaves on
// CLIPBOARD and PRIMARY, and that the user's clipboard comes back.

#include "FakeAccessibility.h"
#include "FakeKeySynthesizer.h"
#include "FakePasteboard.h"
#include "FakeRunningApplications.h"
#include "ManualClock.h"
#include "model/TextOutput.h"

#include <QSignalSpy>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

namespace {

const Pasteboard::Snapshot userClipboard {
    {{"image/png", QByteArray("\x89PNG", 4)}, {"text/uri-list", "file:///home/u/a.txt"}}};

FrontmostApplication window(const QString &id, const QString &windowClass, bool terminalEntry = false)
{
    FrontmostApplication front {id, id, 7, 70, terminalEntry};
    front.windowClass = windowClass;
    return front;
}

} // namespace

class TestTextOutput : public QObject
{
    Q_OBJECT

    struct Rig
    {
        ManualClock clock;
        FakePasteboard pasteboard;
        FakeKeySynthesizer keys;
        FakeRunningApplications running;
        FakeAccessibility accessibility;
        TextOutput output {&pasteboard, &keys, &clock, &running, &accessibility};
        // What the application in front copies when it gets Control+C.
        std::optional<QString> selection;

        Rig()
        {
            running.frontmost = window(QStringLiteral("org.example.Editor"), QStringLiteral("Editor"));
            pasteboard.restore(userClipboard);
            keys.onPost = [this](const FakeKeySynthesizer::Keystroke &k) {
                if (k.chord == TextOutput::copyChord() && selection)
                    pasteboard.setString(*selection);
            };
        }

        void makeTerminal() { running.frontmost = window(QString(), QStringLiteral("XTerm"), true); }
    };

private Q_SLOTS:
    void targetRule_data()
    {
        QTest::addColumn<std::optional<FrontmostApplication>>("front");
        QTest::addColumn<QString>("focusedSubrole");
        QTest::addColumn<bool>("terminal");
        QTest::newRow("ordinary application")
            << std::optional(window("org.gnome.gedit", "Gedit")) << "" << false;
        QTest::newRow("desktop entry says TerminalEmulator")
            << std::optional(window("org.example.Term", "Exampleterm", true)) << "" << true;
        QTest::newRow("told a terminal by its class")
            << std::optional(window("", "XTerm", true)) << "" << true;
        QTest::newRow("unknown window, focused terminal text")
            << std::optional(window("", "Mystery")) << AXSubrole::terminal << true;
        QTest::newRow("no window at all") << std::optional<FrontmostApplication>() << "" << false;
    }

    void targetRule()
    {
        QFETCH(std::optional<FrontmostApplication>, front);
        QFETCH(QString, focusedSubrole);
        QFETCH(bool, terminal);
        Rig rig;
        rig.running.frontmost = front;
        auto text = FakeElement::make(AXRole::textArea);
        if (!focusedSubrole.isEmpty())
            text->set(AXAttribute::subrole, focusedSubrole);
        rig.accessibility.focus(nullptr, text);
        QCOMPARE(
            rig.output.target(), terminal ? TextOutput::Target::terminal : TextOutput::Target::application);
    }

    // In an application: clipboard saved and cleared, Control+C held 50 ms,
    // read 150 ms after its release, the user's clipboard back afterwards.
    void copyFromAnApplication()
    {
        Rig rig;
        rig.selection = QStringLiteral("teh text");
        std::optional<QString> copied;
        rig.output.copySelection({50, 150}, this, [&](const std::optional<QString> &text) { copied = text; });
        QCOMPARE(rig.keys.names(), QStringList {"Ctrl+C"});
        QCOMPARE(rig.keys.keystrokes.first().pauseMs, 50);
        QVERIFY(rig.output.holdsSavedClipboard());
        rig.clock.advance(149);
        QVERIFY(!copied);
        rig.clock.advance(1);
        QCOMPARE(copied, std::optional<QString>(QStringLiteral("teh text")));
        QCOMPARE(rig.pasteboard.save(), userClipboard);
        QVERIFY(!rig.output.holdsSavedClipboard());
    }

    // In a terminal: PRIMARY is what the user selected; no key at all, and
    // the clipboard is not touched.
    void copyFromATerminal()
    {
        Rig rig;
        rig.makeTerminal();
        rig.pasteboard.primary = QStringLiteral("make -j3 2>&1 | tail");
        const int changes = rig.pasteboard.changeCount();
        std::optional<QString> copied;
        rig.output.copySelection({50, 150}, this, [&](const std::optional<QString> &text) { copied = text; });
        rig.clock.advance(150);
        QCOMPARE(copied, rig.pasteboard.primary);
        QVERIFY(rig.keys.keystrokes.isEmpty());
        QCOMPARE(rig.pasteboard.changeCount(), changes);
        QCOMPARE(rig.pasteboard.save(), userClipboard);
    }

    void paste_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<int>("placement");
        QTest::addColumn<QStringList>("keys");
        using P = TextOutput::Placement;
        QTest::newRow("application, replace") << false << int(P::replace) << QStringList {"Ctrl+V"};
        QTest::newRow("application, insert below")
            << false << int(P::insertBelow) << QStringList {"Right", "Return", "Ctrl+V"};
        QTest::newRow("application, append") << false << int(P::append) << QStringList {"Right", "Ctrl+V"};
        QTest::newRow("terminal, replace") << true << int(P::replace) << QStringList {"Shift+Insert"};
        QTest::newRow("terminal, insert below")
            << true << int(P::insertBelow) << QStringList {"Right", "Return", "Shift+Insert"};
        QTest::newRow("terminal, append") << true << int(P::append) << QStringList {"Right", "Shift+Insert"};
    }

    // The text goes down at once, the first key after the road's delay, each
    // further key after the gap; a terminal gets the text on PRIMARY too.
    void paste()
    {
        QFETCH(bool, terminal);
        QFETCH(int, placement);
        QFETCH(QStringList, keys);
        Rig rig;
        if (terminal)
            rig.makeTerminal();
        rig.output.pasteText(QStringLiteral("result"), 100, {TextOutput::Placement(placement), 50, 0, 30});
        QCOMPARE(rig.pasteboard.string(), std::optional<QString>(QStringLiteral("result")));
        rig.clock.advance(99);
        QVERIFY(rig.keys.keystrokes.isEmpty());
        rig.clock.advance(1);
        QCOMPARE(rig.keys.names(), keys.mid(0, 1));
        rig.clock.advance(30 * (keys.size() - 1));
        QCOMPARE(rig.keys.names(), keys);
        QCOMPARE(rig.keys.keystrokes.last().pauseMs, 50);
        QCOMPARE(rig.pasteboard.primary, terminal ? std::optional<QString>("result") : std::nullopt);
        for (const auto &k : rig.keys.keystrokes)
            QVERIFY(!terminal || !(k.chord.modifiers & KeySynthesizer::control));
        rig.clock.advance(10'000);
        QCOMPARE(rig.pasteboard.string(), std::optional<QString>(QStringLiteral("result")));
    }

    // The target is told when the keys go out: a window brought to the front
    // in between gets its own paste keys.
    void targetIsToldWhenTheKeysGoOut()
    {
        Rig rig;
        rig.output.pasteText(QStringLiteral("reply"), 200);
        rig.makeTerminal();
        rig.clock.advance(200);
        QCOMPARE(rig.keys.names(), QStringList {"Shift+Insert"});
        QCOMPARE(rig.pasteboard.primary, std::optional<QString>("reply"));
    }

    // Quitting while a copy waits to be read gives the user's clipboard back
    // at once, and the copy's later read neither runs nor undoes it.
    void restoreWhileACopyIsPending()
    {
        Rig rig;
        rig.selection = QStringLiteral("selected");
        bool ran = false;
        rig.output.copySelection({50, 150}, this, [&](const std::optional<QString> &) { ran = true; });
        QCOMPARE(rig.pasteboard.string(), std::optional<QString>("selected"));
        rig.output.restoreClipboard();
        QCOMPARE(rig.pasteboard.save(), userClipboard);
        rig.pasteboard.setString(QStringLiteral("copied after the restore"));
        rig.clock.advance(1000);
        QVERIFY(!ran);
        QCOMPARE(rig.pasteboard.string(), std::optional<QString>("copied after the restore"));
    }

    // Two copies in a row (a second tap before the first read) give back the
    // user's clipboard, not what the first copy put there.
    void overlappingCopiesKeepTheFirstSave()
    {
        Rig rig;
        rig.selection = QStringLiteral("selected");
        QStringList copies;
        const auto collect = [&](const std::optional<QString> &text) { copies << text.value_or("-"); };
        rig.output.copySelection({0, 150}, this, collect);
        rig.clock.advance(100);
        rig.output.copySelection({0, 150}, this, collect);
        rig.clock.advance(50);
        QCOMPARE(rig.pasteboard.string(), std::optional<QString>("selected"));
        rig.clock.advance(100);
        QCOMPARE(copies, (QStringList {"selected", "selected"}));
        QCOMPARE(rig.pasteboard.save(), userClipboard);
    }

    void contextGoneSkipsTheReadButRestores()
    {
        Rig rig;
        rig.selection = QStringLiteral("selected");
        bool ran = false;
        auto context = std::make_unique<QObject>();
        rig.output.copySelection(
            {0, 150}, context.get(), [&](const std::optional<QString> &) { ran = true; });
        context.reset();
        rig.clock.advance(150);
        QVERIFY(!ran);
        QCOMPARE(rig.pasteboard.save(), userClipboard);
    }

    void refusedKeysAreReported()
    {
        Rig rig;
        rig.keys.accepts = false;
        QSignalSpy failed(&rig.output, &TextOutput::keystrokeFailed);
        rig.output.pasteText(QStringLiteral("x"), 0);
        rig.output.copySelection({0, 0}, this, [](const std::optional<QString> &) {});
        QCOMPARE(failed.size(), 2);
    }

    // A temporary paste gives the whole clipboard back once the window has
    // read it; when its key cannot be typed, the text stays for the user.
    void temporaryPaste_data()
    {
        QTest::addColumn<bool>("keysTyped");
        QTest::newRow("pasted") << true;
        QTest::newRow("paste key refused") << false;
    }
    void temporaryPaste()
    {
        QFETCH(bool, keysTyped);
        Rig rig;
        rig.keys.accepts = keysTyped;
        std::optional<bool> pasted;
        rig.output.pasteTemporarily(QStringLiteral("dictated"), 500, this, [&](bool p) { pasted = p; });
        QCOMPARE(rig.pasteboard.string(), std::optional<QString>("dictated"));
        rig.clock.advance(499);
        QCOMPARE(pasted.has_value(), !keysTyped);
        rig.clock.advance(1);
        QCOMPARE(pasted, std::optional<bool>(keysTyped));
        QVERIFY(!rig.output.holdsSavedClipboard());
        if (keysTyped)
            QCOMPARE(rig.pasteboard.save(), userClipboard);
        else
            QCOMPARE(rig.pasteboard.string(), std::optional<QString>("dictated"));
    }

    // A result goes back into the window its text came from, whatever the
    // user did meanwhile and however the window manager answers.
    void sourceWindowRule_data()
    {
        QTest::addColumn<int>("activateDelayMs");
        QTest::addColumn<bool>("userMovedOn");
        QTest::addColumn<int>("windowManager");
        QTest::addColumn<int>("pasteAtMs"); // -1: nothing is pasted
        enum { raises, raisesLate, ignores, refuses };
        QTest::newRow("still in front: no activation") << 0 << false << int(raises) << 50;
        QTest::newRow("moved on: brought back") << 0 << true << int(raises) << 50;
        QTest::newRow("brought back after three pauses") << 0 << true << int(raisesLate) << 200;
        QTest::newRow("window manager ignores the request") << 0 << true << int(ignores) << -1;
        QTest::newRow("window closed") << 0 << true << int(refuses) << -1;
        QTest::newRow("activation delayed, then brought back") << 50 << true << int(raises) << 100;
    }

    void sourceWindowRule()
    {
        QFETCH(int, activateDelayMs);
        QFETCH(bool, userMovedOn);
        QFETCH(int, windowManager);
        QFETCH(int, pasteAtMs);
        Rig rig;
        const FrontmostApplication source = *rig.running.frontmost;
        if (userMovedOn)
            rig.running.frontmost = window(QStringLiteral("org.example.Other"), QStringLiteral("Other"));
        rig.running.frontmost->window = userMovedOn ? 71 : source.window;
        rig.running.acceptsActivation = windowManager != 3;
        rig.running.raisesAtOnce = windowManager == 0;

        std::optional<bool> pasted;
        rig.output.pasteIntoSource(QStringLiteral("result"), source, {activateDelayMs, 50}, &rig.output,
            [&](bool p) { pasted = p; });
        // The result is on the clipboard from the start, pasted or not.
        QCOMPARE(rig.pasteboard.string(), std::optional<QString>("result"));
        int pastedAt = -1;
        for (int ms = 1; ms <= 2000 && pastedAt < 0; ++ms) {
            rig.clock.advance(1);
            if (windowManager == 1 && ms == activateDelayMs + 120)
                rig.running.frontmost = source;
            if (!rig.keys.keystrokes.isEmpty())
                pastedAt = ms;
        }
        QCOMPARE(pastedAt, pasteAtMs);
        QVERIFY(pasted.has_value());
        QCOMPARE(*pasted, pasteAtMs >= 0);
        if (pastedAt >= 0)
            QCOMPARE(rig.keys.names(), QStringList {"Ctrl+V"});
        QCOMPARE(rig.running.activations.size(), userMovedOn ? 1 : 0);
        QCOMPARE(rig.pasteboard.string(), std::optional<QString>("result"));
    }
};

QTEST_GUILESS_MAIN(TestTextOutput)
#include "tst_textoutput.moc"
