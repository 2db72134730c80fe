#include "HubServer.h"
#include "HubTesting.h"
#include "LogCapture.h"

#include "speech/models/DownloadUtils.h"
#include "speech/models/ModelRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace voxtide;
using namespace voxtide::test;
using tovella::test::HubServer;
using ProxyEntry = ModelRegistry::ProxyEntry;

class TestHubProxy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parseProxy_data();
    void parseProxy();
    void configurationReadsTheLowerCaseVariables();
    void requestsGoThroughTheProxyOfTheEnvironment();

private:
    HubServer m_proxy;
};

void TestHubProxy::initTestCase()
{
    clearHubEnvironment();
    qunsetenv("https_proxy");
    qunsetenv("http_proxy");
}

void TestHubProxy::parseProxy_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QList<ProxyEntry>>("entries");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("host and port") << QStringLiteral("http://proxy.local:3128") << QStringLiteral("HTTPS")
                                   << QList<ProxyEntry> {{QStringLiteral("HTTPS"),
                                          QStringLiteral("proxy.local"), 3128}}
                                   << QStringLiteral("Configured HTTPS proxy: proxy.local:3128");
    QTest::newRow("credentials unused")
        << QStringLiteral("http://user:pw@10.0.0.1:8080") << QStringLiteral("HTTP")
        << QList<ProxyEntry> {{QStringLiteral("HTTP"), QStringLiteral("10.0.0.1"), 8080}}
        << QStringLiteral("Configured HTTP proxy: 10.0.0.1:8080");
    QTest::newRow("no port") << QStringLiteral("http://proxy.local") << QStringLiteral("HTTPS")
                             << QList<ProxyEntry>()
                             << QStringLiteral("Invalid HTTPS proxy URL: http://proxy.local");
    QTest::newRow("no scheme") << QStringLiteral("proxy.local:3128") << QStringLiteral("HTTP")
                               << QList<ProxyEntry>()
                               << QStringLiteral("Invalid HTTP proxy URL: proxy.local:3128");
    // An unusable setting is logged, but never its password.
    QTest::newRow("credentials, no port")
        << QStringLiteral("http://user:password@proxy.local") << QStringLiteral("HTTPS")
        << QList<ProxyEntry>() << QStringLiteral("Invalid HTTPS proxy URL: http://proxy.local");
    QTest::newRow("credentials, no scheme")
        << QStringLiteral("user:password@proxy.local:3128") << QStringLiteral("HTTP") << QList<ProxyEntry>()
        << QStringLiteral("Invalid HTTP proxy URL: proxy.local:3128");

    // Passwords with characters that end a URL's authority or break its
    // encoding: the proxy is still the host after the last "@", and no piece
    // of the password reaches the log, whether the setting is usable or not.
    const QList<std::pair<const char *, QString>> passwords {
        {"slash", QStringLiteral("pa/ss-pw")},
        {"digits and a slash", QStringLiteral("1234/ss-pw")},
        {"at sign", QStringLiteral("pa@ss-pw")},
        {"hash", QStringLiteral("pa#ss-pw")},
        {"question mark", QStringLiteral("pa?ss-pw")},
        {"percent", QStringLiteral("pa%ss-pw")},
        {"spaces", QStringLiteral("pa ss pw")},
        {"everything", QStringLiteral("p/@#? %s-pw/")},
    };
    for (const auto &[name, password] : passwords) {
        QTest::addRow("password with %s", name)
            << QStringLiteral("http://carol:") + password + QStringLiteral("@proxy.example:3128")
            << QStringLiteral("HTTP")
            << QList<ProxyEntry> {{QStringLiteral("HTTP"), QStringLiteral("proxy.example"), 3128}}
            << QStringLiteral("Configured HTTP proxy: proxy.example:3128");
        QTest::addRow("password with %s, no port", name)
            << QStringLiteral("http://carol:") + password + QStringLiteral("@proxy.example")
            << QStringLiteral("HTTPS") << QList<ProxyEntry>()
            << QStringLiteral("Invalid HTTPS proxy URL: http://proxy.example");
    }
}

void TestHubProxy::parseProxy()
{
    QFETCH(QString, value);
    QFETCH(QString, label);
    QFETCH(QList<ProxyEntry>, entries);
    QFETCH(QString, logLine);

    ScopedSystemLog log;
    QCOMPARE(ModelRegistry::parseProxy(value, label), entries);
    QCOMPARE(log->messages(QStringLiteral("ModelRegistry")), QStringList {logLine});
    QCOMPARE(log->entries()[0].type, entries.isEmpty() ? SystemLogType::error : SystemLogType::info);
}

void TestHubProxy::configurationReadsTheLowerCaseVariables()
{
    QCOMPARE(ModelRegistry::proxyConfiguration(), std::nullopt);
    qputenv("HTTPS_PROXY", "http://upper.local:1");
    QCOMPARE(ModelRegistry::proxyConfiguration(), std::nullopt);
    qunsetenv("HTTPS_PROXY");

    qputenv("http_proxy", "http://plain.local:8080");
    qputenv("https_proxy", "http://secure.local:8443");
    const QList<ProxyEntry> both {{QStringLiteral("HTTPS"), QStringLiteral("secure.local"), 8443},
        {QStringLiteral("HTTP"), QStringLiteral("plain.local"), 8080}};
    QCOMPARE(ModelRegistry::proxyConfiguration(), both);
    qputenv("https_proxy", "not a proxy");
    QCOMPARE(ModelRegistry::proxyConfiguration(), QList<ProxyEntry> {both[1]});
    qunsetenv("https_proxy");
    qunsetenv("http_proxy");
}

void TestHubProxy::requestsGoThroughTheProxyOfTheEnvironment()
{
    // The loopback hub plays the proxy for a hub name that does not resolve;
    // the setting carries a password with an unencoded "/".
    qputenv("http_proxy", QStringLiteral("http://carol:pa/ss-pw@127.0.0.1:%1").arg(m_proxy.port()).toUtf8());
    qputenv("REGISTRY_URL", "http://models.example.invalid:9");
    qputenv("HF_TOKEN", "hf_secret");
    addRecognitionRepo(m_proxy);

    QTemporaryDir cache;
    {
        ScopedSystemLog log;
        DescriptorCapture stderrCapture;
        tovella::test::awaitTask(DownloadUtils::downloadRepo(Repo::parakeet, cache.path()));
        QVERIFY(log->contains(QStringLiteral("Configured HTTP proxy: 127.0.0.1:")));
        for (const QString &message : log->messages())
            QVERIFY2(!message.contains(QLatin1String("ss-pw")), qPrintable(message));
        QVERIFY(!stderrCapture.text().contains(QLatin1String("ss-pw")));
    }
    QVERIFY(QFile::exists(
        cache.filePath(parakeetFolder + QStringLiteral("/Encoder.mlmodelc/weights/weight.bin"))));

    const auto proxies = DownloadUtils::sharedSession().proxies();
    QCOMPARE(
        proxies, (QList<ProxyEntry> {{QStringLiteral("HTTP"), QStringLiteral("127.0.0.1"), m_proxy.port()}}));
    QVERIFY(m_proxy.requests().size() > 10);
    for (const auto &request : m_proxy.requests()) {
        QVERIFY(request.viaProxy);
        QCOMPARE(request.host, std::string("models.example.invalid:9"));
        // Plain HTTP to a host that is not this machine: the token stays home.
        QVERIFY(!request.hasAuthorization);
    }

    // The session keeps the proxies it was made with.
    qputenv("http_proxy", "http://127.0.0.1:1");
    m_proxy.clearRequests();
    tovella::test::awaitTask(DownloadUtils::downloadRepo(Repo::parakeet, cache.path()));
    QCOMPARE(m_proxy.listingRequests().size(), size_t(9));
    clearHubEnvironment();
    qunsetenv("http_proxy");
}

QTEST_GUILESS_MAIN(TestHubProxy)
#include "tst_hubproxy.moc"
