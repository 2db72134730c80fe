// The typed defaults file: types survive a round trip through the file,
// absent keys stay absent, numbers never wrap, and an unreadable file is
// never lost.

#include "platform/DefaultsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <limits>

#include <unistd.h>

using namespace tovella;

namespace {
// A failed open only leaves this helper: the test is marked failed but runs on. The file is
// closed, and so flushed, on return, which lets a DefaultsStore built next read the whole content.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
} // namespace

// Tests put a file in place before they build a DefaultsStore, or build a second store on the same
// path to see what really reached the disk, since the first could answer from memory.
class TestDefaultsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typesSurviveAFreshInstance()
    {
        QTemporaryDir dir;
        // The folder "sub" does not exist yet; the store has to create it.
        const QString path = dir.filePath("sub/defaults.json");
        {
            DefaultsStore store(path);
            QSignalSpy changed(&store, &DefaultsStore::valueChanged);
            store.setBool("b", true);
            store.setInteger("i", -7);
            store.setDouble("d", 2.5);
            store.setString("s", QStringLiteral("grüße"));
            store.setStringList("l", {"a", "", "c"});
            // The length is given because the data starts with a zero byte, which would otherwise
            // end it. Neither that byte nor 0xff would survive being treated as plain text.
            store.setData("data", QByteArray("\x00\xff{}", 4));
            store.setString("gone", "x");
            store.remove("gone");
            // Six values, then "gone" set and removed, make eight signals: a removal counts as a
            // change.
            QCOMPARE(changed.count(), 8);
        }
        DefaultsStore store(path);
        QCOMPARE(store.typeOf("b"), std::optional(DefaultsStore::Type::Bool));
        QVERIFY(store.boolValue("b"));
        QCOMPARE(store.integerValue("i"), -7);
        QCOMPARE(store.doubleValue("d"), 2.5);
        QCOMPARE(store.stringValue("s"), std::optional<QString>(QStringLiteral("grüße")));
        QCOMPARE(store.stringListValue("l"), std::optional<QStringList>(QStringList {"a", "", "c"}));
        QCOMPARE(store.dataValue("data"), std::optional<QByteArray>(QByteArray("\x00\xff{}", 4)));
        QVERIFY(!store.contains("gone"));
        QVERIFY(!store.contains("never"));
        QVERIFY(!store.stringValue("never"));
        QVERIFY(!store.boolValue("never"));
        // A common umask of 022 would leave both of these read bits set, so the store must
        // restrict the file itself.
        QCOMPARE(
            QFile(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
    }

    // Here the stored type is sound and only the reader asks for another one, so values convert: 1
    // and "YES" to true, true to 1. The text "hello" gives false, and a string is not turned into
    // a list.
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
        // The first write is the critical moment: the damaged content must have been kept before a
        // new file takes its place.
        store.setBool("fresh", true);
        const QStringList aside = QDir(dir.path()).entryList({"defaults.json.unreadable-*"});
        QCOMPARE(aside.size(), 1);
        QFile kept(dir.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("{ not json"));
        QVERIFY(DefaultsStore(path).boolValue("fresh"));
    }

    // Numbers in the file that are no 64-bit integer read as absent, and
    // integer readers of doubles and strings never wrap.
    void integersOutOfRangeReadAsAbsent_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("plain") << QByteArray("42") << true << qint64(42);
        QTest::newRow("lowest") << QByteArray("-9223372036854775808") << true
                                << std::numeric_limits<qint64>::min();
        QTest::newRow("huge negative") << QByteArray("-1e300") << false << qint64(0);
        QTest::newRow("huge") << QByteArray("1e300") << false << qint64(0);
        // One more than the highest qint64. As a double, 9223372036854775807 rounds to this same
        // number, so a range check on doubles alone could not accept the one and refuse the other.
        QTest::newRow("2^63") << QByteArray("9223372036854775808") << false << qint64(0);
        QTest::newRow("fraction") << QByteArray("2.5") << false << qint64(0);
        QTest::newRow("string") << QByteArray("\"7\"") << false << qint64(0);
        QTest::newRow("highest") << QByteArray("9223372036854775807") << true
                                 << std::numeric_limits<qint64>::max();
        // The smallest positive integer a double cannot hold; read through one, it would come back
        // as 9007199254740992.
        QTest::newRow("2^53 + 1") << QByteArray("9007199254740993") << true << qint64(9007199254740993);
        // Files from before wrote every integer as a double.
        QTest::newRow("written as a double")
            << QByteArray("9.007199254740992e+15") << true << qint64(9007199254740992);
        // The value decides, not the notation: 4.2e1 is 42, while 2.5 above has a fraction and
        // reads as absent.
        QTest::newRow("whole with an exponent") << QByteArray("4.2e1") << true << qint64(42);
    }
    void integersOutOfRangeReadAsAbsent()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, present);
        QFETCH(qint64, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("defaults.json");
        // For the row "plain" the file is {"a":{"type":"integer","value":42}}. The json column
        // goes in as it is, so a row for a string brings its own quotes.
        writeFile(path, "{\"a\":{\"type\":\"integer\",\"value\":" + json + "}}");
        DefaultsStore store(path);
        QCOMPARE(store.contains("a"), present);
        QCOMPARE(store.integerValue("a"), expected);
        // One unusable value does not make the whole file count as unreadable.
        QVERIFY(!store.isMemoryOnly());
    }

    // One rule for every kind: a hand-written value of another JSON type than
    // its own reads as absent, never as "", false or 0.
    void valuesOfAnotherTypeReadAsAbsent_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("present");
        QTest::newRow("string") << QByteArray("string") << QByteArray("\"mic-1\"") << true;
        QTest::newRow("string holding a number") << QByteArray("string") << QByteArray("7") << false;
        QTest::newRow("string holding a bool") << QByteArray("string") << QByteArray("true") << false;
        QTest::newRow("string holding null") << QByteArray("string") << QByteArray("null") << false;
        // A stored false counts as present: a wrong type makes a value absent, not an
        // empty-looking one.
        QTest::newRow("bool") << QByteArray("bool") << QByteArray("false") << true;
        QTest::newRow("bool holding a string") << QByteArray("bool") << QByteArray("\"yes\"") << false;
        // Stricter than boolValue(), which accepts a stored integer: here the entry itself claims
        // to be a bool and is not.
        QTest::newRow("bool holding a number") << QByteArray("bool") << QByteArray("0") << false;
        QTest::newRow("double") << QByteArray("double") << QByteArray("0.5") << true;
        QTest::newRow("double holding a string") << QByteArray("double") << QByteArray("\"0.5\"") << false;
        QTest::newRow("double holding an object") << QByteArray("double") << QByteArray("{}") << false;
        // Base64 for "hi". The two rows below fail for different reasons: one value is no string
        // at all, the other is a string with characters outside the base64 alphabet.
        QTest::newRow("data") << QByteArray("data") << QByteArray("\"aGk=\"") << true;
        QTest::newRow("data holding a number") << QByteArray("data") << QByteArray("7") << false;
        QTest::newRow("data holding no base64") << QByteArray("data") << QByteArray("\"h\u00e9!\"") << false;
        QTest::newRow("integer holding a string") << QByteArray("integer") << QByteArray("\"7\"") << false;
        // One element of the wrong type discards the whole list, not just that element.
        QTest::newRow("list holding a number")
            << QByteArray("stringList") << QByteArray("[\"a\", 1]") << false;
        QTest::newRow("list holding a string") << QByteArray("stringList") << QByteArray("\"a\"") << false;
    }
    void valuesOfAnotherTypeReadAsAbsent()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, json);
        QFETCH(bool, present);
        QTemporaryDir dir;
        const QString path = dir.filePath("defaults.json");
        writeFile(path, "{\"a\":{\"type\":\"" + type + "\",\"value\":" + json + "}}");
        DefaultsStore store(path);
        QCOMPARE(store.contains("a"), present);
        QCOMPARE(store.typeOf("a").has_value(), present);
        if (!present) {
            QVERIFY(!store.stringValue("a"));
            QVERIFY(!store.dataValue("a"));
            QVERIFY(!store.stringListValue("a"));
        }
        QVERIFY(!store.isMemoryOnly());
    }

    // Every 64-bit integer comes back from the file exactly, as an integer.
    void integersSurviveARestartExactly()
    {
        // The two ends of the range, 2^53 + 1 with both signs, which a double would round to 2^53,
        // and 0, which must not be taken for absent.
        const qint64 values[] = {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
            (qint64(1) << 53) + 1, -((qint64(1) << 53) + 1), 0};
        QTemporaryDir dir;
        const QString path = dir.filePath("defaults.json");
        {
            DefaultsStore store(path);
            for (size_t i = 0; i < std::size(values); ++i)
                store.setInteger(QString::number(i), values[i]);
        }
        DefaultsStore store(path);
        for (size_t i = 0; i < std::size(values); ++i) {
            const QString key = QString::number(i);
            QCOMPARE(store.typeOf(key), std::optional(DefaultsStore::Type::Integer));
            QCOMPARE(store.integerValue(key), values[i]);
            QCOMPARE(store.stringValue(key), std::optional(QString::number(values[i])));
        }
    }

    void integerReadersOfOtherTypesNeverWrap()
    {
        QTemporaryDir dir;
        DefaultsStore store(dir.filePath("d.json"));
        // Each row keeps its setter as a function, run in the loop below, and its key doubles as
        // the failure message. Fractions are cut towards zero, -2.7 to -2 and " 12.9 " to 12 with
        // its spaces ignored. Values out of range, infinity, NaN and text without a number give 0,
        // not the nearest limit.
        const struct
        {
            const char *key;
            std::function<void()> set;
            qint64 expected;
        } rows[] = {
            {"d", [&] { store.setDouble("d", -2.7); }, -2},
            {"huge", [&] { store.setDouble("huge", -1e300); }, 0},
            {"inf", [&] { store.setDouble("inf", std::numeric_limits<double>::infinity()); }, 0},
            {"nan", [&] { store.setDouble("nan", std::numeric_limits<double>::quiet_NaN()); }, 0},
            {"s", [&] { store.setString("s", " 12.9 "); }, 12},
            {"shuge", [&] { store.setString("shuge", "1e300"); }, 0},
            {"word", [&] { store.setString("word", "many"); }, 0},
        };
        for (const auto &row : rows) {
            row.set();
            QVERIFY2(store.integerValue(row.key) == row.expected, row.key);
        }
    }

    // A file that is there but cannot be read, or not kept aside, is never
    // replaced: changes hold for the run and the store says why.
    void unreachableFileIsNeverReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no read permission") << "permission";
        QTest::newRow("link that loops") << "loop";
        QTest::newRow("damaged and cannot be kept aside") << "aside";
    }
    void unreachableFileIsNeverReplaced()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("defaults.json");
        const QByteArray damaged("{ \"theme\": ");
        if (kind == "permission") {
            if (::geteuid() == 0)
                QSKIP("the superuser reads any file");
            writeFile(path, "{}");
            // Write-only: reading fails while a plain write would succeed, so the file survives
            // only if the store itself holds back.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        } else if (kind == "loop") {
            // The link points to its own name, so opening it fails, yet something is there under
            // the path. That sets it apart from a link whose target is merely missing, which the
            // store may write through.
            QVERIFY(QFile::link("defaults.json", path));
        } else {
            writeFile(path, damaged);
            // Every name the copy could take in the next seconds is taken by a folder.
            const QDateTime now = QDateTime::currentDateTimeUtc();
            // Makes 31 folders, for the seconds from now - 1 to now + 29. The copy's name ends in
            // the UTC time to the second, so the store finds no free name if it tries within that
            // span.
            for (int s = -1; s < 30; ++s)
                QDir().mkpath(path + ".unreadable-" + now.addSecs(s).toString("yyyyMMddHHmmss"));
        }
        const QFileInfo before(path);

        DefaultsStore store(path);
        QVERIFY(store.isMemoryOnly());
        QVERIFY(store.storageProblem().contains(path));
        store.setInteger("x", 3);
        QCOMPARE(store.integerValue("x"), 3);
        // A change held only in memory still reports why it was not saved.
        QCOMPARE(store.lastError(), store.storageProblem());

        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        if (kind == "aside") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), damaged);
        }
        // The content cannot be read back without permission, so the size stands for it: 2 bytes,
        // the "{}" written above.
        if (kind == "permission")
            QCOMPARE(after.size(), 2);
    }

    void linkToAMissingFileStartsEmptyAndWritesThrough()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("dotfiles"));
        const QString path = dir.filePath("defaults.json");
        // The target's folder exists but the file does not, so there is nothing to lose and the
        // store may create it.
        QVERIFY(QFile::link(dir.filePath("dotfiles/tovella.json"), path));
        {
            DefaultsStore store(path);
            QVERIFY(!store.isMemoryOnly());
            store.setBool("b", true);
        }
        // Renaming a new file over the path would have turned the link into a plain file. Reading
        // the target directly then shows that the value went there.
        QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY(DefaultsStore(dir.filePath("dotfiles/tovella.json")).boolValue("b"));
    }

    void unwritableFolderReportsTheError()
    {
        // Not even the superuser can create folders in /proc, so saving fails whoever runs the
        // test.
        DefaultsStore store("/proc/tovella-cannot-write/defaults.json");
        store.setBool("x", true);
        QVERIFY(!store.lastError().isEmpty());
        QVERIFY(store.boolValue("x")); // the value holds for this run
    }
};

QTEST_GUILESS_MAIN(TestDefaultsStore)
#include "tst_defaultsstore.moc"
