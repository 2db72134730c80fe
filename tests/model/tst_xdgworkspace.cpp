/*
 * Checks which desktop entries XdgWorkspace lists for a folder, which one it returns for an id,
 * and how it derives its search folders from XDG_DATA_HOME and XDG_DATA_DIRS. The tests write
 * small entry files below home() and system() and then query a workspace; where both folders hold
 * the same id, the one in home() wins. The folder test leaves the environment variables changed,
 * so the tests after it depend on the reset in init(). Listing and lookup differ on purpose for
 * NoDisplay entries: they are looked up but not listed.
 */
#include "platform/XdgWorkspace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "XdgFolders.h"

#include <sys/stat.h>

using namespace tovella;
using tovella::test::writeFile;

// Desktop entries laid out in a temporary folder, found through the XDG
// variables as a desktop session sets them.
class XdgWorkspaceTest : public QObject
{
    Q_OBJECT
private:
    test::XdgFolders m_dir;
    QString home() const { return m_dir.home(); }
    QString system() const { return m_dir.system(); }

private Q_SLOTS:
    void init() { m_dir.reset(); }

    void foldersFollowTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QByteArray>("dataDirs");
        QTest::addColumn<QStringList>("expected");
        const QString h = QDir::homePath();
        // Null byte arrays stand for variables that are not set at all; the test body tells them
        // apart with isNull().
        QTest::newRow("unset") << QByteArray() << QByteArray()
                               << QStringList {h + "/.local/share/applications",
                                      "/usr/local/share/applications", "/usr/share/applications"};
        // Of the five parts, "relative" and the empty one are ignored, "/opt/share/" loses its
        // trailing slash, and "/data/home" is dropped because the home folder already stands
        // first. That leaves three folders, in order of precedence.
        QTest::newRow("set, relative and empty parts ignored, repeats dropped")
            << QByteArray("/data/home") << QByteArray("relative:/opt/share/::/data/home:/usr/share")
            << QStringList {"/data/home/applications", "/opt/share/applications", "/usr/share/applications"};
        // A relative XDG_DATA_HOME counts as unset, so the default below the user's home directory
        // is used.
        QTest::newRow("relative home falls back")
            << QByteArray("here") << QByteArray("/usr/share")
            << QStringList {h + "/.local/share/applications", "/usr/share/applications"};
    }
    void foldersFollowTheEnvironment()
    {
        QFETCH(QByteArray, dataHome);
        QFETCH(QByteArray, dataDirs);
        QFETCH(QStringList, expected);
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
        if (dataDirs.isNull())
            qunsetenv("XDG_DATA_DIRS");
        else
            qputenv("XDG_DATA_DIRS", dataDirs);
        // The workspace is built only after both variables are in place.
        QCOMPARE(XdgWorkspace().applicationFolders(), expected);
    }

    void readsApplicationEntriesOfOneFolder()
    {
        // One entry covers several parsing rules: a comment before the group, spaces around the
        // equals sign, the escapes \s and \\, a translated name that must not replace the plain
        // one, a carriage return at a line end, and a later group whose Name must not count.
        writeFile(system() + "/org.example.Editor.desktop",
            "# comment\n[Desktop Entry]\nType=Application\nName = Two\\sWords\\\\Editor\n"
            "Name[de]=Zwei Wörter\nIcon=/opt/editor/icon.png\nStartupWMClass=editor\r\n"
            "[Desktop Action new]\nName=Not this one\n");
        // With no Name key the id serves as the name, as checked below.
        writeFile(system() + "/nameless.desktop", "[Desktop Entry]\nType=Application\nIcon=nameless\n");
        // A Name key that is present but empty stays empty and does not fall back to the id.
        writeFile(system() + "/empty-name.desktop", "[Desktop Entry]\nType=Application\nName=\n");
        writeFile(
            system() + "/link.desktop", "[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.com\n");
        writeFile(
            system() + "/hidden.desktop", "[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n");
        writeFile(
            system() + "/helper.desktop", "[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\n");
        // Keys outside any group do not make an entry.
        writeFile(system() + "/no-group.desktop", "Type=Application\nName=Loose\n");
        // The entry group need not be the first one; the Name in the group before it is ignored.
        writeFile(system() + "/late-group.desktop",
            "[Other]\nName=x\n[Desktop Entry]\nType=Application\nName=Late\n");
        // The suffix is matched with case, so this file is passed over.
        writeFile(system() + "/UPPER.DESKTOP", "[Desktop Entry]\nType=Application\nName=Upper\n");
        writeFile(system() + "/readme.txt", "[Desktop Entry]\nType=Application\nName=Text\n");
        // Taking the suffix off this file name would leave an empty id.
        writeFile(system() + "/.desktop", "[Desktop Entry]\nType=Application\nName=Nothing\n");
        // Subfolders are not searched.
        writeFile(system() + "/sub/inner.desktop", "[Desktop Entry]\nType=Application\nName=Inner\n");
        // A directory may carry the suffix too and must not be taken for an entry.
        QDir().mkpath(system() + "/folder.desktop");
        // A pipe named like an entry must neither be listed nor block the scan.
        QCOMPARE(::mkfifo(QFile::encodeName(system() + "/pipe.desktop").constData(), 0600), 0);

        const QList<DesktopApplication> apps = XdgWorkspace().applicationsIn(system());
        QStringList ids;
        for (const auto &app : apps)
            ids << app.id;
        // The ids come back sorted. The indexes used below rely on this order: 0 is "empty-name",
        // 2 is "nameless" and the last is the editor.
        QCOMPARE(ids, (QStringList {"empty-name", "late-group", "nameless", "org.example.Editor"}));

        const DesktopApplication editor = apps.last();
        QCOMPARE(editor.name, QStringLiteral("Two Words\\Editor"));
        QCOMPARE(editor.icon, QStringLiteral("/opt/editor/icon.png"));
        QCOMPARE(editor.startupWMClass, QStringLiteral("editor"));
        QCOMPARE(editor.path, system() + "/org.example.Editor.desktop");
        QCOMPARE(apps[2].name, QStringLiteral("nameless"));
        QCOMPARE(apps[2].icon, QStringLiteral("nameless"));
        QCOMPARE(apps[0].name, QString());

        // A folder that does not exist gives an empty list.
        QVERIFY(XdgWorkspace().applicationsIn(m_dir.filePath("missing/applications")).isEmpty());
    }

    void lookupTakesTheEntryOfHighestPrecedence()
    {
        writeFile(
            home() + "/mine.desktop", "[Desktop Entry]\nType=Application\nName=Mine\nIcon=mine-local\n");
        writeFile(
            system() + "/mine.desktop", "[Desktop Entry]\nType=Application\nName=Mine\nIcon=mine-system\n");
        writeFile(
            system() + "/shared.desktop", "[Desktop Entry]\nType=Application\nName=Shared\nIcon=shared\n");
        // Hidden in the home folder masks the system entry of the same id, so the lookup finds
        // nothing rather than falling through.
        writeFile(home() + "/removed.desktop", "[Desktop Entry]\nType=Application\nHidden=true\n");
        writeFile(system() + "/removed.desktop", "[Desktop Entry]\nType=Application\nName=Removed\n");
        // A file without an entry group masks nothing: the lookup goes on to the system folder and
        // finds "fixed".
        writeFile(home() + "/broken.desktop", "not an entry\n");
        writeFile(
            system() + "/broken.desktop", "[Desktop Entry]\nType=Application\nName=Fixed\nIcon=fixed\n");
        writeFile(
            system() + "/helper.desktop", "[Desktop Entry]\nType=Application\nNoDisplay=true\nIcon=helper\n");
        writeFile(
            m_dir.filePath("home/outside.desktop"), "[Desktop Entry]\nType=Application\nIcon=outside\n");

        const XdgWorkspace workspace;
        QCOMPARE(workspace.applicationForId("mine")->icon, QStringLiteral("mine-local"));
        QCOMPARE(workspace.applicationForId("shared")->icon, QStringLiteral("shared"));
        QCOMPARE(workspace.applicationForId("broken")->icon, QStringLiteral("fixed"));
        // Windows of helpers still belong to an entry.
        QCOMPARE(workspace.applicationForId("helper")->icon, QStringLiteral("helper"));
        QVERIFY(!workspace.applicationForId("removed"));
        QVERIFY(!workspace.applicationForId("unknown"));
        QVERIFY(!workspace.applicationForId(""));
        // An id is a name and not a path, so a parent reference finds nothing.
        QVERIFY(!workspace.applicationForId("../outside"));
        // Ids are matched with case; "mine" exists, "Mine" does not.
        QVERIFY(!workspace.applicationForId("Mine"));
    }

    // Listing a folder and looking an id up agree on which entry the desktop
    // uses: what the user hid, replaced or kept out of menus is not listed
    // again from a system folder.
    void listingFollowsTheLookup()
    {
        writeFile(home() + "/removed.desktop", "[Desktop Entry]\nType=Application\nHidden=true\n");
        writeFile(system() + "/removed.desktop", "[Desktop Entry]\nType=Application\nName=Removed\n");
        // NoDisplay at home also keeps the visible system entry "Loud" out of the listing, because
        // the home entry is the one in force.
        writeFile(
            home() + "/quiet.desktop", "[Desktop Entry]\nType=Application\nName=Quiet\nNoDisplay=true\n");
        writeFile(system() + "/quiet.desktop", "[Desktop Entry]\nType=Application\nName=Loud\n");
        writeFile(home() + "/mine.desktop", "[Desktop Entry]\nType=Application\nName=Mine\nIcon=local\n");
        writeFile(system() + "/mine.desktop", "[Desktop Entry]\nType=Application\nName=Mine\nIcon=system\n");
        writeFile(home() + "/broken.desktop", "not an entry\n");
        writeFile(system() + "/broken.desktop", "[Desktop Entry]\nType=Application\nName=Fixed\n");
        writeFile(system() + "/plain.desktop", "[Desktop Entry]\nType=Application\nName=Plain\n");

        const XdgWorkspace workspace;
        const auto ids = [&](const QString &folder) {
            QStringList out;
            for (const auto &app : workspace.applicationsIn(folder))
                out << app.id;
            return out;
        };
        // Of the four files at home, "removed" is hidden, "quiet" is kept out of menus and
        // "broken" is no entry, which leaves "mine".
        QCOMPARE(ids(home()), QStringList {"mine"});
        // "mine", "quiet" and "removed" are overridden from home. "broken" is listed because its
        // home file does not count as an entry.
        QCOMPARE(ids(system()), (QStringList {"broken", "plain"}));
        // Every listed entry is the one the lookup gives, and nothing hidden is listed.
        for (const QString &folder : workspace.applicationFolders())
            for (const auto &app : workspace.applicationsIn(folder))
                QCOMPARE(workspace.applicationForId(app.id)->path, app.path);
        QVERIFY(!workspace.applicationForId("removed"));
        // The lookup still returns the entry and leaves it to the caller to act on the flag.
        QVERIFY(workspace.applicationForId("quiet")->noDisplay);
        // A folder the desktop does not search is read on its own.
        writeFile(m_dir.filePath("other/applications/mine.desktop"),
            "[Desktop Entry]\nType=Application\nName=Other\n");
        // "mine" is listed here although home() has an entry with that id, as precedence applies
        // only among the searched folders.
        QCOMPARE(ids(m_dir.filePath("other/applications")), QStringList {"mine"});
    }
};

QTEST_GUILESS_MAIN(XdgWorkspaceTest)
#include "tst_xdgworkspace.moc"
