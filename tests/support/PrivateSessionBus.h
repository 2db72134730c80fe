#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace tovella::test {

// A D-Bus session bus of the test's own, with no activatable services, made
// the session bus of the process (and of what it starts) for its lifetime.
// Create it before anything connects to the session bus, or, in a process
// that has talked to another session bus already, run the test functions that
// need it in a child process of the test executable (runTestFunction), which
// sees onPrivateSessionBus().
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        const QString config = m_dir.filePath(QStringLiteral("session.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig>\n"
                   "  <type>session</type>\n"
                   "  <listen>unix:dir="
            + QFile::encodeName(m_dir.path())
            + "</listen>\n"
              "  <policy context=\"default\">\n"
              "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
              "    <allow eavesdrop=\"true\"/>\n"
              "    <allow own=\"*\"/>\n"
              "  </policy>\n"
              "</busconfig>\n");
        file.close();
        // It complains of the file limit it may not raise; nothing else is of use.
        m_daemon.setStandardErrorFile(QProcess::nullDevice());
        m_daemon.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                QStringLiteral("--config-file=") + config});
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000))
            return;
        m_address = m_daemon.readLine().trimmed();
        if (!m_address.isEmpty()) {
            m_hadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
            m_previousAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
        }
    }

    ~PrivateSessionBus()
    {
        for (auto &peer : m_peers) {
            peer->kill();
            peer->waitForFinished(5000);
        }
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
        if (m_address.isEmpty())
            return;
        if (m_hadAddress)
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_previousAddress);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // Empty when the bus could not be started.
    QByteArray address() const { return m_address; }

    // Starts a program on this bus and waits until it prints "ready".
    bool startPeer(const QString &program)
    {
        auto peer = std::make_unique<QProcess>();
        peer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer->start(program, {});
        while (!peer->canReadLine() && peer->waitForReadyRead(10000)) { }
        const bool ready = peer->readLine().trimmed() == "ready";
        m_peers.push_back(std::move(peer));
        return ready;
    }

    // Runs one test function of this executable on this bus; true when it
    // passed (a skip counts as a failure). Its output is shown when it did not.
    bool runTestFunction(const char *function, int timeoutMs = 120000) const
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TOVELLA_PRIVATE_SESSION_BUS"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(function)});
        const bool finished = child.waitForFinished(timeoutMs);
        if (!finished)
            child.kill();
        const QByteArray output = child.readAll();
        const bool passed = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
            && !output.contains("SKIP");
        if (!passed)
            qWarning().noquote() << output;
        return passed;
    }

    // Runs one test function of this executable on a bus of its own with
    // these peers started on it first (programs that print "ready"); true
    // when the bus started, every peer came up and the function passed.
    static bool runOnBusOfItsOwn(const char *function, const QStringList &peers = {})
    {
        PrivateSessionBus bus;
        if (bus.address().isEmpty()) {
            qWarning("no private session bus could be started");
            return false;
        }
        for (const QString &peer : peers)
            if (!bus.startPeer(peer)) {
                qWarning().noquote() << peer << "did not come up";
                return false;
            }
        return bus.runTestFunction(function);
    }

    // The rows of a test run on sessions without a working keyring, for
    // runOnBusOfItsOwn: none on the bus, and silentKeyring, a peer that owns
    // the keyring's name and never answers. Column "peers".
    static void addSessionsWithoutAWorkingKeyring(const QString &silentKeyring)
    {
        QTest::addColumn<QStringList>("peers");
        QTest::newRow("no keyring on the session") << QStringList {};
        QTest::newRow("a keyring that never answers") << QStringList {silentKeyring};
    }

    // True in the child process of runTestFunction.
    static bool onPrivateSessionBus() { return qEnvironmentVariableIsSet("TOVELLA_PRIVATE_SESSION_BUS"); }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QByteArray m_address;
    bool m_hadAddress = false;
    QByteArray m_previousAddress;
    std::vector<std::unique_ptr<QProcess>> m_peers;
};

} // namespace tovella::test
