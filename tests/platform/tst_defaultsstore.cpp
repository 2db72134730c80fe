// The typed defaults file: types survive a round trip through the file,
// absent keys stay absent, and an unreadable file is never lost.

#include "platform/DefaultsStore.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;

class TestDefaultsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typesSurviveAFreshInstance()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sub/defaults.json");
        {
            DefaultsStore store(path);
            QSignalSpy changed(&store, &DefaultsStore::valueChanged);
            store.setBool("b", true);
            store.setInteger("i", -7);
            store.setDouble("d", 2.5);
            store.setString("s", QStringLiteral("grüße"));
            store.setStringList("l", {"a", "", "c"});
            store.setData("data", QByteArray("\x00\xff{}", 4));
            store.setString("gone", "x");
            store.remove("gone");
            QCOMPARE(changed.count(), 8);
        }
        DefaultsStore store(path);
        QCOMPARE(store.typeOf("b"), std::optional(DefaultsStore::Type::Bool));
        QVERIFY(store.boolValue("b"));
        QCOMPARE(store.integerValue("i"), -7);
        QCOMPARE(store.doubleValue("d"), 2.5);
        QCOMPARE(store.stringValue("s"), std::optional<QString>(QStringLiteral("grüße")));
        QCOMPARE(store.stringListValue("l"), std::optional<QStringList>(QStringList{"a", "", "c"}));
        QCOMPARE(store.dataValue("data"), std::optional<QByteArray>(QByteArray("\x00\xff{}", 4)));
        QVERIFY(!store.contains("gone"));
        QVERIFY(!store.contains("never"));
        QVERIFY(!store.stringValue("never"));
        QVERIFY(!store.boolValue("never"));
        QCOMPARE(QFile(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
    }

    void readersCoerceLikeTheDefaults()
    {
        QTemporaryDir dir;
        DefaultsStore store(dir.filePath("d.json"));
        store.setInteger("one", 1);
        store.setString("yes", "YES");
        store.setString("word", "hello");
        store.setBool("t", true);
        QVERIFY(store.boolValue("one"));
        QVERIFY(store.boolValue("yes"));
        QVERIFY(!store.boolValue("word"));
        QCOMPARE(store.integerValue("t"), 1);
        QVERIFY(!store.stringListValue("word"));
    }

    void unreadableFileIsKeptAside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("defaults.json");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{ not json");
        }
        DefaultsStore store(path);
        QVERIFY(!store.contains("anything"));
        store.setBool("fresh", true);
        const QStringList aside = QDir(dir.path()).entryList({"defaults.json.unreadable-*"});
        QCOMPARE(aside.size(), 1);
        QFile kept(dir.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("{ not json"));
        QVERIFY(DefaultsStore(path).boolValue("fresh"));
    }

    void unwritableFolderReportsTheError()
    {
        DefaultsStore store("/proc/tovella-cannot-write/defaults.json");
        store.setBool("x", true);
        QVERIFY(!store.lastError().isEmpty());
        QVERIFY(store.boolValue("x")); // the value holds for this run
    }
};

QTEST_GUILESS_MAIN(TestDefaultsStore)
#include "tst_defaultsstore.moc"
