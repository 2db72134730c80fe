// The Control tap-and-hold machine driven by a manual clock: each row is a
// sequence of modifier changes and pauses, and the actions it must start.

#include "ManualClock.h"
#include "app/ControlTapMachine.h"
#include "model/ShortcutSettings.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

// Feeds a ControlTapMachine scripted modifier changes, chord inputs and key events, and compares
// the signals it emits with an expected list. Each row builds a fresh Rig, whose settings, clock
// and agent belong to it alone, so no state passes between rows. Time moves only when a test
// advances the manual clock, which makes the limits exact to the millisecond. The log keeps the
// order of the signals but not their times; doubleTapFiresAQuarterSecondAfterTheLastPress measures
// those for the double tap.
class TestControlTapMachine : public QObject
{
    Q_OBJECT

    struct Rig
    {
        // The order of these members matters: each is built from pointers or paths to earlier
        // ones, and destruction runs backwards, so the machine goes first, while its clock,
        // settings, agent and log still exist.
        QTemporaryDir dir;
        DefaultsStore defaults {dir.filePath("d.json")};
        NotificationCenter center;
        ShortcutSettings settings {&defaults, &center};
        ManualClock clock;
        QStringList log;
        // The machine asks this object through its pointer, so a test can make the agent busy
        // after the machine has been built.
        struct Agent : ControlTapMachine::Agent
        {
            bool idle = true;
            bool isIdle() const override { return idle; }
        } agent;
        bool &agentIdle = agent.idle;
        ControlTapMachine machineObject {&clock, &settings, &agent};
        ControlTapMachine *machine = &machineObject;

        Rig()
        {
            // Ties one signal to one word in the log. The lambda keeps a pointer to the Rig, which
            // is sound because the sending machine is itself a member of it.
            auto note = [this](void (ControlTapMachine::*report)(), const char *what) {
                QObject::connect(machine, report, [this, what] { log << QString::fromLatin1(what); });
            };
            note(&ControlTapMachine::doubleTapped, "double");
            note(&ControlTapMachine::tripleTapped, "triple");
            note(&ControlTapMachine::voiceRecordingStarted, "startRec");
            note(&ControlTapMachine::voiceRecordingStopped, "stopRec");
            note(&ControlTapMachine::voiceActionCycled, "cycle");
            note(&ControlTapMachine::agentStartRequested, "startAgent");
            note(&ControlTapMachine::agentEndRequested, "endAgent");
        }

        // "D" Control down, "U" all up, "X" Shift joins Control, "F" fn down,
        // "f" fn up, "K" another key goes down, "B" a pointer button (a click
        // or a scroll step), a number waits that many milliseconds.
        void play(const QString &script)
        {
            // Each call starts with no modifier held, so a script should release what it presses
            // before it ends.
            quint32 flags = 0;
            for (const QString &step : script.split(' ', Qt::SkipEmptyParts)) {
                bool isNumber = false;
                const int ms = step.toInt(&isNumber);
                if (isNumber) {
                    clock.advance(ms);
                    continue;
                }
                // Keys and buttons change no modifier, so they skip the flags report below. The
                // machine hears only that something was pressed, not what.
                if (step == "K" || step == "B") {
                    machine->handleChordInput();
                    continue;
                }
                if (step == "D")
                    flags |= ModifierFlag::control;
                else if (step == "U")
                    flags &= ~(ModifierFlag::control | ModifierFlag::shift);
                else if (step == "X")
                    flags |= ModifierFlag::shift;
                else if (step == "F")
                    flags |= ModifierFlag::function;
                else if (step == "f")
                    flags &= ~ModifierFlag::function;
                // Reports the whole set of modifiers now held, not the one that changed.
                machine->handleFlagsChanged(flags);
            }
            // Runs the clock well past the tap and hold limits, so an action still pending, wanted
            // or not, lands in the log before it is compared.
            clock.advance(2000);
        }
    };

private Q_SLOTS:
    void sequences_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("fnKey");
        QTest::addColumn<bool>("agentIdle");
        QTest::addColumn<QStringList>("actions");
        const QStringList none;
        // The presses fall at 0 and 150 ms, close enough to count as one sequence.
        QTest::newRow("double tap") << "D 50 U 100 D 50 U" << false << true << QStringList {"double"};
        QTest::newRow("triple tap") << "D 50 U 100 D 50 U 100 D 50 U" << false << true
                                    << QStringList {"triple"};
        // The presses come only 100 ms apart, yet a fourth one must cancel the sequence, not leave
        // a triple or two doubles.
        QTest::newRow("four taps") << "D 50 U 50 D 50 U 50 D 50 U 50 D 50 U" << false << true << none;
        // The second press comes at 300 ms, too late to join the first, so each is a single tap
        // and starts nothing.
        QTest::newRow("presses 0.3 s apart") << "D 50 U 250 D 50 U" << false << true << none;
        QTest::newRow("single tap") << "D 50 U" << false << true << none;
        QTest::newRow("hold records") << "D 400 U" << false << true << QStringList {"startRec", "stopRec"};
        QTest::newRow("released after 0.2 s") << "D 200 U" << false << true << none;
        // The second press counts twice: it completes the double tap, which fires 250 ms after it
        // while Control is still down, and then it grows into a hold that records.
        QTest::newRow("tap then hold")
            << "D 50 U 100 D 700 U" << false << true << QStringList {"double", "startRec", "stopRec"};
        QTest::newRow("Control with Shift down") << "X D 50 U 100 X D 50 U" << false << true << none;
        QTest::newRow("Shift during a hold") << "D 100 X 400 U" << false << true << none;
        // Control is the shortcut modifier: a press during which another key
        // or a button goes down is a chord, which ends the sequence.
        QTest::newRow("Control+A, Control+C") << "D 20 K 60 U 100 D 20 K 30 U" << false << true << none;
        // The chord's press must not count as a first tap. The next press comes 180 ms after it,
        // so the two would otherwise make a double.
        QTest::newRow("Control+A, then a tap") << "D 20 K 60 U 100 D 50 U" << false << true << none;
        // The presses fall at 0, 180 and 330 ms. Counting the chord would turn this into a triple.
        QTest::newRow("Control+A, then a double tap")
            << "D 20 K 60 U 100 D 50 U 100 D 50 U" << false << true << QStringList {"double"};
        // The chord also throws away the tap that came before it.
        QTest::newRow("tap, then Control+V") << "D 50 U 100 D 20 K 30 U" << false << true << none;
        QTest::newRow("Control+click") << "D 50 B 50 U 100 D 50 U" << false << true << none;
        QTest::newRow("Control+scroll during a hold") << "D 100 B 100 B 400 U" << false << true << none;
        // The key comes at 70 ms, when Control is already up, so it makes no chord and the taps
        // still pair.
        QTest::newRow("a key between taps")
            << "D 50 U 20 K 80 D 50 U" << false << true << QStringList {"double"};
        // Once recording has started, a key no longer cancels the hold, and the release stops the
        // recording as usual.
        QTest::newRow("a key while recording")
            << "D 400 K 100 U" << false << true << QStringList {"startRec", "stopRec"};
        QTest::newRow("fn starts at once")
            << "F 1000 f" << true << true << QStringList {"startRec", "stopRec"};
        // With fn chosen for voice, Control loses its hold action but keeps its taps, as the next
        // row shows.
        QTest::newRow("fn mode: Control hold does nothing") << "D 2000 U" << true << true << none;
        QTest::newRow("fn mode: double tap") << "D 50 U 100 D 50 U" << true << true << QStringList {"double"};
        QTest::newRow("busy agent: taps") << "D 50 U 100 D 50 U" << false << false << none;
        QTest::newRow("busy agent: hold") << "D 600 U" << false << false << none;
        QTest::newRow("busy agent: fn") << "F 500 f" << true << false << none;
    }

    void sequences()
    {
        QFETCH(QString, script);
        QFETCH(bool, fnKey);
        QFETCH(bool, agentIdle);
        QFETCH(QStringList, actions);
        Rig rig;
        // The machine already exists at this point, so the choice must reach it through the
        // settings it was given.
        rig.settings.setVoiceHotkey(fnKey ? VoiceHotkey::fnKey : VoiceHotkey::controlHold);
        rig.agentIdle = agentIdle;
        rig.play(script);
        QCOMPARE(rig.log, actions);
    }

    void doubleTapFiresAQuarterSecondAfterTheLastPress()
    {
        Rig rig;
        // Plays a full double tap first and forgets it, so the timing below is measured on a
        // machine that must have returned to its starting state.
        rig.play("D 50 U 100 D 50 U");
        rig.log.clear();
        rig.machine->handleFlagsChanged(ModifierFlag::control);
        rig.clock.advance(50);
        rig.machine->handleFlagsChanged(0);
        rig.clock.advance(100);
        rig.machine->handleFlagsChanged(ModifierFlag::control);
        // Control stays down here: the 250 ms run from the second press, not from its release. At
        // 249 ms nothing may have fired, and the next millisecond brings the action.
        rig.clock.advance(249);
        QVERIFY(rig.log.isEmpty());
        rig.clock.advance(1);
        QCOMPARE(rig.log, QStringList {"double"});
        rig.machine->handleFlagsChanged(0);
    }

    void keys_data()
    {
        QTest::addColumn<bool>("recording");
        QTest::addColumn<bool>("agentIdle");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("hotkey");
        QTest::addColumn<QStringList>("actions");
        const int ctrl = int(ModifierFlag::control);
        // The event itself carries no modifier; that a recording runs is known from the earlier
        // flags report in keys().
        QTest::newRow("Space while recording")
            << true << true << int(KeyCode::space) << 0 << false << QStringList {"cycle"};
        QTest::newRow("Space otherwise")
            << false << true << int(KeyCode::space) << 0 << false << QStringList {};
        QTest::newRow("Escape, agent busy")
            << false << false << int(KeyCode::escape) << 0 << false << QStringList {"endAgent"};
        QTest::newRow("Escape, agent idle")
            << false << true << int(KeyCode::escape) << 0 << false << QStringList {};
        // With Control alone, Space works as a switch: it starts an idle agent and, in the next
        // row, ends a busy one. Both times the key is reported as taken.
        QTest::newRow("Control+Space, idle")
            << false << true << int(KeyCode::space) << ctrl << true << QStringList {"startAgent"};
        QTest::newRow("Control+Space, busy")
            << false << false << int(KeyCode::space) << ctrl << true << QStringList {"endAgent"};
        // One more modifier makes it a different shortcut, so the machine must neither act nor
        // claim the key.
        QTest::newRow("Control+Shift+Space") << false << true << int(KeyCode::space)
                                             << int(ctrl | ModifierFlag::shift) << false << QStringList {};
        QTest::newRow("Control+Super+Space") << false << true << int(KeyCode::space)
                                             << int(ctrl | ModifierFlag::command) << false << QStringList {};
    }

    void keys()
    {
        QFETCH(bool, recording);
        QFETCH(bool, agentIdle);
        QFETCH(int, keyCode);
        QFETCH(int, modifiers);
        QFETCH(bool, hotkey);
        QFETCH(QStringList, actions);
        Rig rig;
        // A 400 ms hold starts a recording, and clearing the log leaves only what the key itself
        // causes.
        if (recording) {
            rig.machine->handleFlagsChanged(ModifierFlag::control);
            rig.clock.advance(400);
            rig.log.clear();
        }
        // Set after the hold, because a busy agent would keep the recording from starting.
        rig.agentIdle = agentIdle;
        const KeyEvent event {quint16(keyCode), quint32(modifiers)};
        // All three handlers get the same event, so a row also shows that the ones it does not
        // concern stay silent.
        rig.machine->handleVoiceSpaceKey(event);
        rig.machine->handleEscapeKey(event);
        QCOMPARE(rig.machine->handleAgentHotkey(event), hotkey);
        // Gives actions put off on the clock a chance to run before the log is compared.
        rig.clock.advance(10);
        QCOMPARE(rig.log, actions);
    }
};

QTEST_GUILESS_MAIN(TestControlTapMachine)
#include "tst_controltapmachine.moc"
