#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace tovella::test {

// A D-Bus session bus of a test's own with nothing on it and nothing that the
// bus could start on demand: the session of a desktop without a keyring.
// A process keeps the session bus it first talked to, so the test functions
// that need this one run in a child process of the test executable
// (runTestFunction), which sees onPrivateSessionBus().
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
                   "<busconfig><type>session</type><listen>unix:dir=");
        file.write(m_dir.path().toUtf8());
        file.write("</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        // It complains of the file limit it may not raise; nothing else is of use.
        m_daemon.setStandardErrorFile(QProcess::nullDevice());
        m_daemon.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(10'000))
            return;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10'000)) { }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }

    ~PrivateSessionBus()
    {
        for (auto &peer : m_peers) {
            peer->kill();
            peer->waitForFinished(5'000);
        }
        m_daemon.kill();
        m_daemon.waitForFinished(5'000);
    }

    // Empty when the bus did not start.
    QString address() const { return m_address; }

    // Starts a program on this bus and waits until it prints "ready".
    bool startPeer(const QString &program)
    {
        auto peer = std::make_unique<QProcess>();
        peer->setProcessEnvironment(environment());
        peer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer->start(program, {});
        while (!peer->canReadLine() && peer->waitForReadyRead(10'000)) { }
        const bool ready = peer->readLine().trimmed() == "ready";
        m_peers.push_back(std::move(peer));
        return ready;
    }

    // Runs one test function of this executable on this bus; true when it passed.
    bool runTestFunction(const char *function, int timeoutMs = 120'000) const
    {
        QProcess child;
        child.setProcessEnvironment(environment());
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(function)});
        const bool finished = child.waitForFinished(timeoutMs);
        if (!finished)
            child.kill();
        const QByteArray output = child.readAll();
        const bool passed = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        if (!passed || output.contains("SKIP"))
            qWarning().noquote() << output;
        return passed && !output.contains("SKIP");
    }

    static bool onPrivateSessionBus() { return qEnvironmentVariableIsSet("TOVELLA_PRIVATE_SESSION_BUS"); }

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        env.insert(QStringLiteral("TOVELLA_PRIVATE_SESSION_BUS"), QStringLiteral("1"));
        return env;
    }

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    std::vector<std::unique_ptr<QProcess>> m_peers;
};

} // namespace tovella::test
