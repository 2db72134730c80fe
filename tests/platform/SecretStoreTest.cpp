// Secrets in the desktop keyring (the test session's unlocked keyring),
// read back by a second store object; a session without a keyring, or with
// one that never answers, where every call fails as unavailable; and a locked
// keyring, whose refusal to store counts as unavailable too.
#include "platform/SecretStore.h"

#include "AwaitTask.h"
#include "PrivateSessionBus.h"
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <qcoro/qcorotask.h>

using namespace tovella;
using namespace tovella::test;

class SecretStoreTest : public QObject
{
    Q_OBJECT

private:
    QString m_service = QStringLiteral("tovella-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);

private Q_SLOTS:
    void initTestCase()
    {
        if (PrivateSessionBus::onPrivateSessionBus())
            return;
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QFAIL("no D-Bus session: run the tests through scripts/with-test-session");
    }

    void writeReadRemove()
    {
        KeychainSecretStore store(m_service);
        const QString key = QStringLiteral("auth-user/demo");
        QCOMPARE(awaitTask(store.read(key)), std::nullopt);

        const QByteArray secret("{\"refreshToken\":\"r\xc3\xa9\\u0000\"}\x01\x02", 30);
        awaitTask(store.write(key, secret));
        KeychainSecretStore other(m_service);
        QCOMPARE(awaitTask(other.read(key)), std::optional<QByteArray>(secret));

        awaitTask(store.write(key, QByteArrayLiteral("second")));
        QCOMPARE(awaitTask(other.read(key)), std::optional<QByteArray>(QByteArrayLiteral("second")));
        // Services keep their entries apart.
        KeychainSecretStore elsewhere(m_service + QStringLiteral("-other"));
        QCOMPARE(awaitTask(elsewhere.read(key)), std::nullopt);

        awaitTask(store.remove(key));
        QCOMPARE(awaitTask(other.read(key)), std::nullopt);
        awaitTask(store.remove(key)); // nothing there: still fine
    }

    void missingOrSilentKeyringIsUnavailable_data()
    {
        PrivateSessionBus::addSessionsWithoutAWorkingKeyring(QStringLiteral(TOVELLA_SILENT_KEYRING));
    }
    void missingOrSilentKeyringIsUnavailable()
    {
        QFETCH(QStringList, peers);
        QVERIFY(PrivateSessionBus::runOnBusOfItsOwn("everyCallIsUnavailable", peers));
    }

    void lockedKeyringIsUnavailable()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
            QSKIP("no keyring daemon on this machine");
        QVERIFY(PrivateSessionBus::runOnBusOfItsOwn("writingToALockedKeyringIsUnavailable"));
    }

    // On the session that lockedKeyringIsUnavailable gives it: a login
    // keyring made with a password, then its daemon started again without it,
    // as after a login that did not unlock it. Nothing can prompt for it here.
    void writingToALockedKeyringIsUnavailable()
    {
        if (!PrivateSessionBus::onPrivateSessionBus())
            QSKIP("runs on a session of its own, from lockedKeyringIsUnavailable");
        QTemporaryDir data;
        const auto startDaemon = [&data](QProcess &daemon, bool unlock) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
            daemon.setProcessEnvironment(env);
            daemon.setProcessChannelMode(QProcess::MergedChannels);
            QStringList args {QStringLiteral("--foreground"), QStringLiteral("--components=secrets")};
            if (unlock)
                args << QStringLiteral("--unlock");
            daemon.start(QStringLiteral("gnome-keyring-daemon"), args);
            if (unlock) {
                daemon.write("keyring password");
                daemon.closeWriteChannel();
            }
            return QTest::qWaitFor(
                [] {
                    return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                        QStringLiteral("org.freedesktop.secrets"));
                },
                10'000);
        };
        KeychainSecretStore store(m_service);
        const QString key = QStringLiteral("auth-user/demo");
        {
            QProcess first;
            // Started with its password, it makes the login keyring.
            QVERIFY(startDaemon(first, true));
            first.terminate();
            QVERIFY(first.waitForFinished(10'000));
        }
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.secrets")));
        QProcess locked;
        QVERIFY(startDaemon(locked, false));
        std::exception_ptr failure = failureOf(store.write(key, QByteArrayLiteral("second")));
        QVERIFY(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const SecretStoreError &error) {
            QVERIFY2(error.isUnavailable(), qPrintable(error.description()));
        }
        locked.terminate();
        locked.waitForFinished(10'000);
    }

    // On the session that missingOrSilentKeyringIsUnavailable gives it.
    void everyCallIsUnavailable()
    {
        if (!PrivateSessionBus::onPrivateSessionBus())
            QSKIP("runs on a session of its own, from missingOrSilentKeyringIsUnavailable");
        constexpr int answerTimeoutMs = 1'000;
        KeychainSecretStore store(m_service, answerTimeoutMs);
        const QString key = QStringLiteral("auth-user/demo");
        const auto unavailable = [](std::exception_ptr failure) {
            try {
                if (failure)
                    std::rethrow_exception(failure);
            } catch (const SecretStoreError &error) {
                return error.isUnavailable();
            } catch (...) { }
            return false;
        };
        // Well within the 25 s a D-Bus call waits for an answer by default.
        constexpr int bound = 5 * answerTimeoutMs;
        QVERIFY(unavailable(failureOf(store.read(key), bound)));
        QVERIFY(unavailable(failureOf(store.write(key, QByteArrayLiteral("secret")), bound)));
        QVERIFY(unavailable(failureOf(store.remove(key), bound)));
    }
};

QTEST_GUILESS_MAIN(SecretStoreTest)
#include "SecretStoreTest.moc"
