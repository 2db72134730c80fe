#include "ManualClock.h"
#include "TestTargetApp.h"
#include "platform/desktop/QtPasteboard.h"
#include "platform/desktop/XTestKeySynthesizer.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>

#include "X11TestKeys.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace tovella;
using tovella::test::ManualClock;
using tovella::test::TestTargetApp;

namespace {
QString textOf(const QJsonObject &state)
{
    return state.value(QStringLiteral("text")).toString();
}

// Which of the keys are down on the X server now, as another client sees it.
QStringList keysDown(Display *dpy, const QList<QPair<QString, KeySym>> &keys)
{
    char map[32] = {};
    XQueryKeymap(dpy, map);
    QStringList down;
    for (const auto &[name, keysym] : keys) {
        const int code = XKeysymToKeycode(dpy, keysym);
        if (map[code / 8] & (1 << (code % 8)))
            down << name;
    }
    return down;
}
} // namespace

// Keystrokes posted through XTest into another application's focused line edit.
class XTestKeySynthesizerTest : public QObject
{
    Q_OBJECT
private:
    TestTargetApp m_target;
    QtPasteboard m_pasteboard;
    XTestKeySynthesizer m_synthesizer;

    bool targetHolds(const QString &text)
    {
        return m_target.waitForState([&](const QJsonObject &s) { return textOf(s) == text; });
    }

    // Posts a keystroke and runs the event loop until its release went out.
    bool post(KeySynthesizer::Chord chord, int pauseMs = 0)
    {
        std::optional<bool> posted;
        m_synthesizer.post(chord, pauseMs, [&](bool ok) { posted = ok; });
        (void)QTest::qWaitFor([&] { return posted.has_value(); }, 10'000);
        return posted.value_or(false);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_target.start()); }

    void init()
    {
        QVERIFY(m_target.setText(QString(), false));
        QVERIFY(m_target.activateAndWait());
    }

    void controlVPastesTheClipboard()
    {
        m_pasteboard.setString(QStringLiteral("pasted through Control+V ✓"));
        QVERIFY(post({KeySynthesizer::Key::V, KeySynthesizer::control}));
        // The target asks this process for the text while the wait runs the event loop.
        QVERIFY(targetHolds(QStringLiteral("pasted through Control+V ✓")));
    }

    // The paste that terminals take: Shift+Insert pastes in a Qt line edit too.
    void shiftInsertPastes()
    {
        m_pasteboard.setString(QStringLiteral("pasted through Shift+Insert"));
        QVERIFY(post({KeySynthesizer::Key::Insert, KeySynthesizer::shift}, 50));
        QVERIFY(targetHolds(QStringLiteral("pasted through Shift+Insert")));
    }

    void controlCCopiesTheSelection()
    {
        QVERIFY(m_target.setText(QStringLiteral("copy me"), true));
        m_pasteboard.clearContents();
        QVERIFY(post({KeySynthesizer::Key::C, KeySynthesizer::control}, 50));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_pasteboard.string(), std::optional<QString>(QStringLiteral("copy me")), 10'000);
    }

    void rightLeavesTheSelectionAndReturnConfirms()
    {
        QVERIFY(m_target.setText(QStringLiteral("abc"), true));
        QVERIFY(post({KeySynthesizer::Key::Right}));
        m_pasteboard.setString(QStringLiteral("+"));
        QVERIFY(post({KeySynthesizer::Key::V, KeySynthesizer::control}));
        // Without the Right arrow the paste would have replaced the selection.
        QVERIFY(targetHolds(QStringLiteral("abc+")));
        QVERIFY(post({KeySynthesizer::Key::Return}));
        QVERIFY(m_target.waitForState(
            [](const QJsonObject &s) { return s.value(QStringLiteral("returns")).toInt() == 1; }));
    }

    void followsTheKeyboardMapping()
    {
        // Move "v" to another key, as a different layout would.
        Display *dpy = XOpenDisplay(nullptr);
        QVERIFY(dpy);
        const auto close = qScopeGuard([&] { XCloseDisplay(dpy); });
        const int usual = XKeysymToKeycode(dpy, XK_v);
        const int spare = test::spareKeycode(dpy);
        int perKeycode = 0;
        KeySym *map = XGetKeyboardMapping(dpy, ::KeyCode(usual), 1, &perKeycode);
        QList<KeySym> original(map, map + perKeycode);
        XFree(map);
        QVERIFY(usual && spare);
        KeySym v[2] = {XK_v, XK_V};
        KeySym none[2] = {NoSymbol, NoSymbol};
        XChangeKeyboardMapping(dpy, spare, 2, v, 1);
        XChangeKeyboardMapping(dpy, usual, 2, none, 1);
        XSync(dpy, False);
        const auto restore = qScopeGuard([&] {
            XChangeKeyboardMapping(dpy, usual, perKeycode, original.data(), 1);
            XChangeKeyboardMapping(dpy, spare, 2, none, 1);
            XSync(dpy, False);
        });

        m_pasteboard.setString(QStringLiteral("found the moved key"));
        QVERIFY(post({KeySynthesizer::Key::V, KeySynthesizer::control}));
        QVERIFY(targetHolds(QStringLiteral("found the moved key")));
    }

    // The press goes out at once, the release when the clock says so; a
    // keystroke asked for meanwhile waits for it. Nothing sleeps.
    void releasesFromATimerAndKeepsKeystrokesInOrder()
    {
        ManualClock clock;
        XTestKeySynthesizer keys(&clock);
        Display *dpy = XOpenDisplay(nullptr);
        QVERIFY(dpy);
        const auto close = qScopeGuard([&] { XCloseDisplay(dpy); });
        const QList<QPair<QString, KeySym>> watched {
            {"Control", XK_Control_L}, {"Shift", XK_Shift_L}, {"c", XK_c}, {"v", XK_v}};
        QStringList done;
        m_pasteboard.setString(QStringLiteral("one"));

        keys.post({KeySynthesizer::Key::C, KeySynthesizer::control | KeySynthesizer::shift}, 50,
            [&](bool ok) { done << QStringLiteral("copy %1").arg(ok); });
        keys.post({KeySynthesizer::Key::V, KeySynthesizer::control}, 0,
            [&](bool ok) { done << QStringLiteral("paste %1").arg(ok); });
        QCOMPARE(keysDown(dpy, watched), (QStringList {"Control", "Shift", "c"}));
        clock.advance(49);
        QCOMPARE(keysDown(dpy, watched), (QStringList {"Control", "Shift", "c"}));
        QVERIFY(done.isEmpty());
        clock.advance(1);
        QCOMPARE(done, (QStringList {"copy 1", "paste 1"}));
        QCOMPARE(keysDown(dpy, watched), QStringList());
        // The paste went after the copy's release, as a plain Control+V.
        QVERIFY(targetHolds(QStringLiteral("one")));

        // Destroyed with a release due: nothing is left down.
        {
            XTestKeySynthesizer pending(&clock);
            pending.post({KeySynthesizer::Key::C, KeySynthesizer::control}, 50);
            QCOMPARE(keysDown(dpy, watched), (QStringList {"Control", "c"}));
        }
        QCOMPARE(keysDown(dpy, watched), QStringList());
    }

    void keysWithoutControlTypeNoShortcut()
    {
        QVERIFY(m_target.setText(QStringLiteral("x"), false));
        QVERIFY(post({KeySynthesizer::Key::C}));
        QVERIFY(post({KeySynthesizer::Key::V}));
        QVERIFY(targetHolds(QStringLiteral("xcv")));
    }
};

QTEST_MAIN(XTestKeySynthesizerTest)
#include "tst_xtestkeysynthesizer.moc"
