// One running instance a user: a second launch hands over its message, a
// stale or hung instance is replaced in bounded time, and a socket held by
// another user is never trusted.

#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tovella;

namespace {

// Which way start() ended: "primary", "handed over" or "failed: ...".
QString outcome(SingleInstance &instance, const QByteArray &message, int timeoutMs = 10'000)
{
    QString result;
    QObject::connect(&instance, &SingleInstance::becamePrimary, [&] { result = QStringLiteral("primary"); });
    QObject::connect(&instance, &SingleInstance::handedOver, [&] { result = QStringLiteral("handed over"); });
    QObject::connect(&instance, &SingleInstance::failed, [&](const QString &r) { result = "failed: " + r; });
    instance.start(message);
    QDeadlineTimer deadline(timeoutMs);
    while (result.isEmpty() && !deadline.hasExpired())
        QTest::qWait(10);
    return result.isEmpty() ? QStringLiteral("no outcome") : result;
}

// A bound Unix socket with nobody behind it, as a crashed instance leaves.
bool leaveStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    void secondLaunchHandsOverItsMessage()
    {
        SingleInstance first(path("handover"));
        QCOMPARE(outcome(first, "reopen"), QStringLiteral("primary"));
        QSignalSpy received(&first, &SingleInstance::messageReceived);

        SingleInstance second(path("handover"));
        QCOMPARE(outcome(second, "tovella://join?token=a\nb"), QStringLiteral("handed over"));
        QTRY_COMPARE(received.count(), 1);
        // One line a message: a line break cannot smuggle a second one in.
        QCOMPARE(received.at(0).at(0).toByteArray(), QByteArray("tovella://join?token=a b"));
        QVERIFY(!second.isPrimary());
    }

    void staleSocketIsTakenOver()
    {
        QVERIFY(leaveStaleSocket(path("stale")));
        SingleInstance next(path("stale"));
        QCOMPARE(outcome(next, "reopen"), QStringLiteral("primary"));
    }

    // An earlier instance that takes connections but never answers: the new
    // launch replaces it within the bound, and the event loop keeps running
    // meanwhile (nothing waits synchronously).
    void hungInstanceIsReplacedInBoundedTime()
    {
        const QString hung = path("hung");
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(hung).constData(), sizeof address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(::listen(fd, 4), 0);

        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        SingleInstance next(hung);
        QCOMPARE(outcome(next, "reopen"), QStringLiteral("primary"));
        QVERIFY(ticks > 10);
        ::close(fd);
    }

    // A program of another user listening where Tovella's socket belongs
    // receives nothing, and the launch says why instead of starting blind.
    void socketOfAnotherUserIsRefused()
    {
        if (::getuid() != 0)
            QSKIP("needs root to run a listener as another user");
        QTemporaryDir shared;
        QFile::setPermissions(shared.path(), QFile::Permissions(0x7777));
        const QString squatted = shared.filePath(QStringLiteral("squatted"));
        const QByteArray encoded = QFile::encodeName(squatted);
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // Another user: listen, then record whatever arrives.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(3);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, encoded.constData(), sizeof address.sun_path);
            if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
                || ::listen(fd, 4) != 0)
                ::_exit(4);
            ::chmod(encoded.constData(), 0777);
            (void)::write(ready[1], "r", 1);
            for (;;) {
                const int peer = ::accept(fd, nullptr, nullptr);
                char buffer[256];
                if (peer >= 0 && ::read(peer, buffer, sizeof buffer) > 0) {
                    (void)::write(peer, "ok\n", 3);
                    ::_exit(7); // it got a message
                }
            }
        }
        char signal = 0;
        QCOMPARE(::read(ready[0], &signal, 1), ssize_t(1));
        SingleInstance launch(squatted);
        const QString result = outcome(launch, "tovella://join?token=secret");
        QVERIFY2(result.startsWith(QStringLiteral("failed: Another user's program")), qPrintable(result));
        QVERIFY(!launch.isPrimary());
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        QVERIFY(WIFSIGNALED(status));
        ::close(ready[0]);
        ::close(ready[1]);
    }

    void defaultSocketLivesInTheUsersRuntimeFolder()
    {
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCOMPARE(SingleInstance::defaultPath(), runtime.filePath(QStringLiteral("tovella-instance")));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
