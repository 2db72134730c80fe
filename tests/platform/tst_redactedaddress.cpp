// Addresses as they may appear in a log or a message: whatever a password
// holds, none of it survives.

#include "platform/net/HttpRules.h"

#include <QTest>

using namespace tovella;

// Runs net::redactedAddress over a table of addresses and compares each result with the exact text
// expected, user name gone too. Qt Test calls the _data slot first, then the test slot once a row,
// so the column names must match in both.
class TestRedactedAddress : public QObject
{
    Q_OBJECT
private slots:
    void passwordsNeverSurvive_data();
    void passwordsNeverSurvive();
};

void TestRedactedAddress::passwordsNeverSurvive_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("redacted");
    QTest::addColumn<QString>("secret");
    const QString tail = QStringLiteral("proxy.example:3128");
    const QStringList passwords {QStringLiteral("plain"), QStringLiteral("pa/ss-pw"), QStringLiteral("p@ss"),
        QStringLiteral("p#ss"), QStringLiteral("p?ss"), QStringLiteral("p%2Fss%"), QStringLiteral("p ss"),
        QStringLiteral("/@#? %")};
    for (const QString &password : passwords) {
        // One arg() call fills both places at once; chained calls would put the host into the %2
        // of p%2Fss%.
        QTest::addRow("http, %s", qPrintable(password))
            << QStringLiteral("http://carol:%1@%2").arg(password, tail) << QStringLiteral("http://") + tail
            << password;
        QTest::addRow("no scheme, %s", qPrintable(password))
            << QStringLiteral("carol:%1@%2/api").arg(password, tail) << tail + QStringLiteral("/api")
            << password;
    }
    QTest::newRow("nothing to hide") << QStringLiteral("https://backend.example/api")
                                     << QStringLiteral("https://backend.example/api") << QString();
}

void TestRedactedAddress::passwordsNeverSurvive()
{
    QFETCH(QString, address);
    QFETCH(QString, redacted);
    QFETCH(QString, secret);
    const QString shown = net::redactedAddress(address);
    QCOMPARE(shown, redacted);
    // Every string contains the empty one, so the row without a password must skip this.
    if (!secret.isEmpty())
        QVERIFY(!shown.contains(secret));
}

QTEST_GUILESS_MAIN(TestRedactedAddress)
#include "tst_redactedaddress.moc"
