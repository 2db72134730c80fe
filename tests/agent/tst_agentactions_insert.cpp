// Inserting the agent's text into the window the user was in, on a real X
// display: another application (the test target) is that window, and a
// window of this process stands for Tovella's own, which has the focus when
// the action runs.
#include "AwaitTask.h"
#include "FakeDesktopOpener.h"
#include "TestTargetApp.h"
#include "agent/AgentErrors.h"
#include "agent/AgentService.h"
#include "agent/AppleScriptBridge.h"
#include "model/TextOutput.h"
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

// Here the windows, the clipboard, the keys and accessibility are real, and only the opener is a
// fake. The target runs as a program of its own, so its changes arrive with a delay and the tests
// poll for them.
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
    void secretClipboardStaysOutOfThePrompt();

private:
    std::unique_ptr<AppleScriptBridge> bridge(Accessibility *accessibility);
    // Starts the target, reads its context as a conversation start does,
    // then moves the focus to this process's window.
    bool recordTargetAndLeaveIt(AppleScriptBridge &bridge, const QString &text);
    QString insert(AppleScriptBridge &bridge, const QString &text);

    // The order of these members matters: the workspace is handed to m_running, and the clipboard,
    // keys, windows and accessibility to m_output, so each must be built before its user.
    XdgWorkspace m_workspace;
    X11RunningApplications m_running {&m_workspace};
    QtPasteboard m_pasteboard;
    XTestKeySynthesizer m_keys {Clock::system()};
    AtspiAccessibility m_accessibility;
    TextOutput m_output {&m_pasteboard, &m_keys, Clock::system(), &m_running, &m_accessibility};
    test::FakeDesktopOpener m_opener;
    std::unique_ptr<TestTargetApp> m_target;
    QLineEdit m_own;
};

void AgentInsertTest::initTestCase()
{
    m_own.setWindowTitle(QStringLiteral("Tovella agent"));
    m_own.resize(300, 60);
    m_own.show();
    // The window has to be on the screen before any test can move the focus to it.
    QVERIFY(QTest::qWaitForWindowExposed(&m_own));
}

void AgentInsertTest::init()
{
    // Each test gets a new target, so text and clipboard contents do not carry over.
    m_target = std::make_unique<TestTargetApp>();
}

void AgentInsertTest::cleanup()
{
    // After windowClosed() the target has already quit, so this call must bear being repeated.
    m_target->quit();
    m_target.reset();
}

// Fills in only what inserting text uses. A null accessibility closes that road for the action and
// leaves it the paste.
std::unique_ptr<AppleScriptBridge> AgentInsertTest::bridge(Accessibility *accessibility)
{
    AppleScriptBridge::Desktop desktop;
    desktop.opener = &m_opener;
    desktop.pasteboard = &m_pasteboard;
    desktop.clock = Clock::system();
    desktop.running = &m_running;
    desktop.accessibility = accessibility;
    desktop.keys = &m_keys;
    desktop.output = &m_output;
    desktop.ownProcessId = QCoreApplication::applicationPid();
    return std::make_unique<AppleScriptBridge>(desktop);
}

// Returns false instead of using QVERIFY, which can only leave a function that returns nothing.
// The callers check the result.
bool AgentInsertTest::recordTargetAndLeaveIt(AppleScriptBridge &bridge, const QString &text)
{
    TestTargetApp::Options options;
    options.text = text;
    if (!m_target->start(options) || !m_target->activateAndWait())
        return false;
    // The window manager names the active window a moment later.
    const quint64 window = m_target->window();
    // Reading the context too early would record whichever window was in front before the target.
    if (!QTest::qWaitFor(
            [&] {
                const auto front = m_running.frontmostApplication();
                return front && front->window == window;
            },
            10'000))
        return false;
    const auto context = bridge.currentAppContext();
    // Makes sure the bridge recorded the target itself, since a later failure to insert would
    // otherwise be hard to trace.
    if (!context || bridge.previousFrontApp()->window != m_target->window())
        return false;
    FrontmostApplication own;
    own.window = m_own.winId();
    own.processId = QCoreApplication::applicationPid();
    // The answer is not looked at: the wait below decides whether the focus has really moved.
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
    // Waits on the system clock, so the pauses of the action take their real time here.
    return test::awaitTask(action->execute());
}

void AgentInsertTest::byAccessibility()
{
    auto agent = bridge(&m_accessibility);
    QVERIFY(recordTargetAndLeaveIt(*agent, QStringLiteral("Dear Sam, ")));
    m_pasteboard.setString(QStringLiteral("earlier"));
    QCOMPARE(insert(*agent, QStringLiteral("thanks!")), QStringLiteral("Text inserted"));
    // The target is another process and may show the text a moment after the action has finished,
    // hence the repeated check.
    QTRY_COMPARE(m_target->text(), QStringLiteral("Dear Sam, thanks!"));
    QCOMPARE(m_pasteboard.string(), QStringLiteral("earlier"));
}

void AgentInsertTest::byPaste()
{
    // Without the accessibility road the text is pasted into the window.
    auto agent = bridge(nullptr);
    QVERIFY(recordTargetAndLeaveIt(*agent, QString()));
    // What a password manager copied, owned by the other application.
    const TestTargetApp::Formats secret {{QStringLiteral("text/plain"), QByteArray("hunter2")},
        {QStringLiteral("x-kde-passwordManagerHint"), QByteArray("secret")}};
    QVERIFY(m_target->setClipboard(secret));
    // The clipboard passes between processes. Inserting before the mark has arrived would save and
    // restore older contents.
    QTRY_VERIFY(m_pasteboard.hasFormat(QStringLiteral("x-kde-passwordManagerHint")));
    QCOMPARE(insert(*agent, QStringLiteral("pasted text")), QStringLiteral("Text inserted"));
    QTRY_COMPARE(m_target->text(), QStringLiteral("pasted text"));
    // The user's clipboard is back once the paste is done, mark and all, as
    // the other application reads it.
    QCOMPARE(m_pasteboard.string(), QStringLiteral("hunter2"));
    // Compares every format as the target reads it. If the mark were lost, a clipboard manager
    // could keep the password in its history.
    QCOMPARE(m_target->clipboard(), std::optional(secret));
}

void AgentInsertTest::windowClosed()
{
    auto agent = bridge(&m_accessibility);
    QVERIFY(recordTargetAndLeaveIt(*agent, QStringLiteral("x")));
    // The target goes only after it was recorded, so the bridge holds a window that no longer
    // exists.
    m_target->quit();
    m_own.setText(QStringLiteral("own"));
    QCOMPARE(insert(*agent, QStringLiteral("lost text")), QStringLiteral("clipboard_fallback"));
    QCOMPARE(m_pasteboard.string(), QStringLiteral("lost text"));
    // Nothing went into Tovella's own window either.
    QCOMPARE(m_own.text(), QStringLiteral("own"));
}

void AgentInsertTest::secretClipboardStaysOutOfThePrompt()
{
    // Another application owns the clipboard; a conversation start reads it.
    auto agent = bridge(nullptr);
    // The service gets the same clipboard the target writes to, as that is where its prompt takes
    // the copied text from.
    AgentService service(*agent, nullptr, nullptr, &m_pasteboard, Clock::system());
    QVERIFY(m_target->start());
    // One round: copy, wait until the text has arrived, start a conversation, take its prompt and
    // end it, so that the next round starts afresh. The plain text must come first in the list,
    // because the wait compares the clipboard with the first entry.
    const auto promptAfterCopying = [&](const TestTargetApp::Formats &formats) {
        const QByteArray text = formats.first().second;
        if (!m_target->setClipboard(formats)
            || !QTest::qWaitFor([&] { return m_pasteboard.string() == QString::fromUtf8(text); }, 10'000))
            return QStringLiteral("(the clipboard never changed)");
        service.startConversation();
        const QString prompt = service.systemPrompt();
        service.endConversation();
        return prompt;
    };
    // Unmarked text has to appear in the prompt. Without this the check on the password would also
    // pass if the clipboard were never read.
    QVERIFY(promptAfterCopying({{QStringLiteral("text/plain"), QByteArray("shared words")}})
                .contains(QStringLiteral("shared words")));
    const QString prompt = promptAfterCopying({{QStringLiteral("text/plain"), QByteArray("hunter2")},
        {QStringLiteral("x-kde-passwordManagerHint"), QByteArray("secret")}});
    QVERIFY(!prompt.contains(QStringLiteral("hunter2")));
    // Rules out that the password is absent only because the copy never arrived and no prompt was
    // made.
    QVERIFY(!prompt.contains(QStringLiteral("(the clipboard never changed)")));
}

// Widgets and the real clipboard need a full QApplication, and so a display.
QTEST_MAIN(AgentInsertTest)
#include "tst_agentactions_insert.moc"
