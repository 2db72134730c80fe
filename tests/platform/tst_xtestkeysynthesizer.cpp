#include "TestTargetApp.h"
#include "platform/desktop/QtPasteboard.h"
#include "platform/desktop/XTestKeySynthesizer.h"

#include <QGuiApplication>
#include <QTest>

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
