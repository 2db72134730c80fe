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
using tovella::test::TestTargetApp;

namespace {
QString textOf(const QJsonObject &state)
{
    return state.value(QStringLiteral("text")).toString();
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
        QVERIFY(m_synthesizer.post(KeySynthesizer::Key::V, true));
        // The target asks this process for the text while the wait runs the event loop.
        QVERIFY(targetHolds(QStringLiteral("pasted through Control+V ✓")));
    }

    void controlCCopiesTheSelection()
    {
        QVERIFY(m_target.setText(QStringLiteral("copy me"), true));
        m_pasteboard.clearContents();
        QVERIFY(m_synthesizer.post(KeySynthesizer::Key::C, true, 50));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_pasteboard.string(), std::optional<QString>(QStringLiteral("copy me")), 10'000);
    }

    void rightLeavesTheSelectionAndReturnConfirms()
    {
        QVERIFY(m_target.setText(QStringLiteral("abc"), true));
        QVERIFY(m_synthesizer.post(KeySynthesizer::Key::Right, false));
        m_pasteboard.setString(QStringLiteral("+"));
        QVERIFY(m_synthesizer.post(KeySynthesizer::Key::V, true));
        // Without the Right arrow the paste would have replaced the selection.
        QVERIFY(targetHolds(QStringLiteral("abc+")));
        QVERIFY(m_synthesizer.post(KeySynthesizer::Key::Return, false));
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
        QVERIFY(m_synthesizer.post(KeySynthesizer::Key::V, true));
        QVERIFY(targetHolds(QStringLiteral("found the moved key")));
    }

    void keysWithoutControlTypeNoShortcut()
    {
        QVERIFY(m_target.setText(QStringLiteral("x"), false));
        QVERIFY(m_synthesizer.post(KeySynthesizer::Key::C, false));
        QVERIFY(m_synthesizer.post(KeySynthesizer::Key::V, false));
        QVERIFY(targetHolds(QStringLiteral("xcv")));
    }
};

QTEST_MAIN(XTestKeySynthesizerTest)
#include "tst_xtestkeysynthesizer.moc"
