// Reads and writes a real Qt application over the accessibility bus: the
// window-context capture, the editable test and the accessibility insertion,
// against the small target program in tests/atspi_target.
#include "app/SelectionMonitor.h"
#include "model/TextInsertion.h"
#include "platform/desktop/AtspiAccessibility.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QUrl>

#include <csignal>

using namespace tovella;

namespace {

// Starts a small target program, talks to it line by line over its standard input and output, and
// checks what the accessibility reader sees of its window against what is expected there. One
// target and one reader serve the whole run, and Qt Test runs the slots in the order of their
// declaration. That order matters: the insertion changes the text that the first tests compare,
// the focus then moves to the notes, and the last test stops the process for a while.
constexpr int startTimeoutMs = 20'000;
constexpr int answerTimeoutMs = 10'000;
constexpr int resumeTimeoutMs = 60'000;

// Gives an empty string both for a missing element and for one without a role, so it can be polled
// while the bus shows no focus yet.
QString roleOf(const AXElementRef &element)
{
    return element ? element->attribute(AXAttribute::role).string().value_or(QString()) : QString();
}

} // namespace

class AtspiAccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void findsTheFocusedApplicationAndField();
    void windowContextLeavesOutThePassword();
    void passwordFieldAnswersNothing();
    void focusedLineEditIsEditable();
    void insertsAtTheCaret();
    void followsTheFocusToAnotherField();
    void hungApplicationGivesNothingSoon();

private:
    // Sends a command to the target and gives the line it answers with.
    QByteArray ask(const QByteArray &command, int timeoutMs = answerTimeoutMs);
    QByteArray nextLine(int timeoutMs = answerTimeoutMs);
    AXElementRef focusedElement();
    AXElementRef childWithTitle(const AXElementRef &parent, const QString &title);

    // Lives as long as the test object, so it is there when the focus moves, unlike the second
    // reader made in followsTheFocusToAnotherField.
    AtspiAccessibility m_accessibility;
    QProcess m_target;
};

void AtspiAccessibilityTest::initTestCase()
{
    // A failed check in this function makes Qt Test skip the test slots, so they can count on a
    // display, a bus that answers and a running target.
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "run inside scripts/with-test-session");
    QVERIFY2(m_accessibility.isTrusted(), "the accessibility bus is not switched on or does not answer");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These settings reach the child only: xcb gives it a real X11 window, and the two switches
    // below turn Qt's accessibility on without a screen reader running.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
    m_target.setProcessEnvironment(environment);
    // Error output goes straight to the test's own, while standard output stays readable here,
    // since it carries the answers.
    m_target.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_target.start(QStringLiteral(ATSPI_TARGET_PATH), {});
    QVERIFY2(m_target.waitForStarted(startTimeoutMs), qPrintable(m_target.errorString()));
    QCOMPARE(nextLine(), QByteArray("ready"));

    // The target is up; wait until the bus shows its field as the focus.
    QTRY_COMPARE_WITH_TIMEOUT(roleOf(focusedElement()), AXRole::textField, startTimeoutMs);
}

void AtspiAccessibilityTest::cleanupTestCase()
{
    // Qt Test also comes here when initTestCase failed, and then there may be no process to write
    // to.
    if (m_target.state() == QProcess::NotRunning)
        return;
    // The command is only buffered here; waitForFinished sends it while it waits. A target still
    // running after 10 s is killed.
    m_target.write("quit\n");
    if (!m_target.waitForFinished(answerTimeoutMs))
        m_target.kill();
}

QByteArray AtspiAccessibilityTest::nextLine(int timeoutMs)
{
    // One deadline covers the whole wait, so output arriving in pieces does not start the time
    // afresh: 4 s into a 10 s limit, the next wait gets 6 s at most.
    QDeadlineTimer deadline(timeoutMs);
    while (!m_target.canReadLine()) {
        // The wait also fails when the process has ended. The text returned then matches no answer
        // the tests expect, so the caller's comparison fails and shows it.
        if (deadline.hasExpired() || !m_target.waitForReadyRead(int(deadline.remainingTime())))
            return QByteArray("(no answer)");
    }
    return m_target.readLine().trimmed();
}

QByteArray AtspiAccessibilityTest::ask(const QByteArray &command, int timeoutMs)
{
    // Answers do not name their command, so the line must be read before the next command goes
    // out. The write is buffered and sent during the wait in nextLine.
    m_target.write(command + '\n');
    return nextLine(timeoutMs);
}

AXElementRef AtspiAccessibilityTest::focusedElement()
{
    const AXElementRef system = m_accessibility.systemWide();
    return system ? system->attribute(AXAttribute::focusedUIElement).element() : nullptr;
}

AXElementRef AtspiAccessibilityTest::childWithTitle(const AXElementRef &parent, const QString &title)
{
    // The parent must not be null, which the callers check first. Only direct children are
    // searched, and the first match wins; a child without a title gives an empty optional, which
    // equals no title.
    const auto children = parent->attribute(AXAttribute::children).elements();
    if (!children)
        return nullptr;
    for (const AXElementRef &child : *children) {
        if (child->attribute(AXAttribute::title).string() == title)
            return child;
    }
    return nullptr;
}

void AtspiAccessibilityTest::findsTheFocusedApplicationAndField()
{
    const AXElementRef system = m_accessibility.systemWide();
    const AXElementRef application = system->attribute(AXAttribute::focusedApplication).element();
    QVERIFY(application);
    QCOMPARE(application->attribute(AXAttribute::role).string(), AXRole::application);
    QCOMPARE(application->attribute(AXAttribute::title).string(), QStringLiteral("atspi_target"));

    const AXElementRef window = application->attribute(AXAttribute::focusedWindow).element();
    QVERIFY(window);
    QCOMPARE(window->attribute(AXAttribute::role).string(), AXRole::window);
    QCOMPARE(window->attribute(AXAttribute::title).string(), QStringLiteral("Accessibility target"));
    const AXElementRef mainWindow = application->attribute(AXAttribute::mainWindow).element();
    QVERIFY(mainWindow);
    QCOMPARE(mainWindow->attribute(AXAttribute::title).string(), QStringLiteral("Accessibility target"));

    const AXElementRef field = application->attribute(AXAttribute::focusedUIElement).element();
    QVERIFY(field);
    QCOMPARE(field->attribute(AXAttribute::title).string(), QStringLiteral("Street"));
    QCOMPARE(field->attribute(AXAttribute::value).string(), QStringLiteral("Hello from the line edit"));
    QCOMPARE(field->attribute(AXAttribute::editable).boolean(), true);
    QVERIFY(!field->attribute(AXAttribute::roleDescription).string().value_or(QString()).isEmpty());
    // A new line edit holds its caret at the end of its text.
    QCOMPARE(field->attribute(AXAttribute::selectedTextRange).range(), AXTextRange {24});
    // An empty selection must still be an answer: an empty optional would not equal the empty
    // string.
    QCOMPARE(field->attribute(AXAttribute::selectedText).string(), QString());
    QCOMPARE(field->isAttributeSettable(AXAttribute::value), true);

    // The label shows its text as its value.
    const AXElementRef label = childWithTitle(window, QStringLiteral("Shipping address"));
    QVERIFY(label);
    QCOMPARE(roleOf(label), AXRole::staticText);
    QCOMPARE(label->attribute(AXAttribute::value).string(), QStringLiteral("Shipping address"));
    QCOMPARE(label->isAttributeSettable(AXAttribute::value), false);
}

void AtspiAccessibilityTest::windowContextLeavesOutThePassword()
{
    SelectionMonitor monitor(m_accessibility);
    const auto context = monitor.captureWindowContext();
    QVERIFY(context);
    // The match is exact: the texts in this order, one to a line, the label's text once, and no
    // field titles such as Street or Password.
    QCOMPARE(*context, QStringLiteral("Shipping address\nHello from the line edit\nNotes in the text area"));
    QVERIFY(!context->contains(QStringLiteral("hunter2")));
}

void AtspiAccessibilityTest::passwordFieldAnswersNothing()
{
    const AXElementRef application
        = m_accessibility.systemWide()->attribute(AXAttribute::focusedApplication).element();
    QVERIFY(application);
    const AXElementRef window = application->attribute(AXAttribute::focusedWindow).element();
    QVERIFY(window);
    const AXElementRef password = childWithTitle(window, QStringLiteral("Password"));
    QVERIFY(password);
    QCOMPARE(roleOf(password), AXRole::secureTextField);
    // Asks for no answer at all, where the line edit's empty selection above still had to give a
    // string.
    QVERIFY(password->attribute(AXAttribute::value).isNone());
    QVERIFY(password->attribute(AXAttribute::selectedText).isNone());

    const AXElementRef notes = childWithTitle(window, QStringLiteral("Notes"));
    QVERIFY(notes);
    QCOMPARE(roleOf(notes), AXRole::textArea);
}

void AtspiAccessibilityTest::focusedLineEditIsEditable()
{
    TextInsertion insertion(m_accessibility);
    QVERIFY(insertion.isFocusedElementEditable());
}

void AtspiAccessibilityTest::insertsAtTheCaret()
{
    TextInsertion insertion(m_accessibility);
    // The caret still stands at 24, the end of the text. The inserted string has 12 characters but
    // 13 UTF-16 units, because the emoji takes two, so it covers text where the two counts differ.
    QVERIFY(insertion.insertTextViaAccessibility(QStringLiteral(" and more \u00e9\U0001F600")));

    const QString expected = QStringLiteral("Hello from the line edit and more \u00e9\U0001F600");
    // The answer is "text:" followed by the percent-encoded value, and mid(5) drops that prefix.
    // Asking the target shows that the field itself changed; the next line shows that the bus
    // reports the same.
    QCOMPARE(QUrl::fromPercentEncoding(ask("text").mid(5)), expected);
    QCOMPARE(focusedElement()->attribute(AXAttribute::value).string(), expected);
}

void AtspiAccessibilityTest::followsTheFocusToAnotherField()
{
    QCOMPARE(ask("focus-notes"), QByteArray("focused"));
    // The answer comes through the pipe and the focus change over the bus, so the one can arrive
    // before the other; the title is polled until both agree.
    QTRY_COMPARE_WITH_TIMEOUT(focusedElement() ? focusedElement()->attribute(AXAttribute::title).string()
                                               : std::optional<QString>(),
        std::optional(QStringLiteral("Notes")), answerTimeoutMs);
    QCOMPARE(roleOf(focusedElement()), AXRole::textArea);
    QVERIFY(TextInsertion(m_accessibility).isFocusedElementEditable());

    // A second reader that saw no focus event finds the focus by searching
    // the active window.
    AtspiAccessibility fresh;
    const AXElementRef found = fresh.systemWide()->attribute(AXAttribute::focusedUIElement).element();
    QVERIFY(found);
    QCOMPARE(found->attribute(AXAttribute::title).string(), QStringLiteral("Notes"));
}

void AtspiAccessibilityTest::hungApplicationGivesNothingSoon()
{
    // A stopped application answers no call: every read waits a bounded time
    // once, then the application is not asked again within the same query.
    QVERIFY(::kill(pid_t(m_target.processId()), SIGSTOP) == 0);
    QElapsedTimer elapsed;
    elapsed.start();
    // Results are only stored while the target is stopped and checked after SIGCONT. A failed
    // check leaves the function at once, and a target left stopped could not read the quit
    // command.
    const auto context = SelectionMonitor(m_accessibility).captureWindowContext();
    const bool editable = TextInsertion(m_accessibility).isFocusedElementEditable();
    const bool inserted = TextInsertion(m_accessibility).insertTextViaAccessibility(QStringLiteral("x"));
    const qint64 spent = elapsed.elapsed();
    QVERIFY(::kill(pid_t(m_target.processId()), SIGCONT) == 0);

    QCOMPARE(context, std::nullopt);
    // Nothing could be asked, so the rewrite goes in place as for any field
    // that cannot be queried.
    QVERIFY(editable);
    // The insertion must report failure even though the same field has just counted as editable.
    QVERIFY(!inserted);
    // Three queries, each bounded by one timed-out call per application.
    QVERIFY2(spent < 10'000, qPrintable(QString::number(spent)));
    // Resumed, the target first works through every call that queued up
    // while it was stopped; on a loaded machine that takes a while.
    QCOMPARE(ask("text", resumeTimeoutMs).left(5), QByteArray("text:"));
}

// The test process opens no window of its own, so a core application is enough.
QTEST_GUILESS_MAIN(AtspiAccessibilityTest)
#include "tst_atspiaccessibility.moc"
