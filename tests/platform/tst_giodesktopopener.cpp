// Links, files and applications reach the default applications of a desktop
// made in a temporary folder: recorder entries set as defaults in its
// mimeapps.list write down how they were started. The file manager is a
// stand-in on the test's own session bus. Nothing here reads or changes the
// user's own defaults.

#include "platform/desktop/GioDesktopOpener.h"

#include "PrivateSessionBus.h"
#include "XdgFolders.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace tovella;

namespace {

// Checks GioDesktopOpener by what the started applications write down. The constructor points the
// environment at a temporary folder and a private bus, initTestCase() installs the desktop entries
// and sample files, and the tests call the opener and then usually read the launch back through
// recorded(). A result of std::nullopt means success; otherwise it holds the message for the user.
// The tests share the folder, the bus and the opener and run in the order they are declared, which
// matters for the reveal tests at the end.
const QString fileManagerName = QStringLiteral("org.freedesktop.FileManager1");

// Builds an entry whose Exec line starts the recorder with the record's path first and then
// whatever GIO puts in place of the field code, for example "/path/recorder" "/tmp/t/records/web"
// %u. Both paths are quoted so that a space in them does not split the argument.
QByteArray desktopEntry(
    const QString &name, const QString &mimeType, const QString &record, const char *field)
{
    QByteArray exec
        = "\"" + QByteArray(TOVELLA_TEST_LAUNCH_RECORDER) + "\" \"" + QFile::encodeName(record) + "\"";
    // Without a field code the application is started with no argument beyond the record's path.
    if (field)
        exec += QByteArray(" ") + field;
    QByteArray entry = "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" + exec + "\n";
    // An entry without a MimeType line is no handler for any type and can be reached by its name
    // alone.
    if (!mimeType.isEmpty())
        entry += "MimeType=" + mimeType.toUtf8() + ";\n";
    return entry;
}

// What a %u entry was given for a local file: GIO hands over the path itself
// or its file: URI.
QString localPath(const QString &argument)
{
    return argument.startsWith(QLatin1String("file:")) ? QUrl(argument).toLocalFile() : argument;
}

} // namespace

class TestGioDesktopOpener : public QObject
{
    Q_OBJECT

public:
    // Everything GIO and D-Bus read is set before either is first used.
    TestGioDesktopOpener()
    {
        const QString root = m_dir.path();
        // User settings come from here, while the next line names a folder that is not created, so
        // no system-wide defaults are found.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root + "/config-system"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
        // The system's type database, none of the system's applications.
        qputenv("XDG_DATA_DIRS", QFile::encodeName(root + "/system"));
        // With a desktop named here, GIO would also look for that desktop's own list of defaults,
        // such as gnome-mimeapps.list.
        qunsetenv("XDG_CURRENT_DESKTOP");
        QDir().mkpath(root + "/system");
        // The link needs its parent folder, made just above. Through it GIO can tell that an .ics
        // file is text/calendar.
        QFile::link(QStringLiteral("/usr/share/mime"), root + "/system/mime");
        QDir().mkpath(root + "/records");
        // Created here and not with the members, so that the bus comes up after the variables
        // above are set.
        m_bus = std::make_unique<test::PrivateSessionBus>();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<test::PrivateSessionBus> m_bus;
    // Members are built before the constructor's body runs, so creating the opener must not yet
    // read the environment through GIO or D-Bus. Such reads have to wait for the first call.
    GioDesktopOpener m_opener;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString record(const QString &name) const { return path(QStringLiteral("records/") + name); }

    // The id is the file name under data/applications, and the lines in mimeapps.list refer to an
    // entry by the same id.
    void writeEntry(const QString &id, const QByteArray &entry)
    {
        test::writeFile(path(QStringLiteral("data/applications/") + id), entry);
    }

    // The arguments the recorder was started with, once it has been.
    QStringList recorded(const QString &name)
    {
        QStringList arguments;
        // The launched process runs on its own, so its record may appear after the opener has
        // returned. The wait ends as soon as the file exists, which means the recorder must not
        // make it visible half written. Failures come back as a text in brackets, which then shows
        // up in the caller's comparison.
        if (!QTest::qWaitFor([&] { return QFile::exists(record(name)); }, 10000))
            return {QStringLiteral("(never started)")};
        QFile file(record(name));
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("(unreadable)")};
        // Each argument ends with a NUL, so "a\0b\0" splits into "a", "b" and an empty rest, which
        // is dropped. An empty record gives a single empty part and so an empty list: started, but
        // without arguments.
        QList<QByteArray> parts = file.readAll().split('\0');
        parts.removeLast();
        for (const QByteArray &part : parts)
            arguments << QString::fromUtf8(part);
        file.close();
        // Removed so that a later call waits for a new launch; the calendar's record is read twice
        // in one test.
        QFile::remove(record(name));
        return arguments;
    }

    static bool fileManagerOnBus()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(fileManagerName).value();
    }

    // The stand-in, once it owns its name; it records into "file-manager".
    std::unique_ptr<QProcess> startFileManager(bool refuse)
    {
        auto process = std::make_unique<QProcess>();
        QStringList arguments {record(QStringLiteral("file-manager"))};
        if (refuse)
            arguments << QStringLiteral("refuse");
        process->start(QStringLiteral(TOVELLA_TEST_FILE_MANAGER), arguments);
        // Blocks until the process prints "ready", so that a caller does not reveal a file before
        // there is anyone to answer. On failure the caller gets a null pointer, and the QProcess
        // is destroyed with its owner.
        if (!process->waitForStarted() || !process->waitForReadyRead(10000)
            || process->readLine().trimmed() != "ready")
            return nullptr;
        return process;
    }

    // Takes the process over and waits for the bus to drop its name as well, because the daemon
    // may notice the exit a little later. The test without a file manager begins by checking that
    // the name is free.
    void stopFileManager(std::unique_ptr<QProcess> process)
    {
        process->terminate();
        process->waitForFinished(5000);
        QTRY_VERIFY(!fileManagerOnBus());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in initTestCase() makes Qt Test skip the test functions, so a missing daemon
        // or type database is reported once, here.
        QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon did not start");
        // Looks through the link, so it also fails when the link points to nothing.
        QVERIFY(QFile::exists(path(QStringLiteral("system/mime/mime.cache"))));
        writeEntry("tovella-web.desktop",
            desktopEntry("Web", "x-scheme-handler/https", record(QStringLiteral("web")), "%u"));
        writeEntry("tovella-mail.desktop",
            desktopEntry("Mail", "x-scheme-handler/mailto", record(QStringLiteral("mail")), "%u"));
        writeEntry("tovella-calendar.desktop",
            desktopEntry("Calendar", "text/calendar", record(QStringLiteral("calendar")), "%f"));
        writeEntry("tovella-editor.desktop",
            desktopEntry("Editor", "text/plain", record(QStringLiteral("editor")), "%f"));
        writeEntry("tovella-folders.desktop",
            desktopEntry("Folders", "inode/directory", record(QStringLiteral("folders")), "%u"));
        writeEntry(
            "tovella-notes.desktop", desktopEntry("Notes", {}, record(QStringLiteral("notes")), nullptr));
        // Gives each type one fixed default, so the result does not hang on how GIO would choose
        // among the entries.
        test::writeFile(path(QStringLiteral("config/mimeapps.list")),
            "[Default Applications]\n"
            "x-scheme-handler/https=tovella-web.desktop\n"
            "x-scheme-handler/mailto=tovella-mail.desktop\n"
            "text/calendar=tovella-calendar.desktop\n"
            "text/plain=tovella-editor.desktop\n"
            "inode/directory=tovella-folders.desktop\n");
        // The space and the '#' are deliberate: a path pasted unescaped into a URL would lose
        // everything from the '#' on as a fragment.
        test::writeFile(
            path(QStringLiteral("files/Team meeting #2.ics")), "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
        // The bytes are control characters, because content recognised as plain text would be
        // opened by the editor and there would be no error to test.
        test::writeFile(path(QStringLiteral("files/notes.tovella-unknown")), "\x01\x02\x03");
        test::writeFile(path(QStringLiteral("files/Ann.vcf")), "BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n");
        QDir().mkpath(path(QStringLiteral("files/Q&A #1 folder")));
    }

    void opensAWebLinkInTheDefaultBrowser()
    {
        // The %26 has to arrive still encoded: as a bare '&' it would end the value of r and begin
        // another parameter.
        const QUrl url(QStringLiteral("https://example.com/a%20b?q=1&r=%26#part"));
        QCOMPARE(m_opener.openUrl(url), std::nullopt);
        QCOMPARE(recorded(QStringLiteral("web")), QStringList {url.toString(QUrl::FullyEncoded)});
    }

    void aMailLinkReachesTheMailApplicationIntact()
    {
        const QString subject = QStringLiteral("Q&A? #1 = done\nsecond line");
        QUrl url(QStringLiteral("mailto:ann@example.com"));
        // The subject is encoded before it joins the query, giving
        // Q%26A%3F%20%231%20%3D%20done%0Asecond%20line, so its own '&', '#' and '=' cannot be
        // taken for separators.
        url.setQuery(QStringLiteral("cc=bob@example.com&bcc=carol@example.com&subject=")
                + QString::fromLatin1(QUrl::toPercentEncoding(subject)),
            QUrl::StrictMode);
        QCOMPARE(m_opener.openUrl(url), std::nullopt);

        const QStringList arguments = recorded(QStringLiteral("mail"));
        QCOMPARE(arguments.size(), 1);
        const QUrl received(arguments.first(), QUrl::StrictMode);
        QCOMPARE(received.path(), QStringLiteral("ann@example.com"));
        const QUrlQuery query(received);
        QCOMPARE(query.queryItemValue(QStringLiteral("cc")), QStringLiteral("bob@example.com"));
        QCOMPARE(query.queryItemValue(QStringLiteral("bcc")), QStringLiteral("carol@example.com"));
        // The default form leaves some characters encoded, the line break among them, so full
        // decoding is asked for to compare with the original text.
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
        // An '&' let loose from the subject would show up here as a fourth item.
        QCOMPARE(query.queryItems().size(), 3);
    }

    void opensFilesInTheApplicationForTheirType()
    {
        // The calendar entry takes paths (%f), the folder entry URIs (%u).
        const QString event = path(QStringLiteral("files/Team meeting #2.ics"));
        QCOMPARE(m_opener.openFile(event), std::nullopt);
        QCOMPARE(recorded(QStringLiteral("calendar")), QStringList {event});

        const QString folder = path(QStringLiteral("files/Q&A #1 folder"));
        QCOMPARE(m_opener.openFile(folder), std::nullopt);
        const QStringList arguments = recorded(QStringLiteral("folders"));
        QCOMPARE(arguments.size(), 1);
        QCOMPARE(localPath(arguments.first()), folder);

        // A file: link goes the same way.
        QCOMPARE(m_opener.openUrl(QUrl::fromLocalFile(event)), std::nullopt);
        QCOMPARE(recorded(QStringLiteral("calendar")), QStringList {event});
    }

    // A card goes to the text editor through text/plain, as a calendar file
    // does on a desktop without a calendar: opened, but no application for
    // its own type.
    void onlyAnApplicationDeclaringTheTypeCounts()
    {
        QVERIFY(m_opener.hasApplicationDeclaring(QStringLiteral("text/calendar")));
        QVERIFY(m_opener.hasApplicationDeclaring(QStringLiteral("text/plain")));
        const QString card = path(QStringLiteral("files/Ann.vcf"));
        QCOMPARE(m_opener.openFile(card), std::nullopt);
        QCOMPARE(recorded(QStringLiteral("editor")), QStringList {card});
        // The opener has just opened a card, yet the answer is no: the editor declares text/plain,
        // and being able to fall back on it does not count.
        QVERIFY(!m_opener.hasApplicationDeclaring(QStringLiteral("text/vcard")));
        QVERIFY(!m_opener.hasApplicationDeclaring(QStringLiteral("application/x-tovella-unknown")));
    }

    void whatNoApplicationTakesIsAnError_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("error");

        QTest::newRow("scheme without handler")
            << QUrl(QStringLiteral("tovella-nothing:item/1"))
            << QStringLiteral("No application is set to open tovella-nothing links.");
        // Without a scheme there is none to name, so the message quotes the whole text instead.
        QTest::newRow("no scheme") << QUrl(QStringLiteral("example.com"))
                                   << QStringLiteral("No application is set to open example.com.");
        QTest::newRow("type without handler")
            << QUrl::fromLocalFile(path(QStringLiteral("files/notes.tovella-unknown")))
            << QStringLiteral("No application is set to open ")
                + path(QStringLiteral("files/notes.tovella-unknown"));
        // Calendar files do have a handler here, so this row shows that a missing file is reported
        // as such and not handed to the application.
        QTest::newRow("missing file")
            << QUrl::fromLocalFile(path(QStringLiteral("files/gone.ics")))
            << QStringLiteral("There is no file at ") + path(QStringLiteral("files/gone.ics")) + u'.';
    }

    void whatNoApplicationTakesIsAnError()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, error);
        const DesktopOpener::Result result = m_opener.openUrl(url);
        // Must come before the next line, which reads the message; QVERIFY leaves the test if
        // there is none.
        QVERIFY(result.has_value());
        // Compared from the start only, because the row for a type without handler stops at the
        // path and leaves open what follows it.
        QVERIFY2(result->startsWith(error), qPrintable(*result));
    }

    void pathsAreMadeAbsolute_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expanded");

        const QString home = QDir::homePath();
        QTest::newRow("home") << "~" << home;
        QTest::newRow("in the home folder") << "~/Documents/a.txt" << home + "/Documents/a.txt";
        // A tilde means the home folder when it stands alone or before a slash; "~ann" is an
        // ordinary relative name under the current folder.
        QTest::newRow("another user's home is a name") << "~ann/a.txt" << QDir::currentPath() + "/~ann/a.txt";
        QTest::newRow("relative") << "notes/a.txt" << QDir::currentPath() + "/notes/a.txt";
        // "x/.." cancels out and "./" is dropped, which leaves /tmp/y/a.txt.
        QTest::newRow("dot segments") << "/tmp/x/../y/./a.txt"
                                      << "/tmp/y/a.txt";
    }

    void pathsAreMadeAbsolute()
    {
        // This local variable hides the member function path() for the rest of the test.
        QFETCH(QString, path);
        QFETCH(QString, expanded);
        QCOMPARE(GioDesktopOpener::expandedPath(path), expanded);
    }

    void launchesAnApplicationByItsName()
    {
        // "Notes" is the entry's Name; its id, tovella-notes.desktop, is not what is looked up.
        QCOMPARE(m_opener.launchApplication(QStringLiteral("Notes")), std::nullopt);
        // An empty list still proves the launch, since recorded() returns "(never started)" when
        // no record appears.
        QCOMPARE(recorded(QStringLiteral("notes")), QStringList {});
        QCOMPARE(m_opener.launchApplication(QStringLiteral("Scrapbook")),
            QStringLiteral("No application named Scrapbook is installed."));
    }

    void revealsThroughTheFileManager()
    {
        const QString event = path(QStringLiteral("files/Team meeting #2.ics"));
        auto fileManager = startFileManager(false);
        QVERIFY(fileManager);
        QCOMPARE(m_opener.revealFile(event), std::nullopt);
        // Opened without waiting, unlike in recorded(): the file manager must have noted the
        // request by the time revealFile() returns. The record holds one URI, which is turned back
        // into a path for the comparison.
        QFile shown(record(QStringLiteral("file-manager")));
        QVERIFY(shown.open(QIODevice::ReadOnly));
        QCOMPARE(QUrl(QString::fromUtf8(shown.readAll())).toLocalFile(), event);
        // Opening the folder is the way out when no file manager answers, so its application must
        // have left no record here.
        QVERIFY(!QFile::exists(record(QStringLiteral("folders"))));
        stopFileManager(std::move(fileManager));

        // A refusal is reported, not taken for success.
        auto refusing = startFileManager(true);
        QVERIFY(refusing);
        const DesktopOpener::Result refused = m_opener.revealFile(event);
        QVERIFY(refused.has_value());
        // The refusal's own reason has to be part of the message, whatever wording surrounds it.
        QVERIFY2(refused->contains(QStringLiteral("the folder is gone")), qPrintable(*refused));
        stopFileManager(std::move(refusing));
    }

    void revealsTheFolderWithoutAFileManager()
    {
        // Counts on the test before having stopped its file manager; with one still on the bus,
        // the fallback below would not be reached.
        QVERIFY(!fileManagerOnBus());
        QCOMPARE(m_opener.revealFile(path(QStringLiteral("files/Team meeting #2.ics"))), std::nullopt);
        const QStringList arguments = recorded(QStringLiteral("folders"));
        QCOMPARE(arguments.size(), 1);
        // The fallback opens the folder that holds the file, not the file itself, which would have
        // gone to the calendar.
        QCOMPARE(localPath(arguments.first()), path(QStringLiteral("files")));

        const DesktopOpener::Result missing = m_opener.revealFile(path(QStringLiteral("files/gone.ics")));
        QCOMPARE(
            missing, QStringLiteral("There is no file at %1.").arg(path(QStringLiteral("files/gone.ics"))));
    }

    // Last: it takes the folder handler away.
    void revealWithNeitherIsAnError()
    {
        // This was the one entry declaring inode/directory. The default in mimeapps.list still
        // names it, but there is no longer an entry behind that name.
        QVERIFY(QFile::remove(path(QStringLiteral("data/applications/tovella-folders.desktop"))));
        const QString event = path(QStringLiteral("files/Team meeting #2.ics"));
        // The desktop notices the removed entry on its own; wait for that.
        DesktopOpener::Result result;
        // Until the removal is noticed revealFile() may still succeed, so it is called again until
        // it returns an error. The assignment keeps the last result for the comparison below.
        QTRY_VERIFY((result = m_opener.revealFile(event)).has_value());
        QCOMPARE(result, QStringLiteral("No file manager is set to show %1.").arg(event));
        // An early attempt may still have started the folder application and left a record behind.
        QFile::remove(record(QStringLiteral("folders")));
    }
};

int main(int argc, char **argv)
{
    // The application has to exist before the test object is built and, being declared first, it
    // also outlives the opener and the bus that the test owns.
    QCoreApplication app(argc, argv);
    TestGioDesktopOpener test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_giodesktopopener.moc"
