// The shell's keyboard on a real X display: the XInput2 monitor watches what
// another client types through XTest, as a person at the keyboard would, and
// the shell acts on it (or, for chords and Tovella's own windows, does not).

#include "FakeAccessibility.h"
#include "FakeKeySynthesizer.h"
#include "FakePasteboard.h"
#include "TestTargetApp.h"
#include "agent/AgentInputBar.h"
#include "agent/AgentOverlayView.h"
#include "agent/AgentOverlayWindowController.h"
#include "agent/AgentService.h"
#include "app/AppDelegate.h"
#include "app/ControlTapMachine.h"
#include "platform/Workspace.h"
#include "platform/desktop/X11InputMonitor.h"
#include "platform/desktop/X11RunningApplications.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace tovella;
using namespace tovella::test;

namespace {

// Another X client typing. Each step is a key or button with the delay the
// server waits before it, so a sequence keeps its timing whatever the load
// on this process.
class Typist
{
public:
    struct Step
    {
        KeySym keysym = 0; // 0: a pointer button
        unsigned button = 0;
        bool press = true;
        unsigned long delayMs = 0;
    };

    Typist() { m_display = XOpenDisplay(nullptr); }
    ~Typist()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isOpen() const { return m_display; }
    Display *display() const { return m_display; }

    void play(const QList<Step> &steps)
    {
        for (const Step &step : steps) {
            if (step.keysym)
                XTestFakeKeyEvent(
                    m_display, XKeysymToKeycode(m_display, step.keysym), step.press, step.delayMs);
            else
                XTestFakeButtonEvent(m_display, step.button, step.press, step.delayMs);
        }
        XSync(m_display, False);
    }

private:
    Display *m_display = nullptr;
};

using Steps = QList<Typist::Step>;

Steps key(KeySym keysym, unsigned long pressDelay = 0, unsigned long releaseDelay = 20)
{
    return {{keysym, 0, true, pressDelay}, {keysym, 0, false, releaseDelay}};
}
Steps button(unsigned number, unsigned long pressDelay = 20)
{
    return {{0, number, true, pressDelay}, {0, number, false, 20}};
}
// Control held around the inner steps, pressed pressDelay after what came before.
Steps withControl(const Steps &inner, unsigned long pressDelay = 0)
{
    Steps out {{XK_Control_L, 0, true, pressDelay}};
    out += inner;
    out.append({XK_Control_L, 0, false, 30});
    return out;
}
// Two Control taps, presses 100 ms apart.
Steps doubleTap()
{
    return key(XK_Control_L, 0, 40) + key(XK_Control_L, 60, 40);
}

} // namespace

Q_DECLARE_METATYPE(Steps)

class TestShellKeyboard : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    Typist m_typist;
    X11InputMonitor m_monitor;
    FakeKeySynthesizer m_keys;
    FakePasteboard m_pasteboard;
    FakeAccessibility m_accessibility;
    X11RunningApplications m_running {Workspace::shared()};
    std::unique_ptr<AppDelegate> m_delegate;
    TestTargetApp m_target;

    // What the shell's copy keystrokes were, after the sequence has had time
    // to end (the tap timer fires 0.25 s after the last press).
    QList<KeySynthesizer::Chord> copiesAfter(const Steps &steps)
    {
        m_keys.keystrokes.clear();
        m_typist.play(steps);
        QTest::qWait(600);
        QList<KeySynthesizer::Chord> chords;
        for (const auto &keystroke : m_keys.keystrokes)
            chords << keystroke.chord;
        return chords;
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toLocal8Bit());
        QVERIFY2(m_typist.isOpen(), "needs an X display");
        AppDelegate::Platform platform {
            &m_monitor, &m_keys, &m_pasteboard, &m_accessibility, &m_running, nullptr, nullptr};
        m_delegate = std::make_unique<AppDelegate>(platform);
        m_delegate->installMonitors();
        QVERIFY(m_monitor.isRunning());
        QVERIFY(m_target.start());
    }

    void cleanupTestCase()
    {
        m_delegate->tearDown();
        m_target.quit();
    }

    void init() { QVERIFY(m_target.activateAndWait()); }

    // Shortcuts made with Control are not taps, however quickly they follow
    // each other or a tap.
    void controlChordsAreNotTaps_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<int>("copies");
        QTest::newRow("a double tap") << doubleTap() << 1;
        QTest::newRow("Control+A, Control+C")
            << withControl(key(XK_a, 20)) + withControl(key(XK_c, 20), 100) << 0;
        QTest::newRow("Control+A, a tap") << withControl(key(XK_a, 20)) + key(XK_Control_L, 100, 40) << 0;
        QTest::newRow("Control+A, a double tap")
            << withControl(key(XK_a, 20)) + key(XK_Control_L, 100, 40) + key(XK_Control_L, 60, 40) << 1;
        QTest::newRow("Control+C, Control+V")
            << withControl(key(XK_c, 20)) + withControl(key(XK_v, 20), 100) << 0;
        QTest::newRow("Control+click, a tap") << withControl(button(1)) + key(XK_Control_L, 100, 40) << 0;
        QTest::newRow("a tap, Control+scroll") << key(XK_Control_L, 0, 40) + withControl(button(4), 60) << 0;
    }
    void controlChordsAreNotTaps()
    {
        QFETCH(Steps, steps);
        QFETCH(int, copies);
        const auto chords = copiesAfter(steps);
        QCOMPARE(chords.size(), copies);
        for (const auto &chord : chords)
            QCOMPARE(chord, (KeySynthesizer::Chord {KeySynthesizer::Key::C, KeySynthesizer::control}));
    }

    // Keys typed into a window of Tovella's are that window's: the global
    // monitor leaves them to the local handler.
    void ownWindowsKeepTheirKeys()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Tovella window"));
        auto *field = new QLineEdit(&window);
        window.resize(300, 80);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field, 5000);

        QVERIFY(copiesAfter(doubleTap()).isEmpty());
        QVERIFY(copiesAfter(key(XK_Control_L, 0, 50) + key(XK_Control_L, 50, 50) + key(XK_Control_L, 50, 50))
                    .isEmpty());
        QVERIFY(copiesAfter(key(XK_Control_L, 0, 500)).isEmpty()); // no voice hold either
        QVERIFY(!m_delegate->tapMachine()->isVoiceRecording());

        // Control+Space toggles the agent once: started, not started and ended.
        auto *agent = AgentService::shared();
        QVERIFY(agent->state().isIdle());
        m_typist.play(withControl(key(XK_space, 20)));
        QTRY_VERIFY_WITH_TIMEOUT(!agent->state().isIdle(), 5000);
        QTest::qWait(300);
        QVERIFY(!agent->state().isIdle());
        QCOMPARE(field->text(), QString());
        agent->endConversation();
        QTRY_VERIFY(agent->state().isIdle());

        // Back in the other application, taps count again.
        window.close();
        QVERIFY(m_target.activateAndWait());
        QCOMPARE(copiesAfter(doubleTap()).size(), 1);
    }

    void thePopoverKeepsItsKeys()
    {
        m_delegate->togglePopover();
        QVERIFY(m_delegate->isPopoverShown());
        QVERIFY(copiesAfter(doubleTap()).isEmpty());
        m_delegate->togglePopover();
        QVERIFY(!m_delegate->isPopoverShown());
        QVERIFY(m_target.activateAndWait());
        QCOMPARE(copiesAfter(doubleTap()).size(), 1);
    }

    // With the popover open (as it opens by itself when signed out), the
    // agent takes the keyboard from it: the popover closes, typed keys reach
    // the agent's field, and the first Escape ends the conversation.
    void theAgentTakesTheKeyboardFromThePopover()
    {
        auto *agent = AgentService::shared();
        // As finishing the launch makes it.
        AgentOverlayView *panel = AgentOverlayWindowController::shared()->overlayWindow();
        QLineEdit *field = panel->inputBar()->field();
        field->clear();
        m_delegate->togglePopover();
        QVERIFY(m_delegate->isPopoverShown());
        QTRY_VERIFY(QApplication::activePopupWidget());

        m_typist.play(withControl(key(XK_space, 20)));
        QTRY_VERIFY_WITH_TIMEOUT(agent->state().kind() == AgentState::Kind::ready, 5000);
        QVERIFY(!m_delegate->isPopoverShown());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(panel->isActiveWindow(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field, 5000);

        m_typist.play(key(XK_h, 20) + key(XK_i, 20));
        QTRY_COMPARE_WITH_TIMEOUT(field->text(), QStringLiteral("hi"), 5000);
        m_typist.play(key(XK_Escape, 20));
        QTRY_VERIFY_WITH_TIMEOUT(agent->state().isIdle(), 5000);
        QVERIFY(!panel->isVisible());
        QVERIFY(!m_delegate->isPopoverShown());
        field->clear();
    }

    // Asked for again from the popover, the existing settings window comes to
    // the front with no popup left above it.
    void settingsAskedAgainCloseThePopover()
    {
        QPointer<QWidget> settings = m_delegate->openSettings();
        QVERIFY(QTest::qWaitForWindowActive(settings));
        m_delegate->togglePopover();
        QTRY_VERIFY(QApplication::activePopupWidget());

        QCOMPARE(m_delegate->openSettings(), settings.data());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QVERIFY(!m_delegate->isPopoverShown());
        QVERIFY(QTest::qWaitForWindowActive(settings));
        delete settings.data();
    }
};

QTEST_MAIN(TestShellKeyboard)
#include "tst_shellkeyboard.moc"
