/*
 * Drives a child process over its standard streams, one compact JSON object a line each way.
 * Output is split into messages that collect in m_messages, and waits rescan that list whenever
 * one arrives. A command carries a fresh id and takes its own reply out of the list, while events
 * such as "ready" and "state" stay there for whoever looks for them. Nothing can be asked before
 * start() has launched the process.
 */
#include "TestTargetApp.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace tovella::test {

TestTargetApp::TestTargetApp(QObject *parent)
    : QObject(parent)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &TestTargetApp::readOutput);
}

TestTargetApp::~TestTargetApp()
{
    quit();
}

QString TestTargetApp::program()
{
    return QStringLiteral(TOVELLA_TEST_TARGET_PATH);
}

bool TestTargetApp::start(const Options &options, const QStringList &environment, int timeoutMs)
{
    QStringList args;
    // Null, not empty, means unset: an empty but non-null string still passes its option.
    if (!options.text.isNull())
        args << QStringLiteral("--text") << options.text;
    if (options.select)
        args << QStringLiteral("--select");
    if (!options.password.isNull())
        args << QStringLiteral("--password") << options.password;
    if (!options.title.isNull())
        args << QStringLiteral("--title") << options.title;
    QStringList env = QProcess::systemEnvironment();
    // A real window on the X display, readable over the accessibility bus.
    env << QStringLiteral("QT_QPA_PLATFORM=xcb") << QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")
        << environment;
    m_process.setEnvironment(env);
    m_process.start(program(), args);
    if (!m_process.waitForStarted(timeoutMs))
        return false;
    // The timeout applies anew here, so a start can take up to twice timeoutMs. The window id
    // travels as a string because a JSON number read as a double is exact only up to 2^53; text
    // that does not parse gives 0, which counts as a failed start.
    const bool ready = waitFor(
        [this] {
            for (const QJsonObject &m : std::as_const(m_messages))
                if (m.value(QStringLiteral("event")).toString() == u"ready") {
                    m_window = m.value(QStringLiteral("window")).toString().toULongLong();
                    return true;
                }
            return false;
        },
        timeoutMs);
    return ready && m_window != 0;
}

void TestTargetApp::quit()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.write("{\"cmd\":\"quit\"}\n");
    // Closing takes effect once the pending command is written, and the target then also sees end
    // of input.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void TestTargetApp::readOutput()
{
    m_buffer += m_process.readAllStandardOutput();
    qsizetype end;
    // A read may end in mid-line: from {"a":1}\n{"b" one object is taken and {"b" stays buffered
    // for the next read.
    while ((end = m_buffer.indexOf('\n')) >= 0) {
        const QJsonObject object = QJsonDocument::fromJson(m_buffer.left(end)).object();
        m_buffer.remove(0, end + 1);
        // Stored before the signal, since the signal wakes waitFor(), whose condition searches
        // this list.
        m_messages.append(object);
        Q_EMIT message(object);
    }
}

bool TestTargetApp::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so a message already stored succeeds even with
    // no time left. No event runs between this test and exec(), so no wake-up is lost.
    while (!done()) {
        if (deadline.hasExpired() || m_process.state() != QProcess::Running)
            return false;
        QEventLoop loop;
        connect(this, &TestTargetApp::message, &loop, &QEventLoop::quit);
        connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(std::max<qint64>(1, deadline.remainingTime()), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

QJsonObject TestTargetApp::request(QJsonObject command, int timeoutMs)
{
    const int id = m_nextId++;
    command.insert(QStringLiteral("id"), id);
    // Compact output escapes line breaks inside strings, so the only raw newline is the one ending
    // the command.
    m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    QJsonObject reply;
    waitFor(
        [&] {
            // Ids start at 1, so the -1 given for events never matches. A reply that comes after
            // its request gave up stays in the list, but later ids differ from it.
            for (qsizetype i = 0; i < m_messages.size(); ++i)
                if (m_messages[i].value(QStringLiteral("reply")).toInt(-1) == id) {
                    reply = m_messages.takeAt(i);
                    return true;
                }
            return false;
        },
        timeoutMs);
    return reply;
}

bool TestTargetApp::setText(const QString &text, bool select)
{
    return !request({{QStringLiteral("cmd"), QStringLiteral("setText")}, {QStringLiteral("text"), text},
                        {QStringLiteral("select"), select}})
                .isEmpty();
}

bool TestTargetApp::waitForState(const std::function<bool(const QJsonObject &)> &predicate, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Old reports go before the state is asked for, not after: a change reported while the
        // answer is under way then stays listed and triggers another query at once.
        m_messages.removeIf(
            [](const QJsonObject &m) { return m.value(QStringLiteral("event")).toString() == u"state"; });
        if (predicate(state()))
            return true;
        // Nothing more to ask until the target reports a change of its own.
        waitFor(
            [this] {
                for (const QJsonObject &m : std::as_const(m_messages))
                    if (m.value(QStringLiteral("event")).toString() == u"state")
                        return true;
                return false;
            },
            int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return false;
}

bool TestTargetApp::activateAndWait(int timeoutMs)
{
    // The answer is ignored; only the reported state tells whether the focus arrived.
    request({{QStringLiteral("cmd"), QStringLiteral("activate")}});
    return waitForState(
        [](const QJsonObject &s) {
            return s.value(QStringLiteral("active")).toBool() && s.value(QStringLiteral("focus")).toBool();
        },
        timeoutMs);
}

bool TestTargetApp::setClipboard(const Formats &formats)
{
    QJsonArray list;
    // Base64 carries bytes that JSON text cannot hold as they are: 00 FF becomes "AP8=".
    for (const auto &[type, bytes] : formats)
        list.append(QJsonObject {
            {QStringLiteral("type"), type}, {QStringLiteral("data"), QString::fromLatin1(bytes.toBase64())}});
    return !request(
        {{QStringLiteral("cmd"), QStringLiteral("setClipboard")}, {QStringLiteral("formats"), list}})
                .isEmpty();
}

std::optional<TestTargetApp::Formats> TestTargetApp::clipboard(int timeoutMs)
{
    const QJsonObject reply = request({{QStringLiteral("cmd"), QStringLiteral("clipboard")}}, timeoutMs);
    // Keeps a missing answer apart from an empty clipboard, which gives an empty list.
    if (reply.isEmpty())
        return std::nullopt;
    Formats formats;
    for (const QJsonValue &value : reply.value(QStringLiteral("formats")).toArray())
        formats.append({value[QStringLiteral("type")].toString(),
            QByteArray::fromBase64(value[QStringLiteral("data")].toString().toLatin1())});
    return formats;
}

} // namespace tovella::test
