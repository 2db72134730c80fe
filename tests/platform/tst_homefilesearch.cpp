// The home-folder search over a real tree: names match whatever their case,
// accents and width; hidden folders, links to folders and unreadable folders
// are not entered; the walk keeps the first matches in breadth-first name
// order and stops at its bounds or when cancelled.

#include "platform/desktop/HomeFileSearch.h"

#include "XdgFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tovella;
using namespace std::chrono_literals;

namespace {

const std::atomic_bool notCancelled {false};

} // namespace

class TestHomeFileSearch : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    void touch(const QString &relative) { test::writeFile(path(relative), "x"); }

    // Skips "locked" like the kernel would for a user: root reads any folder,
    // so the search is told instead when the tests run as root.
    void refuseLockedFolder(HomeFileSearch &search) const
    {
        if (geteuid() != 0)
            return;
        const QString locked = path(QStringLiteral("locked"));
        search.setFolderGate([locked](const QString &folder) { return folder != locked; });
    }

    QStringList relative(const QStringList &paths) const
    {
        QStringList out;
        for (const QString &p : paths)
            out << QDir(m_dir.path()).relativeFilePath(p);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        touch(QStringLiteral("Café Notes.txt"));
        touch(QStringLiteral("Docs/RÉSUMÉ.pdf"));
        touch(QStringLiteral("Docs/ｒｅｐｏｒｔ ２０２４.txt"));
        touch(QStringLiteral("Docs/inner/deep.txt"));
        touch(QStringLiteral("docs.txt"));
        touch(QStringLiteral(".hidden/hidden-inside.txt"));
        touch(QStringLiteral("locked/secret.txt"));
        QVERIFY(QFile::link(path(QStringLiteral("Docs")), path(QStringLiteral("docs-link"))));
        // A link back to the root: followed, the walk would never end.
        QVERIFY(QFile::link(m_dir.path(), path(QStringLiteral("Docs/inner/loop"))));
        QVERIFY(QFile::setPermissions(path(QStringLiteral("locked")), QFileDevice::Permissions()));
    }

    void cleanupTestCase()
    {
        QFile::setPermissions(path(QStringLiteral("locked")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void findsNamesIgnoringCaseAccentsAndWidth_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("foldersOnly");
        QTest::addColumn<QStringList>("found");

        QTest::newRow("accent in the name") << "cafe" << false << QStringList {"Café Notes.txt"};
        QTest::newRow("accent in the query") << "CAFÉ" << false << QStringList {"Café Notes.txt"};
        QTest::newRow("upper case and accents") << "résumé" << false << QStringList {"Docs/RÉSUMÉ.pdf"};
        QTest::newRow("full-width name")
            << "report 2024" << false << QStringList {"Docs/ｒｅｐｏｒｔ ２０２４.txt"};
        QTest::newRow("full-width query")
            << "ＲＥＰＯＲＴ" << false << QStringList {"Docs/ｒｅｐｏｒｔ ２０２４.txt"};
        // Breadth-first, each folder in name order ("D" sorts before "d").
        QTest::newRow("files and folders")
            << "docs" << false << QStringList {"Docs", "docs-link", "docs.txt"};
        QTest::newRow("folders only, a link to a folder counts")
            << "docs" << true << QStringList {"Docs", "docs-link"};
        QTest::newRow("the link loop is found once, not walked")
            << "deep" << false << QStringList {"Docs/inner/deep.txt"};
        QTest::newRow("a hidden folder is found, not entered")
            << "hidden" << false << QStringList {".hidden"};
        QTest::newRow("an unreadable folder is skipped") << "secret" << false << QStringList {};
        QTest::newRow("empty query") << "" << false << QStringList {};
        QTest::newRow("blank query") << "  " << false << QStringList {};
    }

    void findsNamesIgnoringCaseAccentsAndWidth()
    {
        QFETCH(QString, query);
        QFETCH(bool, foldersOnly);
        QFETCH(QStringList, found);

        HomeFileSearch search(m_dir.path(), {});
        refuseLockedFolder(search);
        const FileSearchResult result = search.search(query, foldersOnly, notCancelled);
        QCOMPARE(relative(result.firstMatches), found);
        QCOMPARE(result.total, found.size());
        QVERIFY(!result.cutShort);
        QVERIFY(result.error.isEmpty());
    }

    void keepsTheFirstTenInBreadthFirstOrder()
    {
        QTemporaryDir dir;
        // Deepest first on disk, so name order alone would give another answer.
        for (int i = 1; i <= 4; ++i)
            test::writeFile(dir.filePath(QStringLiteral("a/b/match-%1").arg(i)), "x");
        for (int i = 1; i <= 4; ++i)
            test::writeFile(dir.filePath(QStringLiteral("a/match-%1").arg(i)), "x");
        for (int i = 1; i <= 4; ++i)
            test::writeFile(dir.filePath(QStringLiteral("z-match-%1").arg(i)), "x");

        HomeFileSearch search(dir.path(), {});
        const FileSearchResult result = search.search(QStringLiteral("MATCH"), false, notCancelled);
        QCOMPARE(result.total, 12);
        QStringList expected;
        for (int i = 1; i <= 4; ++i)
            expected << dir.filePath(QStringLiteral("z-match-%1").arg(i));
        for (int i = 1; i <= 4; ++i)
            expected << dir.filePath(QStringLiteral("a/match-%1").arg(i));
        expected << dir.filePath(QStringLiteral("a/b/match-1"))
                 << dir.filePath(QStringLiteral("a/b/match-2"));
        QCOMPARE(result.firstMatches, expected);
        QVERIFY(!result.cutShort);
    }

    void stopsAtItsBounds_data()
    {
        QTest::addColumn<qint64>("entries");
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<bool>("cutShort");

        // The tree holds 15 entries outside the locked folder.
        QTest::newRow("entry bound reached") << qint64(3) << 3000 << true;
        QTest::newRow("time bound reached") << qint64(200'000) << 0 << true;
        QTest::newRow("within both bounds") << qint64(200'000) << 3000 << false;
    }

    void stopsAtItsBounds()
    {
        QFETCH(qint64, entries);
        QFETCH(int, milliseconds);
        QFETCH(bool, cutShort);

        HomeFileSearch search(m_dir.path(), {entries, std::chrono::milliseconds(milliseconds)});
        refuseLockedFolder(search);
        const FileSearchResult result = search.search(QStringLiteral("deep"), false, notCancelled);
        QCOMPARE(result.cutShort, cutShort);
        QCOMPARE(result.total, cutShort ? 0 : 1);
    }

    // One folder larger than the bound: the walk stops inside it, having
    // counted the bound's number of entries, and lists the first names in
    // name order among those it read.
    void stopsInsideAFolderLargerThanItsBound()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 300; ++i)
            test::writeFile(dir.filePath(QStringLiteral("match-%1").arg(i, 3, 10, QLatin1Char('0'))), "x");
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("match-folder"))));
        test::writeFile(dir.filePath(QStringLiteral("match-folder/match-inside")), "x");

        HomeFileSearch search(dir.path(), {100, std::chrono::minutes(1)});
        const FileSearchResult result = search.search(QStringLiteral("match"), false, notCancelled);
        QVERIFY(result.cutShort);
        QCOMPARE(result.total, 100);
        QCOMPARE(result.firstMatches.size(), FileSearch::firstMatchesKept);
        QStringList sorted = result.firstMatches;
        sorted.sort();
        QCOMPARE(result.firstMatches, sorted);
        QVERIFY(!result.firstMatches.join(u'|').contains(QStringLiteral("match-inside")));
    }

    void stopsWhenCancelledMidWalk()
    {
        std::atomic_bool cancelled {false};
        HomeFileSearch search(m_dir.path(), {});
        // Cancelled as the walk goes below the root: what the root held is
        // kept, nothing deeper is looked at.
        search.setFolderGate([&cancelled](const QString &) {
            cancelled = true;
            return true;
        });
        const FileSearchResult result = search.search(QStringLiteral("e"), false, cancelled);
        QVERIFY(result.cutShort);
        QVERIFY(result.total > 0);
        for (const QString &found : relative(result.firstMatches))
            QVERIFY2(!found.contains(u'/'), qPrintable(found));
    }

    void doesNotEnterOtherFileSystems()
    {
        // /dev/shm is a file system of its own on most systems; a name made
        // there must not be found from /dev.
        struct stat dev
        {
        }, shm {};
        if (stat("/dev", &dev) != 0 || stat("/dev/shm", &shm) != 0 || dev.st_dev == shm.st_dev)
            QSKIP("/dev/shm is not a file system of its own here");
        const QString name = QStringLiteral("tovella-other-fs-%1").arg(QCoreApplication::applicationPid());
        QFile marker(QStringLiteral("/dev/shm/") + name);
        if (!marker.open(QIODevice::WriteOnly))
            QSKIP("/dev/shm cannot be written here");
        marker.close();

        HomeFileSearch search(QStringLiteral("/dev"), {});
        const FileSearchResult result = search.search(name, false, notCancelled);
        // From /dev/shm itself the same name is found.
        HomeFileSearch inside(QStringLiteral("/dev/shm"), {});
        const FileSearchResult direct = inside.search(name, false, notCancelled);
        marker.remove();
        QCOMPARE(result.total, 0);
        QCOMPARE(direct.total, 1);
    }

    void aMissingRootIsAnError()
    {
        HomeFileSearch search(path(QStringLiteral("no-such-folder")), {});
        const FileSearchResult result = search.search(QStringLiteral("x"), false, notCancelled);
        QVERIFY(result.error.contains(QStringLiteral("no-such-folder")));
        QCOMPARE(result.total, 0);
    }
};

QTEST_GUILESS_MAIN(TestHomeFileSearch)
#include "tst_homefilesearch.moc"
