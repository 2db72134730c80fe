// Secrets in the desktop keyring (the test session's unlocked keyring),
// read back by a second store object; and a session without a keyring, or
// with one that never answers, where every call fails as unavailable.
#include "platform/SecretStore.h"

#include "AwaitTask.h"
#include "PrivateSessionBus.h"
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
        QTest::addColumn<bool>("silent");
        QTest::newRow("no keyring on the session") << false;
        QTest::newRow("a keyring that never answers") << true;
    }
    void missingOrSilentKeyringIsUnavailable()
    {
        QFETCH(bool, silent);
        if (PrivateSessionBus::onPrivateSessionBus())
            QSKIP("runs on the test session");
        PrivateSessionBus bus;
        QVERIFY(!bus.address().isEmpty());
        if (silent)
            QVERIFY(bus.startPeer(QStringLiteral(TOVELLA_SILENT_KEYRING)));
        QVERIFY(bus.runTestFunction("everyCallIsUnavailable"));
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
