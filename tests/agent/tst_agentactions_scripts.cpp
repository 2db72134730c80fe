// The agent's scripts: quoting that outside text cannot break out of, the
// script runner over stand-in child runners, the child runner itself on every
// way a child can end, and the readers of what the user is looking at and
// which addresses mail can go out from.
#include "FakeRunningApplications.h"
#include "FakeScriptRunner.h"
#include "StandIns.h"
#include "agent/AgentErrors.h"
#include "agent/AppleScriptBridge.h"
#include "agent/ChildProcess.h"
#include "agent/InsertTextAction.h"
#include "agent/MailActions.h"
#include "agent/OrganizerActions.h"
#include "agent/ScriptQuoting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/wait.h>

using namespace tovella;
using test::application;

namespace {

// Splits a script into the code outside its string literals and the decoded
// literals, as the script language reads them: a literal runs from a quotation
// mark to the next one that no backslash escapes.
struct Tokens
{
    // The script with each literal shrunk to an empty pair of quotation marks, so two scripts that
    // differ only inside their literals have equal code.
    QString code;
    QStringList literals;
    // False when the script ends inside a literal. That unfinished literal is not added to the
    // list.
    bool closed = true;
};

// Walks the script once, switching between code and literal at each quotation mark that counts.
// For example, say "a\"b" now gives the code say "" now and the single literal a"b.
Tokens tokenize(const QString &script)
{
    Tokens tokens;
    bool inLiteral = false;
    QString literal;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (!inLiteral) {
            if (c == u'"') {
                inLiteral = true;
                literal.clear();
                // Both marks are written when the literal opens, so the closing mark adds nothing
                // to the code.
                tokens.code += QStringLiteral("\"\"");
            } else {
                tokens.code += c;
            }
        } else if (c == u'\\' && i + 1 < script.size()) {
            // Takes the character after the backslash as it stands and steps over it, so an
            // escaped quotation mark cannot end the literal. A backslash that is the script's last
            // character has no partner and is kept as plain text.
            literal += script[++i];
        } else if (c == u'"') {
            inLiteral = false;
            tokens.literals.append(literal);
        } else {
            literal += c;
        }
    }
    tokens.closed = !inLiteral;
    return tokens;
}

// The same text with every character but its line breaks made harmless.
QString tame(QString text)
{
    // The pair has to go first. Replacing single carriage returns before it would turn one CR LF
    // into two line breaks and change the number of literals a builder makes.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // Tabs, quotation marks and backslashes become x too. The line breaks stay because a text of
    // several lines is built from one literal per line, and both scripts must have the same number
    // of them.
    for (QChar &c : text) {
        if (c != u'\n')
            c = u'x';
    }
    return text;
}

QString writeStandIn(const QTemporaryDir &dir, const QString &name, const QByteArray &body)
{
    return test::writeStandIn(dir.filePath(name), body);
}

} // namespace

// Qt Test runs the private slots as tests in the order declared, feeding each the rows of the slot
// with the same name plus _data. The temporary folder and the fakes are shared by all of them, so
// a test that leaves a file behind can affect a later one.
class AgentScriptsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void quoting();
    void hostileInputStaysInsideLiterals_data();
    void hostileInputStaysInsideLiterals();
    void sendScriptLayout();
    void inProcessRuns();
    void childRunner_data();
    void childRunner();
    void childRunnerLaunchFailure();
    void childRunsLeaveNothingOpen_data();
    void childRunsLeaveNothingOpen();
    void absentProgramIsLookedForOnce();
    void frontmostContext();
    void ownWindowLooksAtOtherApplications();
    void mailAccountsChain();
    void defaultsListing_data();
    void defaultsListing();
    void mailAccountsFromPreferenceFile();
    void automationRequestAndDraftDeletion();

private:
    std::unique_ptr<AppleScriptBridge> makeBridge(
        const QString &osascript = QStringLiteral("/nonexistent/osascript"),
        const QString &defaults = QStringLiteral("/nonexistent/defaults"));

    // Lives as long as the test object and is not emptied between tests, which is why preference
    // files are removed at the end of the tests that write them.
    QTemporaryDir m_dir;
    // Bridges hold the address of this fake and of the next one, so a bridge must not outlive the
    // test object.
    test::FakeScriptRunner m_runner;
    test::FakeRunningApplications m_running;
    QList<FrontmostApplication> m_allRunning;
};

// Qt Test calls this before every test function and every data row, so answers, recorded scripts
// and running applications never carry over from one row to the next.
void AgentScriptsTest::init()
{
    m_runner = test::FakeScriptRunner();
    m_running.frontmost.reset();
    m_running.activations.clear();
    m_running.acceptsActivation = true;
    m_running.raisesAtOnce = true;
    m_allRunning.clear();
}

std::unique_ptr<AppleScriptBridge> AgentScriptsTest::makeBridge(
    const QString &osascript, const QString &defaults)
{
    AppleScriptBridge::Desktop desktop;
    desktop.scriptRunner = &m_runner;
    desktop.osascriptPath = osascript;
    desktop.defaultsPath = defaults;
    // Points the search for preference files into the temporary folder, so the result does not
    // depend on the mail accounts of whoever runs the tests.
    desktop.homePath = m_dir.filePath(QStringLiteral("home"));
    desktop.running = &m_running;
    // Reads the list at the time of the call, so a test may fill it after the bridge has been
    // made.
    desktop.runningApplications = [this] { return m_allRunning; };
    // The test process plays the application itself: an entry with this process id in front counts
    // as the bridge's own window.
    desktop.ownProcessId = QCoreApplication::applicationPid();
    return std::make_unique<AppleScriptBridge>(desktop);
}

void AgentScriptsTest::quoting()
{
    // This form is for values on one line: backslash and quotation mark get a backslash in front,
    // while line feed, carriage return and tab each become one blank.
    QCOMPARE(escapeForAppleScript(QStringLiteral("a\\b\"c\nd\re\tf")), QStringLiteral("a\\\\b\\\"c d e f"));
    // Empty text still has to give an expression, since the result is placed where the script
    // expects a value.
    QCOMPARE(appleScriptTextExpression(QString()), QStringLiteral("\"\""));
    // CR LF, CR and LF each count as one break, so three breaks give four literals joined by
    // return. The tab is kept here, unlike in the one-line form.
    QCOMPARE(appleScriptTextExpression(QStringLiteral("one\r\ntwo\rthree\n\tq\"\\")),
        QStringLiteral("\"one\" & return & \"two\" & return & \"three\" & return & \"\tq\\\"\\\\\""));
    // The ampersand already in the input is escaped again, so &amp; becomes &amp;amp; and shows up
    // in the note as it was typed. The flag decides whether a line feed becomes <br>, as the next
    // check shows.
    QCOMPARE(escapeForNotesHTML(QStringLiteral("<a href=\"x\">&amp;</a>\nz"), true),
        QStringLiteral("&lt;a href=&quot;x&quot;&gt;&amp;amp;&lt;/a&gt;<br>z"));
    QCOMPARE(escapeForNotesHTML(QStringLiteral("a\nb"), false), QStringLiteral("a\nb"));
}

void AgentScriptsTest::hostileInputStaysInsideLiterals_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("quotes") << "say \"hi\" \"\"";
    // The text ends in a backslash. Left unescaped, it would swallow the literal's closing
    // quotation mark and pull the following code into the literal.
    QTest::newRow("backslashes") << "C:\\dir\\ \\\" \\";
    QTest::newRow("trailing backslash") << "end\\";
    QTest::newRow("CR") << "one\rtwo";
    QTest::newRow("LF") << "one\ntwo\n";
    QTest::newRow("CR LF") << "one\r\ntwo";
    QTest::newRow("tab") << "a\tb";
    // Unescaped, this would close the literal, add a command and open a new literal, leaving the
    // quotation marks balanced. Checking that the script is closed would not notice it, but
    // comparing the code does.
    QTest::newRow("splice") << "\" & (do shell script \"x\") & \"";
    // The same splice at the start of a second line, because each line becomes a literal of its
    // own and needs its own escaping.
    QTest::newRow("splice after line break") << "x\n\" & (do shell script \"rm -rf ~\") & \"\r\n--";
    QTest::newRow("empty") << "";
}

void AgentScriptsTest::hostileInputStaysInsideLiterals()
{
    QFETCH(QString, input);
    auto bridge = makeBridge();
    // Each builder, given the same text in every field it takes.
    const QList<QPair<const char *, std::function<QString(const QString &)>>> builders = {
        {"send email",
            [&](const QString &t) {
                return SendEmailAction(*bridge, t, {t, t}, t, t, {t}, {t}).script();
            }},
        {"draft email", [&](const QString &t) { return DraftEmailAction(*bridge, t, {t}, t, t).script(); }},
        {"message", [&](const QString &t) { return SendMessageAction(*bridge, t, t, t).script(); }},
        {"note", [&](const QString &t) { return CreateNoteAction(*bridge, t, t, t).script(); }},
        {"mail insertion", [&](const QString &t) { return InsertTextAction(*bridge, t).mailScript(); }},
        {"notes insertion", [&](const QString &t) { return InsertTextAction(*bridge, t).notesScript(); }},
    };
    // Each script is built twice, from the input and from its tamed copy. Equal code and an equal
    // number of literals show that no character of the input acted as script.
    for (const auto &[name, build] : builders) {
        const Tokens hostile = tokenize(build(input));
        const Tokens harmless = tokenize(build(tame(input)));
        // The message names the builder, since one data row runs through all of them.
        QVERIFY2(hostile.closed, name);
        // The text changed only what stands inside literals.
        QCOMPARE(hostile.code, harmless.code);
        QCOMPARE(hostile.literals.size(), harmless.literals.size());
        QVERIFY2(!hostile.code.contains(QStringLiteral("do shell script")), name);
    }
    // One-line values come back whole, line breaks and tabs as blanks;
    // texts of several lines come back line by line.
    const Tokens message = tokenize(SendMessageAction(*bridge, input, input, QString()).script());
    QString oneLine = input;
    // Each character is replaced by itself, so CR LF gives two blanks here: "one\r\ntwo" becomes
    // "one", two blanks, "two". In the text of several lines below the pair is a single break.
    oneLine.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    QCOMPARE(message.literals.at(1), oneLine);
    QString lines = input;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QCOMPARE(message.literals.mid(2).join(u'\n'), lines);
}

void AgentScriptsTest::sendScriptLayout()
{
    auto bridge = makeBridge();
    const SendEmailAction send(*bridge, QStringLiteral("me@x.org"),
        {QStringLiteral("a@x.org"), QStringLiteral("b@x.org")}, QStringLiteral("Hi\tthere"),
        QStringLiteral("L1\r\nL2"), {}, {});
    // Compares the whole script, blanks included. The tab in the subject has become a blank, only
    // the first recipient line carries the indentation, and the two empty lists at the end of the
    // arguments leave two lines of indentation alone.
    QCOMPARE(send.script(),
        QStringLiteral(
            "tell application \"Mail\"\n"
            "    set bodyText to \"L1\" & return & \"L2\"\n"
            "    set newMessage to make new outgoing message with properties {subject:\"Hi there\", "
            "content:bodyText, sender:\"me@x.org\", visible:true}\n"
            "    tell newMessage\n"
            "        make new to recipient at end of to recipients with properties {address:\"a@x.org\"}\n"
            "make new to recipient at end of to recipients with properties {address:\"b@x.org\"}\n"
            "        \n"
            "        \n"
            "    end tell\n"
            "    send newMessage\n"
            "end tell"));
}

void AgentScriptsTest::inProcessRuns()
{
    auto bridge = makeBridge();
    // The fake answers by the script's text, giving one case each for a result, an empty result, a
    // failure with message and number, and a failure with neither.
    m_runner.answer = [](const QString &script) -> ScriptOutcome {
        if (script == u"text")
            return QStringLiteral("  result \n");
        if (script == u"nothing")
            return QString();
        if (script == u"numbered")
            return ScriptFailure {QStringLiteral("Can't get window."), -1708};
        return ScriptFailure {};
    };
    // An in-process result comes back with its surrounding blanks and line break untouched.
    QCOMPARE(bridge->runAppleScript(QStringLiteral("text")), QStringLiteral("  result \n"));
    // A run that succeeds without a result is reported as "OK", so callers that need a real value
    // have to treat "OK" as nothing.
    QCOMPARE(bridge->runAppleScript(QStringLiteral("nothing")), QStringLiteral("OK"));
    try {
        bridge->runAppleScript(QStringLiteral("numbered"));
        // Reached only if the call above did not throw. The macro records the failure and returns
        // from the test function.
        QFAIL("no error");
    } catch (const AppleScriptError &error) {
        QCOMPARE(error.description(), QStringLiteral("Action error (-1708): Can't get window."));
    }
    try {
        bridge->runAppleScript(QStringLiteral("other"));
        QFAIL("no error");
    } catch (const AppleScriptError &error) {
        // A failure with no number and no message is given the number -1 and a general text.
        QCOMPARE(error.description(), QStringLiteral("Action error (-1): Unknown scripting error"));
    }
    // No runner at all: nothing ran, and that is never "OK".
    const AppleScriptRunner none(nullptr, QStringLiteral("/nonexistent"));
    QVERIFY_THROWS_EXCEPTION(AppleScriptError, none.runAppleScript(QStringLiteral("x")));

    // The desktop's own runner fails every script.
    const AppleScriptRunner linux(ScriptRunner::shared(), QStringLiteral("/nonexistent"));
    try {
        linux.runAppleScript(QStringLiteral("tell application \"Mail\" to quit"));
        QFAIL("no error");
    } catch (const AppleScriptError &error) {
        QCOMPARE(error.kind(), AppleScriptError::Kind::executionFailed);
        QCOMPARE(error.code(), -1);
    }
}

void AgentScriptsTest::childRunner_data()
{
    QTest::addColumn<QByteArray>("standIn");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("result");
    // Empty when the run is expected to succeed; otherwise the full description of the error, and
    // the result column is not used.
    QTest::addColumn<QString>("error");

    // Echoes its input and notes how many arguments it was given.
    QTest::newRow("echo") << QByteArray("echo $# > \"$0.args\"; cat; printf '\\n\\n'")
                          << "tell application \"Mail\"\n  return \"é\"\nend tell"
                          << "tell application \"Mail\"\n  return \"é\"\nend tell" << QString();
    // The application in the message is taken from the tell line of the script, not from the error
    // text. The next row has no tell line and so names Unknown.
    QTest::newRow("refused") << QByteArray(
        "echo '161:170: execution error: Not authorized to send Apple events "
        "to Mail. (-1743)' >&2; exit 1")
                             << "tell application \"Mail\" to quit" << QString()
                             << "Tovella doesn't have permission to control Mail.";
    QTest::newRow("refused, no tell")
        << QByteArray("echo 'not allowed assistive access' >&2; exit 1") << "beep" << QString()
        << "Tovella doesn't have permission to control Unknown.";
    // With nothing on standard error, the message is made from the exit code.
    QTest::newRow("silent exit 1") << QByteArray("exit 1") << "x" << QString()
                                   << "Action error (1): osascript failed with exit code 1";
    // The error text is trimmed before use, and the exit code becomes the error's number.
    QTest::newRow("error text") << QByteArray("echo '  boom  ' >&2; exit 3") << "x" << QString()
                                << "Action error (3): boom";
    QTest::newRow("nothing") << QByteArray("exit 0") << "x"
                             << "OK" << QString();
    // The bytes 377 and 376 (octal) never occur in valid UTF-8. Output that cannot be decoded
    // counts as no output, even though it starts with readable letters.
    QTest::newRow("invalid UTF-8") << QByteArray("printf 'ab\\377\\376'") << "x"
                                   << "OK" << QString();
    // Far more than a pipe holds, on both pipes. A runner that read one to its end before the
    // other would wait forever, with the child blocked on the full one. The error text is ignored
    // because the exit code is 0.
    QTest::newRow("2 MB on both pipes")
        << QByteArray("head -c 2097152 /dev/zero | tr '\\0' e >&2; head -c 2097152 /dev/zero | tr '\\0' o")
        << "x" << QString(2 * 1024 * 1024, u'o') << QString();
}

void AgentScriptsTest::childRunner()
{
    QFETCH(QByteArray, standIn);
    QFETCH(QString, script);
    QFETCH(QString, result);
    QFETCH(QString, error);
    const QString path = writeStandIn(m_dir, QStringLiteral("osascript"), standIn);
    auto bridge = makeBridge(path);
    // The in-process run is refused for want of permission, so the child runs it.
    m_runner.answer = [](const QString &) -> ScriptOutcome { return ScriptFailure {std::nullopt, -1743}; };
    try {
        QCOMPARE(bridge->runAppleScript(script), result);
        QVERIFY(error.isEmpty());
    } catch (const AppleScriptError &thrown) {
        // Also catches an unexpected error in a row that should succeed, since its description
        // would have to equal the empty string.
        QCOMPARE(thrown.description(), error);
    }
    if (QFile::exists(path + QStringLiteral(".args"))) {
        QFile args(path + QStringLiteral(".args"));
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(args.readAll().trimmed(), QByteArray("0"));
        args.close();
        args.remove();
    }
}

void AgentScriptsTest::childRunnerLaunchFailure()
{
    auto bridge = makeBridge(m_dir.filePath(QStringLiteral("missing")));
    try {
        // Goes straight to the child runner, without the in-process attempt that runAppleScript
        // makes first.
        bridge->scripts().runViaOsascript(QStringLiteral("x"));
        QFAIL("no error");
    } catch (const AppleScriptError &error) {
        QCOMPARE(error.code(), -1);
        QVERIFY2(error.message().startsWith(QStringLiteral("Failed to launch osascript: ")),
            qPrintable(error.message()));
    }
}

void AgentScriptsTest::childRunsLeaveNothingOpen_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("runs");
    // Whether the program is expected to start at all. When it is false, the exit code and output
    // columns are never compared.
    QTest::addColumn<bool>("launches");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");

    // More than a pipe holds by default on Linux, so with cat the runner must read output while it
    // is still writing input, or both sides would block.
    const QByteArray input(200 * 1024, 'i');
    QTest::newRow("reads its input back")
        << "stand-in" << QByteArray("cat") << input << 100 << true << 0 << input;
    QTest::newRow("fails") << "stand-in" << QByteArray("echo boom >&2; exit 3") << QByteArray("x") << 100
                           << true << 3 << QByteArray();
    // The child closes its input before 1 MiB can be written to it. The broken pipe must neither
    // end the test process nor hide the child's output and exit code.
    QTest::newRow("ends without reading its input")
        << "stand-in" << QByteArray("exec 0<&-; echo gone") << QByteArray(1024 * 1024, 'i') << 100 << true
        << 0 << QByteArray("gone\n");
    // A child ended by a signal has no exit code of its own and is reported as -1.
    QTest::newRow("killed") << "stand-in" << QByteArray("kill -9 $$") << QByteArray() << 100 << true << -1
                            << QByteArray();
    QTest::newRow("much on both pipes")
        << "stand-in"
        << QByteArray("head -c 300000 /dev/zero | tr '\\0' e >&2; head -c 300000 /dev/zero | tr '\\0' o")
        << QByteArray() << 30 << true << 0 << QByteArray(300000, 'o');
    // What it started keeps the pipes open long after it ended.
    QTest::newRow("leaves a child behind") << "stand-in" << QByteArray("sleep 20 & echo done") << QByteArray()
                                           << 20 << true << 0 << QByteArray("done\n");
    // Each run looks for another program, so none is known to be absent yet.
    QTest::newRow("absent") << "absent" << QByteArray() << QByteArray("x") << 100 << false << 0
                            << QByteArray();
    QTest::newRow("no interpreter") << "no interpreter" << QByteArray() << QByteArray("x") << 100 << false
                                    << 0 << QByteArray();
    QTest::newRow("not executable") << "not executable" << QByteArray() << QByteArray("x") << 100 << false
                                    << 0 << QByteArray();
}

void AgentScriptsTest::childRunsLeaveNothingOpen()
{
    QFETCH(QString, program);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, input);
    QFETCH(int, runs);
    QFETCH(bool, launches);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    // The row's name becomes part of a file name, so its blanks are replaced.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    // Prepares the program for one run and returns its path, or an empty string if the file could
    // not be written. Absent programs and those without an interpreter get a new path for each
    // run; the other kinds reuse one file named after the row.
    const auto pathOfRun = [&](int run) -> QString {
        const QString path = m_dir.filePath(QStringLiteral("%1-%2").arg(tag).arg(run));
        if (program == u"absent")
            return path;
        if (program == u"no interpreter") {
            // The file exists and is executable, but its first line names an interpreter that does
            // not exist, so the start itself fails.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write("#!/nonexistent/sh\nexit 0\n") < 0)
                return {};
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            return path;
        }
        if (program == u"not executable") {
            const QString script = writeStandIn(m_dir, tag, "exit 0");
            // Takes away the right to execute, so the file is found but cannot be started.
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner);
            return script;
        }
        return writeStandIn(m_dir, tag, body);
    };

    // The first run opens what the process keeps for good.
    runChildProcess(pathOfRun(runs), {}, input);
    // Counted after the warm-up run, which used the number just past the loop's last one, so the
    // loop never meets a path that run has already tried.
    const qsizetype before = test::openDescriptorCount();
    for (int run = 0; run < runs; ++run) {
        const QString path = pathOfRun(run);
        QVERIFY(!path.isEmpty());
        const ChildOutcome outcome
            = runChildProcess(path, {QStringLiteral("-e"), QStringLiteral("x")}, input);
        // A launch error must be present exactly when the row says the program cannot start.
        QCOMPARE(!outcome.launchError, launches);
        if (launches) {
            QCOMPARE(outcome.exitCode, exitCode);
            // Sizes are compared first, so a cut-off output of several hundred thousand bytes
            // shows up as two plain numbers.
            QCOMPARE(outcome.standardOutput.size(), output.size());
            QCOMPARE(outcome.standardOutput, output);
        }
    }
    QCOMPARE(test::openDescriptorCount(), before);
    // Every child has been waited for.
    errno = 0;
    // With no children left, waitpid returns -1 and sets ECHILD. A child still running would give
    // 0, and one that ended without being waited for would give its process id.
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), pid_t(-1));
    QCOMPARE(errno, ECHILD);
}

void AgentScriptsTest::absentProgramIsLookedForOnce()
{
    // Absence is remembered by path for longer than one call, so this name must not be used by
    // another test.
    const QString path = m_dir.filePath(QStringLiteral("installed-later"));
    const ChildOutcome first = runChildProcess(path, {});
    QVERIFY(first.launchError);
    // Once found absent, it is not started even when it appears.
    writeStandIn(m_dir, QStringLiteral("installed-later"), "touch \"$0.ran\"");
    // The file is there by now and would leave a .ran file if started. Getting the first error
    // again without that file shows that the answer came from memory.
    const ChildOutcome second = runChildProcess(path, {});
    QCOMPARE(second.launchError, first.launchError);
    QVERIFY(!QFile::exists(path + QStringLiteral(".ran")));
    // Other programs still run.
    const QString present = writeStandIn(m_dir, QStringLiteral("present"), "echo here");
    QCOMPARE(runChildProcess(present, {}).standardOutput, QByteArray("here\n"));
}

void AgentScriptsTest::frontmostContext()
{
    auto bridge = makeBridge();
    // With no application in front there is no context at all, which differs from an application
    // without a name, reported as Unknown below.
    QCOMPARE(bridge->currentAppContext(), std::nullopt);

    m_running.frontmost
        = application(QStringLiteral("org.gnome.gedit"), QStringLiteral("Text Editor"), 4242, 7);
    // Asking for the context also records the application in front; the insert target and the
    // previous front application checked below come from that.
    const auto context = bridge->currentAppContext();
    QVERIFY(context);
    QCOMPARE(context->name, QStringLiteral("Text Editor"));
    QCOMPARE(context->text, QStringLiteral("User is in Text Editor"));
    QCOMPARE(bridge->insertTargetName(), QStringLiteral("Text Editor"));
    QCOMPARE(bridge->previousFrontApp()->window, 7u);

    m_running.frontmost = application(QString(), QString(), 4243);
    QCOMPARE(bridge->currentAppContext()->text, QStringLiteral("User is in Unknown"));

    // A mail application whose context script answers nothing ("OK").
    m_runner.answer = [](const QString &) -> ScriptOutcome { return QString(); };
    m_running.frontmost = application(AppleScriptBridge::mailId, QStringLiteral("Mail"), 4244);
    // "OK" is what an empty result turns into, so it must not be shown as context. The general
    // sentence is used instead.
    QCOMPARE(bridge->currentAppContext()->text, QStringLiteral("User is in Mail"));
    m_runner.answer = [](const QString &) -> ScriptOutcome { return QStringLiteral("From: a@b.c"); };
    QCOMPARE(bridge->currentAppContext()->text, QStringLiteral("From: a@b.c"));
    QVERIFY(m_runner.scripts.last().startsWith(QStringLiteral("tell application \"Mail\"\n    -- Check if")));
}

void AgentScriptsTest::ownWindowLooksAtOtherApplications()
{
    auto bridge = makeBridge();
    const auto editor
        = application(QStringLiteral("org.gnome.gedit"), QStringLiteral("Text Editor"), 4242, 7);
    m_running.frontmost = editor;
    // Called only for its side effect: the editor is remembered as the application in front before
    // the own window takes its place.
    bridge->currentAppContext();

    // Tovella's own window in front, nothing else that a script can read.
    m_running.frontmost = application(
        QStringLiteral("tovella"), QStringLiteral("Tovella"), QCoreApplication::applicationPid(), 9);
    QCOMPARE(bridge->currentAppContext(), std::nullopt);
    // The own window does not replace the remembered application, so the editor with window 7 is
    // still the one to go back to.
    QCOMPARE(bridge->previousFrontApp()->window, editor.window);

    // Mail runs with nothing selected; the browser shows a page.
    const auto safari = application(AppleScriptBridge::safariId, QStringLiteral("Browser"), 5000, 11);
    // Mail comes first but answers "OK", which counts as nothing, so the search goes on to Safari.
    m_allRunning = {application(AppleScriptBridge::mailId, QStringLiteral("Mail"), 4999), safari};
    m_runner.answer = [](const QString &script) -> ScriptOutcome {
        if (script.startsWith(QStringLiteral("tell application \"Safari\"")))
            return QStringLiteral("Page: Docs\nURL: https://example.org");
        return QStringLiteral("OK");
    };
    const auto context = bridge->currentAppContext();
    QVERIFY(context);
    // The name is not the one in the running list, where this application is called Browser.
    QCOMPARE(context->name, QStringLiteral("Safari"));
    QCOMPARE(context->text, QStringLiteral("Page: Docs\nURL: https://example.org"));
    // An application that supplied the context from behind the own window also becomes the
    // remembered one, here replacing the editor.
    QCOMPARE(bridge->previousFrontApp()->window, safari.window);
}

void AgentScriptsTest::mailAccountsChain()
{
    // Nothing configured anywhere: every source gives nothing.
    QCOMPARE(makeBridge()->mailAccounts(), QStringList());

    // The in-process script reporting "OK" gave no address; the child runner's
    // answer, split at ", ", is the list.
    const QString osascript = writeStandIn(m_dir, QStringLiteral("osascript-e"),
        "[ \"$1\" = -e ] && [ \"$2\" = 'tell application \"Mail\" to get email addresses of every account' ] "
        "&& echo 'ann@x.org, bob@y.org' || exit 1");
    m_runner.answer = [](const QString &) -> ScriptOutcome { return QStringLiteral("OK"); };
    QCOMPARE(makeBridge(osascript)->mailAccounts(),
        (QStringList {QStringLiteral("ann@x.org"), QStringLiteral("bob@y.org")}));

    m_runner.answer = [](const QString &) -> ScriptOutcome { return QStringLiteral("c@x.org\n\nd@x.org\n"); };
    QCOMPARE(makeBridge(osascript)->mailAccounts(),
        (QStringList {QStringLiteral("c@x.org"), QStringLiteral("d@x.org")}));

    // The defaults tool, for a preference file that exists.
    m_runner.answer = {};
    const QString home = m_dir.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home + QStringLiteral("/Library/Preferences")));
    QFile plist(home + QStringLiteral("/Library/Preferences/com.apple.mail.plist"));
    QVERIFY(plist.open(QIODevice::WriteOnly));
    plist.close();
    const QString defaults = writeStandIn(m_dir, QStringLiteral("defaults"),
        "[ \"$1\" = read ] && [ \"$3\" = MailAccounts ] || exit 1\n"
        "printf '(\\n    {\\n        EmailAddresses =         (\\n            \"e@x.org\",\\n            "
        "\"f@x.org\"\\n        );\\n    }\\n)\\n'");
    QCOMPARE(makeBridge(QStringLiteral("/nonexistent"), defaults)->mailAccounts(),
        (QStringList {QStringLiteral("e@x.org"), QStringLiteral("f@x.org")}));
    // The folder is shared with later tests, which look for preference files under the same home.
    plist.remove();
}

void AgentScriptsTest::defaultsListing_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("one a line") << "    EmailAddresses =     (\n        \"a@x.org\",\n\t\"b@y.org\"\n    );\n"
                                   "    FullUserName = Ann;\n"
                                << QStringList {"a@x.org", "b@y.org"};
    // Only the list after EmailAddresses is read, up to its closing bracket, even when another
    // list with an address follows.
    QTest::newRow("same line") << "EmailAddresses = (\"a@x.org\", \"b@x.org\");\nOther = (\"c@x.org\");"
                               << QStringList {"a@x.org"};
    // Quotation marks are optional, an entry without an at sign is dropped, and an address after
    // the closing bracket is ignored.
    QTest::newRow("unquoted") << "EmailAddresses = (\n a@x.org,\n not-an-address\n)\nz@x.org"
                              << QStringList {"a@x.org"};
    QTest::newRow("none") << "MailAccounts = ();" << QStringList();
}

void AgentScriptsTest::defaultsListing()
{
    QFETCH(QString, output);
    QFETCH(QStringList, addresses);
    QCOMPARE(AppleScriptBridge::parseDefaultsMailAccounts(output), addresses);
}

void AgentScriptsTest::mailAccountsFromPreferenceFile()
{
    const QString home = m_dir.filePath(QStringLiteral("home"));
    // A different folder from the one in the chain test: this is the preference folder inside the
    // mail application's container.
    const QString folder
        = home + QStringLiteral("/Library/Containers/com.apple.mail/Data/Library/Preferences");
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/com.apple.mail.plist"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>Other</key><array><dict><key>EmailAddresses</key><array><string>no@x.org</string></array></dict></array>
  <key>MailAccounts</key><array>
    <dict><key>EmailAddresses</key><array><string>g@x.org</string><integer>4</integer></array></dict>
    <dict><key>AccountName</key><string>none</string></dict>
    <dict><key>EmailAddresses</key><array><string>h@x.org</string></array></dict>
  </array>
</dict></plist>)");
    file.close();
    QCOMPARE(makeBridge()->mailAccountsFromPreferences(),
        (QStringList {QStringLiteral("g@x.org"), QStringLiteral("h@x.org")}));
    // Opening for writing alone empties the file, so nothing of the XML above remains.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The opening bytes of a binary property list with no usable content after them. The reader
    // must return an empty list and not fail.
    file.write("bplist00\x01\x02");
    file.close();
    QCOMPARE(makeBridge()->mailAccountsFromPreferences(), QStringList());
    file.remove();
}

void AgentScriptsTest::automationRequestAndDraftDeletion()
{
    auto bridge = makeBridge();
    bridge->requestAutomationAccess(QStringLiteral("Mail"));
    bridge->deleteMailDraft(4711);
    bridge->requestAutomationAccess(QStringLiteral("Notes\" to do shell script \"x"));
    // The fake records scripts in the order they were run, one for each of the three calls above.
    QCOMPARE(m_runner.scripts.at(0), QStringLiteral("tell application \"Mail\"\n    return name\nend tell"));
    QCOMPARE(m_runner.scripts.at(1),
        QStringLiteral(
            "tell application \"Mail\"\n    try\n        delete outgoing message id 4711\n    end try\n"
            "end tell"));
    const Tokens request = tokenize(m_runner.scripts.at(2));
    // The quotation mark in the name stayed inside its literal, so the code is the same as for a
    // plain name, and the literal decodes to the whole name.
    QCOMPARE(request.code, QStringLiteral("tell application \"\"\n    return name\nend tell"));
    QCOMPARE(request.literals, QStringList {QStringLiteral("Notes\" to do shell script \"x")});
}

// Creates a QCoreApplication without any graphical part, so the tests need no display. The include
// below it is needed because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(AgentScriptsTest)
#include "tst_agentactions_scripts.moc"
