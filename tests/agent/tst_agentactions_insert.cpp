// Inserting the agent's text into the window the user was in, on a real X
// display: another application (the test target) is that window, and a
// window of this process stands for Tovella's own, which has the focus when
// the action runs.
#include "AwaitTask.h"
#include "FakeDesktopOpener.h"
#include "TestTargetApp.h"
#include "agent/AgentErrors.h"
#include "agent/AppleScriptBridge.h"
#include "platform/Clock.h"
#include "platform/XdgWorkspace.h"
#include "platform/desktop/AtspiAccessibility.h"
#include "platform/desktop/QtPasteboard.h"
#include "platform/desktop/X11RunningApplications.h"
#include "platform/desktop/XTestKeySynthesizer.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace tovella;
using tovella::test::TestTargetApp;

class AgentInsertTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void byAccessibility();
    void byPaste();
    void windowClosed();
    void sharedBridgeStartsEmpty();

private:
    std::unique_ptr<AppleScriptBridge> bridge(Accessibility *accessibility);
    // Starts the target, reads its context as a conversation start does,
    // then moves the focus to this process's window.
    bool recordTargetAndLeaveIt(AppleScriptBridge &bridge, const QString &text);
    QString insert(AppleScriptBridge &bridge, const QString &text);

    XdgWorkspace m_workspace;
    X11RunningApplications m_running {&m_workspace};
    QtPasteboard m_pasteboard;
    XTestKeySynthesizer m_keys {Clock::system()};
    AtspiAccessibility m_accessibility;
    test::FakeDesktopOpener m_opener;
    std::unique_ptr<TestTargetApp> m_target;
    QLineEdit m_own;
};

void AgentInsertTest::initTestCase()
{
    m_own.setWindowTitle(QStringLiteral("Tovella agent"));
    m_own.resize(300, 60);
    m_own.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_own));
}

void AgentInsertTest::init()
{
    m_target = std::make_unique<TestTargetApp>();
}

void AgentInsertTest::cleanup()
{
    m_target->quit();
    m_target.reset();
}

std::unique_ptr<AppleScriptBridge> AgentInsertTest::bridge(Accessibility *accessibility)
{
    AppleScriptBridge::Desktop desktop;
    desktop.opener = &m_opener;
    desktop.pasteboard = &m_pasteboard;
    desktop.clock = Clock::system();
    desktop.running = &m_running;
    desktop.accessibility = accessibility;
    desktop.keys = &m_keys;
    desktop.ownProcessId = QCoreApplication::applicationPid();
    return std::make_unique<AppleScriptBridge>(desktop);
}

bool AgentInsertTest::recordTargetAndLeaveIt(AppleScriptBridge &bridge, const QString &text)
{
    TestTargetApp::Options options;
    options.text = text;
    if (!m_target->start(options) || !m_target->activateAndWait())
        return false;
    // The window manager names the active window a moment later.
    const quint64 window = m_target->window();
    if (!QTest::qWaitFor(
            [&] {
                const auto front = m_running.frontmostApplication();
                return front && front->window == window;
            },
            10'000))
        return false;
    const auto context = bridge.currentAppContext();
    if (!context || bridge.previousFrontApp()->window != m_target->window())
        return false;
    FrontmostApplication own;
    own.window = m_own.winId();
    own.processId = QCoreApplication::applicationPid();
    m_running.activate(own);
    return QTest::qWaitFor(
        [this] {
            const auto front = m_running.frontmostApplication();
            return front && front->processId == QCoreApplication::applicationPid();
        },
        10'000);
}

QString AgentInsertTest::insert(AppleScriptBridge &bridge, const QString &text)
{
    auto action = bridge.execute({{"type", "insert_text"}, {"text", text}});
    return test::awaitTask(action->execute());
}

void AgentInsertTest::byAccessibility()
{
    auto agent = bridge(&m_accessibility);
    QVERIFY(recordTargetAndLeaveIt(*agent, QStringLiteral("Dear Sam, ")));
    m_pasteboard.setString(QStringLiteral("earlier"));
    QCOMPARE(insert(*agent, QStringLiteral("thanks!")), QStringLiteral("Text inserted"));
    QTRY_COMPARE(m_target->text(), QStringLiteral("Dear Sam, thanks!"));
    QCOMPARE(m_pasteboard.string(), QStringLiteral("earlier"));
}

void AgentInsertTest::byPaste()
{
    // Without the accessibility road the text is pasted into the window.
    auto agent = bridge(nullptr);
    QVERIFY(recordTargetAndLeaveIt(*agent, QString()));
    m_pasteboard.setString(QStringLiteral("earlier"));
    QCOMPARE(insert(*agent, QStringLiteral("pasted text")), QStringLiteral("Text inserted"));
    QTRY_COMPARE(m_target->text(), QStringLiteral("pasted text"));
    // The user's clipboard is back once the paste is done.
    QCOMPARE(m_pasteboard.string(), QStringLiteral("earlier"));
}

void AgentInsertTest::windowClosed()
{
    auto agent = bridge(&m_accessibility);
    QVERIFY(recordTargetAndLeaveIt(*agent, QStringLiteral("x")));
    m_target->quit();
    m_own.setText(QStringLiteral("own"));
    QCOMPARE(insert(*agent, QStringLiteral("lost text")), QStringLiteral("clipboard_fallback"));
    QCOMPARE(m_pasteboard.string(), QStringLiteral("lost text"));
    // Nothing went into Tovella's own window either.
    QCOMPARE(m_own.text(), QStringLiteral("own"));
}

void AgentInsertTest::sharedBridgeStartsEmpty()
{
    // A bridge on this desktop's implementations, as the application makes
    // it: no target yet, and scripts cannot run here.
    AppleScriptBridge bridge(AppleScriptBridge::systemDesktop());
    AppleScriptBridge *shared = &bridge;
    QCOMPARE(shared->insertTargetName(), QString());
    QVERIFY_THROWS_EXCEPTION(
        AppleScriptError, shared->runAppleScript(QStringLiteral("tell application \"Mail\"")));
    QCOMPARE(shared->mailAccounts(), QStringList());
}

QTEST_MAIN(AgentInsertTest)
#include "tst_agentactions_insert.moc"
