// One running instance a user: a second launch hands over its message.

#include "platform/SingleInstance.h"

#include <QSignalSpy>
#include <QTest>
#include <QtConcurrent/QtConcurrent>

using namespace tovella;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondLaunchHandsOverItsMessage()
    {
        const QString name = QStringLiteral("tovella-test-%1").arg(QCoreApplication::applicationPid());
        SingleInstance first(name);
        QVERIFY(first.listen());
        QSignalSpy received(&first, &SingleInstance::messageReceived);

        // The second launch runs in another thread here, as it would in another process.
        SingleInstance second(name);
        auto listened = QtConcurrent::run([&] { return second.listen(); });
        QTRY_VERIFY(listened.isFinished());
        QVERIFY(!listened.result());
        auto sent = QtConcurrent::run([&] { return second.sendToRunning("reopen"); });
        QTRY_VERIFY(sent.isFinished());
        QVERIFY(sent.result());
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toByteArray(), QByteArray("reopen"));
    }

    void staleSocketIsTakenOver()
    {
        const QString name = QStringLiteral("tovella-stale-%1").arg(QCoreApplication::applicationPid());
        {
            SingleInstance crashed(name);
            QVERIFY(crashed.listen());
        }
        SingleInstance next(name);
        QVERIFY(next.listen());
        QVERIFY(!SingleInstance(QStringLiteral("tovella-nobody-%1").arg(QCoreApplication::applicationPid()))
                     .sendToRunning("x", 200));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
