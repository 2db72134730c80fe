#include "platform/desktop/X11InputMonitor.h"
#include "platform/desktop/XTestKeySynthesizer.h"

#include <QScopeGuard>
#include <QTest>

#include "X11TestKeys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace tovella;

Q_DECLARE_METATYPE(tovella::KeyEvent)

namespace {

constexpr KeySym kFnKeysym = 0x10081000 + 0x1D0; // XF86XK_Fn

// Another X client typing: XTest events posted on a connection of its own,
// as a remote-desktop server or an automation tool would.
class OtherClient
{
public:
    OtherClient() { m_display = XOpenDisplay(nullptr); }
    ~OtherClient()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool isOpen() const { return m_display; }
    Display *display() const { return m_display; }

    int keycode(KeySym keysym) const { return XKeysymToKeycode(m_display, keysym); }
    void key(KeySym keysym, bool press) { keycodeEvent(keycode(keysym), press); }
    void keycodeEvent(int keycode, bool press)
    {
        XTestFakeKeyEvent(m_display, unsigned(keycode), press, CurrentTime);
        XSync(m_display, False);
    }
    void tap(KeySym keysym)
    {
        key(keysym, true);
        key(keysym, false);
    }

private:
    Display *m_display = nullptr;
};

// What the monitor reported, in order, as text that a failure shows plainly.
class Recorder : public QObject
{
public:
    explicit Recorder(InputMonitor *monitor)
    {
        connect(monitor, &InputMonitor::flagsChanged, this,
            [this](quint32 flags) { events << QStringLiteral("flags %1").arg(flags, 0, 16); });
        connect(monitor, &InputMonitor::keyDown, this, [this](const KeyEvent &event) {
            events << QStringLiteral("key %1 %2").arg(event.keyCode).arg(event.modifierFlags, 0, 16);
        });
    }
    // Waits until count events arrived (or a bounded time passed) and hands them over.
    QStringList take(qsizetype count)
    {
        // A shortfall shows in the comparison that follows.
        (void)QTest::qWaitFor([&] { return events.size() >= count; }, 10'000);
        return std::exchange(events, {});
    }
    QStringList events;
};

// Posts a keystroke and runs the event loop until its release went out.
bool postAndWait(KeySynthesizer &keys, KeySynthesizer::Chord chord, int pauseMs = 0)
{
    std::optional<bool> posted;
    keys.post(chord, pauseMs, [&](bool ok) { posted = ok; });
    (void)QTest::qWaitFor([&] { return posted.has_value(); }, 10'000);
    return posted.value_or(false);
}

QString flags(quint32 value)
{
    return QStringLiteral("flags %1").arg(value, 0, 16);
}
QString key(quint16 code, quint32 modifiers)
{
    return QStringLiteral("key %1 %2").arg(code).arg(modifiers, 0, 16);
}

} // namespace

// The monitor on the real X server (the test session's Xvfb), fed by XTest
// events of a second X client.
class X11InputMonitorTest : public QObject
{
    Q_OBJECT
private:
    OtherClient m_other;

private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_other.isOpen(), "needs an X display"); }

    void reportsEachModifierKey_data()
    {
        QTest::addColumn<quint64>("keysym");
        QTest::addColumn<quint32>("bit");
        QTest::newRow("left Control") << quint64(XK_Control_L) << ModifierFlag::control;
        QTest::newRow("right Control") << quint64(XK_Control_R) << ModifierFlag::control;
        QTest::newRow("Shift") << quint64(XK_Shift_L) << ModifierFlag::shift;
        QTest::newRow("Alt") << quint64(XK_Alt_L) << ModifierFlag::option;
        QTest::newRow("Super") << quint64(XK_Super_L) << ModifierFlag::command;
    }
    void reportsEachModifierKey()
    {
        QFETCH(quint64, keysym);
        QFETCH(quint32, bit);
        QVERIFY(m_other.keycode(keysym) != 0);
        X11InputMonitor monitor;
        QVERIFY(monitor.start());
        Recorder recorder(&monitor);
        m_other.tap(keysym);
        QCOMPARE(recorder.take(2), (QStringList {flags(bit), flags(0)}));
    }

    void combinesModifiersAndNamesKeys()
    {
        X11InputMonitor monitor;
        QVERIFY(monitor.start());
        Recorder recorder(&monitor);
        const quint32 control = ModifierFlag::control;
        const quint32 controlShift = ModifierFlag::control | ModifierFlag::shift;
        m_other.key(XK_Control_L, true);
        m_other.key(XK_Shift_L, true);
        m_other.tap(XK_space);
        m_other.tap(XK_Escape);
        m_other.tap(XK_a);
        m_other.key(XK_Shift_L, false);
        // Both Control keys down: letting go of one keeps Control held.
        m_other.key(XK_Control_R, true);
        m_other.key(XK_Control_L, false);
        m_other.key(XK_Control_R, false);
        QCOMPARE(recorder.take(9),
            (QStringList {flags(control), flags(controlShift), key(KeyCode::space, controlShift),
                key(KeyCode::escape, controlShift), key(KeyCode::other, controlShift), flags(control),
                flags(control), flags(control), flags(0)}));
    }

    void reportsFnOnlyWhereAKeyIsMappedToIt()
    {
        // Give an unused key code the fn symbol, as keyboards with a visible fn key do.
        Display *dpy = m_other.display();
        const int spare = test::spareKeycode(dpy);
        QVERIFY(spare);

        X11InputMonitor monitor;
        QVERIFY(monitor.start());
        Recorder recorder(&monitor);
        m_other.keycodeEvent(spare, true);
        m_other.keycodeEvent(spare, false);
        QCOMPARE(recorder.take(1), (QStringList {key(KeyCode::other, 0)}));

        KeySym fn = kFnKeysym;
        XChangeKeyboardMapping(dpy, spare, 1, &fn, 1);
        XSync(dpy, False);
        const auto restore = qScopeGuard([&] {
            KeySym none = NoSymbol;
            XChangeKeyboardMapping(dpy, spare, 1, &none, 1);
            XSync(dpy, False);
        });
        m_other.keycodeEvent(spare, true);
        m_other.keycodeEvent(spare, false);
        QCOMPARE(recorder.take(2), (QStringList {flags(ModifierFlag::function), flags(0)}));
    }

    void ignoresTheKeystrokesItsOwnProcessPosts()
    {
        X11InputMonitor monitor;
        QVERIFY(monitor.start());
        X11InputMonitor second;
        QVERIFY(second.start());
        Recorder recorder(&monitor);
        Recorder secondRecorder(&second);
        XTestKeySynthesizer synthesizer;
        // Into whatever has the focus; this test has no window of its own.
        QVERIFY(postAndWait(synthesizer, {KeySynthesizer::Key::Right, KeySynthesizer::control}));
        QVERIFY(postAndWait(synthesizer, {KeySynthesizer::Key::Return, KeySynthesizer::noModifier}, 20));
        // Another client's Control in between ours is the user's and counts.
        m_other.tap(XK_Control_L);
        QVERIFY(postAndWait(
            synthesizer, {KeySynthesizer::Key::C, KeySynthesizer::control | KeySynthesizer::shift}));
        m_other.tap(XK_Escape);
        const QStringList expected {flags(ModifierFlag::control), flags(0), key(KeyCode::escape, 0)};
        QCOMPARE(recorder.take(3), expected);
        QCOMPARE(secondRecorder.take(3), expected);
        // Nothing of ours came late either.
        m_other.tap(XK_space);
        QCOMPARE(recorder.take(1), (QStringList {key(KeyCode::space, 0)}));
    }

    // Left and right clicks come with their place and their time; a wheel
    // step is a button but no click.
    void reportsWhereAndWhenItIsClicked()
    {
        X11InputMonitor monitor;
        QVERIFY(monitor.start());
        QList<PointerPress> clicks;
        int buttons = 0;
        connect(
            &monitor, &InputMonitor::mouseDown, this, [&](const PointerPress &press) { clicks << press; });
        connect(&monitor, &InputMonitor::buttonDown, this, [&] { ++buttons; });
        Display *dpy = m_other.display();
        const auto click = [&](QPoint at, unsigned int button) {
            XTestFakeMotionEvent(dpy, -1, at.x(), at.y(), CurrentTime);
            XTestFakeButtonEvent(dpy, button, True, CurrentTime);
            XTestFakeButtonEvent(dpy, button, False, 2);
            XSync(dpy, False);
            const int before = buttons;
            return QTest::qWaitFor([&] { return buttons > before; }, 10'000);
        };
        QVERIFY(click(QPoint(120, 80), 1));
        QVERIFY(click(QPoint(400, 300), 3));
        QVERIFY(click(QPoint(10, 20), 4));
        QCOMPARE(clicks.size(), 2);
        QCOMPARE(clicks[0].position, QPointF(120, 80));
        QCOMPARE(clicks[1].position, QPointF(400, 300));
        QVERIFY(clicks[0].time != 0);
        QVERIFY(clicks[1].time > clicks[0].time);
    }

    void stopsAndStartsAgain()
    {
        X11InputMonitor monitor;
        QVERIFY(monitor.start());
        QVERIFY(monitor.start());
        Recorder recorder(&monitor);
        monitor.stop();
        QVERIFY(!monitor.isRunning());
        m_other.tap(XK_Escape);
        QVERIFY(monitor.start());
        m_other.tap(XK_space);
        QCOMPARE(recorder.take(1), (QStringList {key(KeyCode::space, 0)}));
    }

    void failsToStartWithoutAnXServer()
    {
        const QByteArray display = qgetenv("DISPLAY");
        qputenv("DISPLAY", ":9876");
        X11InputMonitor monitor;
        const bool started = monitor.start();
        qputenv("DISPLAY", display);
        QVERIFY(!started);
        QVERIFY(!monitor.isRunning());
    }
};

QTEST_GUILESS_MAIN(X11InputMonitorTest)
#include "tst_x11inputmonitor.moc"
