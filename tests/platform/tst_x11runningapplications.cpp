/*
 * Checks how X11RunningApplications turns the X server's active window into an application id and
 * name, and how it hands a window the focus again. One target process, started in initTestCase,
 * supplies that window for the whole run. The entry tests write desktop files into temporary XDG
 * folders, which init empties beforehand, and compare the answer of frontmostApplication() with
 * the target. They rely on the target being active, so the test that moves the focus to a second
 * process also brings it back.
 */
#include "TestTargetApp.h"
#include "platform/XdgWorkspace.h"
#include "platform/desktop/X11RunningApplications.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;
using tovella::test::TestTargetApp;

namespace {

// The target's window class: its executable's name and its application name.
const QString kInstance = QStringLiteral("tovella_test_target");
// Doubles as the expected name when no desktop entry claims the window; the expected id is then
// empty.
const QString kClass = QStringLiteral("TovellaTestTarget");

void writeEntry(const QString &folder, const QString &id, const QString &keys)
{
    // The folder may be missing, since init removes it before each test.
    QDir().mkpath(folder);
    QFile file(folder + u'/' + id + QStringLiteral(".desktop"));
    // QVERIFY returns from this helper alone: a failed open marks the test as failed, but the
    // caller carries on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Desktop Entry]\nType=Application\n" + keys.toUtf8() + '\n');
}

} // namespace

// The frontmost window of the test session's X server (with its window
// manager), tied to desktop entries in temporary XDG folders.
class X11RunningApplicationsTest : public QObject
{
    Q_OBJECT
private:
    // Declared first, so it is destroyed last and the folders outlive the target and the
    // workspace.
    QTemporaryDir m_dir;
    TestTargetApp m_target;
    // Constructed before initTestCase sets the XDG variables, so the tests count on those being
    // read later than this constructor.
    XdgWorkspace m_workspace;

    // Desktop entries live in the "applications" folder below an XDG data folder; the environment
    // variables name the parent.
    QString home() const { return m_dir.filePath(QStringLiteral("home/applications")); }
    QString system() const { return m_dir.filePath(QStringLiteral("system/applications")); }

private Q_SLOTS:
    void initTestCase()
    {
        // Both variables are replaced, so entries installed on the machine cannot match the target
        // and change a result.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("system")).toUtf8());
        QVERIFY(m_target.start());
        QVERIFY(m_target.activateAndWait());
    }

    void init()
    {
        // QTest calls init before every data row too, so no row sees the entries of the one before
        // it.
        QDir(home()).removeRecursively();
        QDir(system()).removeRecursively();
    }

    // Terminals often run without a desktop entry of their own: their class
    // tells them, whatever its case.
    void knowsTerminalsByClass_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("terminal");
        QTest::newRow("xterm") << "XTerm" << true;
        QTest::newRow("urxvt") << "URxvt" << true;
        QTest::newRow("lxterminal") << "Lxterminal" << true;
        QTest::newRow("an editor") << "Gedit" << false;
        // Ending in "term" is not enough to count as a terminal.
        QTest::newRow("an unknown terminal-like name") << "Exampleterm" << false;
        QTest::newRow("no class") << "" << false;
    }
    void knowsTerminalsByClass()
    {
        QFETCH(QString, windowClass);
        QFETCH(bool, terminal);
        QCOMPARE(X11RunningApplications::isKnownTerminalClass(windowClass), terminal);
    }

    void namesTheApplicationOfTheActiveWindow_data()
    {
        QTest::addColumn<QStringList>("homeEntries");
        QTest::addColumn<QStringList>("systemEntries");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        // Entries as "id|keys", with %1 standing for the target's executable.
        QTest::newRow("StartupWMClass is the class")
            << QStringList {"org.example.Target|Name=Target App\nStartupWMClass=TovellaTestTarget"}
            << QStringList {} << "org.example.Target"
            << "Target App";
        QTest::newRow("StartupWMClass is the instance, in other case")
            << QStringList {}
            << QStringList {"org.example.Target|Name=By Instance\nStartupWMClass=TOVELLA_TEST_TARGET"}
            << "org.example.Target"
            << "By Instance";
        // "zz.Other" sorts after "tovella_test_target", so taking the first match in name order
        // would wrongly give "By Id".
        QTest::newRow("StartupWMClass wins over a matching id")
            << QStringList {"tovella_test_target|Name=By Id",
                   "zz.Other|Name=By Class\nStartupWMClass=TovellaTestTarget"}
            << QStringList {} << "zz.Other"
            << "By Class";
        QTest::newRow("id is the instance")
            << QStringList {"tovella_test_target|Name=By Id"} << QStringList {} << "tovella_test_target"
            << "By Id";
        QTest::newRow("id is the class, in other case")
            << QStringList {} << QStringList {"tovellatesttarget|Name=Lower"} << "tovellatesttarget"
            << "Lower";
        // The program is quoted and followed by an option; both have to be set aside before it is
        // compared with the running process.
        QTest::newRow("the process runs the entry's program")
            << QStringList {"org.example.ByExec|Name=By Program\nExec=\"%1\" --flag"} << QStringList {}
            << "org.example.ByExec"
            << "By Program";
        // Both entries start the target's executable. The one that adds an option of its own loses
        // to the one with nothing but the %U field code, although it is written first.
        QTest::newRow("the program's plain launch over its settings entry")
            << QStringList {}
            << QStringList {"org.example.App-settings|Name=App Settings\nExec=%1 --preferences",
                   "org.example.App|Name=App\nExec=%1 %U"}
            << "org.example.App"
            << "App";
        // The executable is the fourth word here: "env" and the two assignments come before it.
        QTest::newRow("the program after env settings")
            << QStringList {"org.example.Env|Name=Env\nExec=env A=1 B=2 %1 %U"} << QStringList {}
            << "org.example.Env"
            << "Env";
        QTest::newRow("the entry of the home folder takes precedence")
            << QStringList {"org.example.Target|Name=Home\nStartupWMClass=TovellaTestTarget"}
            << QStringList {"org.example.Target|Name=System\nStartupWMClass=TovellaTestTarget"}
            << "org.example.Target"
            << "Home";
        // The home entry has neither a name nor a class. It still takes its id out of the system
        // folder, so the result falls back to the window class.
        QTest::newRow("a hidden entry hides the one below")
            << QStringList {"org.example.Target|Hidden=true"}
            << QStringList {"org.example.Target|Name=System\nStartupWMClass=TovellaTestTarget"} << QString()
            << kClass;
        QTest::newRow("no entry: the window class names it")
            << QStringList {"org.example.Unrelated|Name=Unrelated\nExec=/bin/true\nStartupWMClass=Other"}
            << QStringList {} << QString() << kClass;
    }
    void namesTheApplicationOfTheActiveWindow()
    {
        QFETCH(QStringList, homeEntries);
        QFETCH(QStringList, systemEntries);
        QFETCH(QString, id);
        QFETCH(QString, name);
        for (const auto &[folder, entries] :
            {std::pair {home(), homeEntries}, std::pair {system(), systemEntries}})
            for (const QString &entry : entries) {
                // Splits at the first bar: "tovella_test_target|Name=By Id" gives the id
                // "tovella_test_target" and the keys "Name=By Id". The executable's path is then
                // filled in for %1, while field codes such as %U stay as they are.
                const qsizetype bar = entry.indexOf(u'|');
                writeEntry(folder, entry.left(bar),
                    entry.mid(bar + 1).replace(QStringLiteral("%1"), TestTargetApp::program()));
            }

        X11RunningApplications running(&m_workspace);
        // The window manager may still be handing the target the focus when
        // the first row starts on a busy machine.
        std::optional<FrontmostApplication> front;
        // The condition is evaluated again on each poll, and the assignment inside it keeps the
        // latest answer for the comparisons below.
        QTRY_VERIFY_WITH_TIMEOUT(
            (front = running.frontmostApplication()) && front->window == m_target.window(), 5000);
        QVERIFY(front);
        QCOMPARE(front->window, m_target.window());
        QCOMPARE(front->processId, m_target.processId());
        QCOMPARE(front->id, id);
        QCOMPARE(front->name, name);
    }

    void seesEntriesInstalledWhileItRuns()
    {
        // One object serves all three questions, so an answer remembered from the first would show
        // up as a wrong id later. Neither applications folder exists yet, which also covers a
        // folder that appears afterwards.
        X11RunningApplications running(&m_workspace);
        QCOMPARE(running.frontmostApplication()->id, QString());
        writeEntry(system(), QStringLiteral("org.example.Late"),
            QStringLiteral("Name=Late\nStartupWMClass=TovellaTestTarget"));
        // The test runs no event loop between the write and this question, so the call itself has
        // to notice the new file.
        QCOMPARE(running.frontmostApplication()->id, QStringLiteral("org.example.Late"));
        QFile::remove(system() + QStringLiteral("/org.example.Late.desktop"));
        QCOMPARE(running.frontmostApplication()->id, QString());
    }

    void activatesAWindowAgain()
    {
        X11RunningApplications running(&m_workspace);
        const auto first = running.frontmostApplication();
        QVERIFY(first);

        TestTargetApp other;
        QVERIFY(other.start({QString(), false, QString(), QStringLiteral("Other window")}));
        QVERIFY(other.activateAndWait());
        // While the focus moves there may be no active window for a moment.
        const auto frontWindow
            = [&] { return running.frontmostApplication().value_or(FrontmostApplication {}).window; };
        // With no active window, frontWindow yields the window of a default FrontmostApplication,
        // so the poll goes on instead of reading an empty optional.
        QTRY_COMPARE_WITH_TIMEOUT(frontWindow(), other.window(), 10'000);

        // Success here does not yet mean that the focus has moved, so both the target's own report
        // and the X server's answer are awaited.
        QVERIFY(running.activate(*first));
        QVERIFY(m_target.waitForState(
            [](const QJsonObject &s) { return s.value(QStringLiteral("active")).toBool(); }));
        QTRY_COMPARE_WITH_TIMEOUT(frontWindow(), m_target.window(), 10'000);

        // A window that is gone cannot come back.
        FrontmostApplication gone = *running.frontmostApplication();
        // Process, id and name still belong to the living target; the window alone is stale, so
        // the refusal has to come from it.
        gone.window = other.window();
        other.quit();
        QVERIFY(!running.activate(gone));
        QVERIFY(!running.activate(FrontmostApplication {}));
    }
};

QTEST_MAIN(X11RunningApplicationsTest)
#include "tst_x11runningapplications.moc"
