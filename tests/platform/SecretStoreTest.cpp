// Secrets in the desktop keyring (the test session's unlocked keyring),
// read back by a second store object.
#include "platform/SecretStore.h"

#include "AwaitTask.h"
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
};

QTEST_GUILESS_MAIN(SecretStoreTest)
#include "SecretStoreTest.moc"
