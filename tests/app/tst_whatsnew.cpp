// The release notes: when they are due, what the window shows, and what
// "Continue" and the close button leave behind in the settings file.

#include "app/HostedWindow.h"
#include "app/WhatsNewManager.h"
#include "app/WhatsNewView.h"
#include "app/WhatsNewWindow.h"
#include "model/LanguageManager.h"
#include "platform/DefaultsStore.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;

namespace {

// One launch: the settings file read afresh, the running version as given.
struct Launch
{
    // defaults must stay the first member: languages and manager both receive its address, and
    // members are built in declaration order. The version is captured by value, so the caller's
    // string may go away.
    Launch(const QString &file, const QString &version)
        : defaults(file)
        , languages(&defaults)
        , manager(&defaults, [version] { return version; })
    { }
    // Null when no notes are due; the tests rely on that to tell a silent launch from a window.
    HostedWindow *showIfNeeded() { return showWhatsNewIfNeeded(manager, &languages); }

    DefaultsStore defaults;
    LanguageManager languages;
    WhatsNewManager manager;
};

// findChildren searches the whole widget tree, so labels nested in the content are found too,
// hidden ones included.
QStringList labelTexts(QWidget *window)
{
    QStringList texts;
    for (QLabel *label : window->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

} // namespace

// Apart from the table check, each test has its own temporary settings file and runs a Launch on
// it. Where the file is checked, a fresh DefaultsStore reads it, so the comparison is with what
// was written and not with a value held in memory.
class TestWhatsNew : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableHoldsEveryVersion()
    {
        const QList<QPair<QString, int>> expected = {
            {"1.3.9", 2},
            {"1.3.8", 1},
            {"1.3.7", 1},
            {"1.3.6", 1},
            {"1.3.5", 1},
            {"1.2.1", 1},
            {"1.2", 1},
            {"1.1", 4},
            {"1.0.4", 2},
            {"1.0.2", 2},
            {"1.0.1", 4},
            {"1.0.0", 1},
        };
        const auto &notes = WhatsNewManager::releaseNotes();
        // Equal sizes plus the lookups below make the two sets of versions the same, so a release
        // added to the table must be added here with its number of notes.
        QCOMPARE(notes.size(), expected.size());
        for (const auto &[version, count] : expected) {
            QVERIFY2(notes.contains(version), qPrintable(version));
            QCOMPARE(notes.value(version).version, version);
            QCOMPARE(notes.value(version).notes.size(), count);
        }
        QCOMPARE(
            QString::fromUtf8(notes.value("1.1").notes.at(1).title), QStringLiteral("Control Key Shortcuts"));
        // Versions are whole strings: "1.1.0" is not "1.1".
        QVERIFY(!notes.contains(QStringLiteral("1.1.0")));
    }

    // storedAfter is the value right after the launch, before any click. A first launch records
    // the running version and shows nothing; an update shows the notes and leaves the old value
    // until Continue is pressed.
    void decidesAndRemembers_data()
    {
        QTest::addColumn<QString>("stored"); // "-" for nothing stored
        QTest::addColumn<QString>("running");
        QTest::addColumn<int>("notes"); // -1: no window
        QTest::addColumn<QString>("storedAfter");

        QTest::newRow("first launch") << "-"
                                      << "1.3.9" << -1 << "1.3.9";
        QTest::newRow("update") << "1.3.8"
                                << "1.3.9" << 2 << "1.3.8";
        // The check is for a different version, not a newer one: stored 1.3.9 and running 1.3.8
        // still opens the one note of 1.3.8.
        QTest::newRow("older version") << "1.3.9"
                                       << "1.3.8" << 1 << "1.3.9";
        QTest::newRow("two-part version") << "1.0.4"
                                          << "1.1" << 4 << "1.0.4";
        QTest::newRow("same version") << "1.3.9"
                                      << "1.3.9" << -1 << "1.3.9";
        // 1.3.10 has no entry in the table, so no window opens and 1.3.8 stays stored.
        QTest::newRow("version without notes") << "1.3.8"
                                               << "1.3.10" << -1 << "1.3.8";
        QTest::newRow("no version counts as 1.0.0") << "1.3.9"
                                                    << "" << 1 << "1.3.9";
        QTest::newRow("first launch without version") << "-"
                                                      << "" << -1 << "1.0.0";
    }

    void decidesAndRemembers()
    {
        QFETCH(QString, stored);
        QFETCH(QString, running);
        QFETCH(int, notes);
        QFETCH(QString, storedAfter);

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("defaults.json"));
        if (stored != u"-")
            DefaultsStore(file).setString(QStringLiteral("lastSeenAppVersion"), stored);

        const QString shown = running.isEmpty() ? QStringLiteral("1.0.0") : running;
        {
            Launch launch(file, running);
            HostedWindow *window = launch.showIfNeeded();
            // An absent value becomes "-" again, the same mark the rows use.
            QCOMPARE(DefaultsStore(file).stringValue(QStringLiteral("lastSeenAppVersion")).value_or("-"),
                storedAfter);
            if (notes < 0) {
                QVERIFY(!window);
                return;
            }
            QVERIFY(window && window->isVisible());
            QCOMPARE(window->windowTitle(), QStringLiteral("What's New in Tovella"));
            QCOMPARE(window->size(), QSize(380, 460));
            const QStringList texts = labelTexts(window);
            QVERIFY(texts.contains(QStringLiteral("Version ") + shown));
            for (const ReleaseNote &note : WhatsNewManager::releaseNotes().value(shown).notes)
                QVERIFY(texts.contains(QString::fromUtf8(note.title)));
            QCOMPARE(WhatsNewManager::releaseNotes().value(shown).notes.size(), notes);

            auto *view = qobject_cast<WhatsNewView *>(window->content());
            QCOMPARE(view->continueButton()->text(), QStringLiteral("Continue"));
            // click() runs the handlers before it returns, so the window is already hidden and the
            // version stored by the checks that follow.
            view->continueButton()->click();
            QVERIFY(!window->isVisible());
        }
        // An empty running version is stored as 1.0.0, which is why the next launch, again without
        // a version, finds a match and stays silent.
        QCOMPARE(DefaultsStore(file).stringValue(QStringLiteral("lastSeenAppVersion")).value_or("-"), shown);
        // The next launch has nothing to show.
        Launch next(file, running);
        QVERIFY(!next.showIfNeeded());
    }

    void closeButtonDoesNotAcknowledge()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("defaults.json"));
        DefaultsStore(file).setString(QStringLiteral("lastSeenAppVersion"), QStringLiteral("1.3.8"));
        {
            Launch launch(file, QStringLiteral("1.3.9"));
            HostedWindow *window = launch.showIfNeeded();
            QVERIFY(window);
            QCOMPARE(whatsNewWindow(), window);
            window->close();
        }
        QCOMPARE(DefaultsStore(file).stringValue(QStringLiteral("lastSeenAppVersion")).value_or("-"),
            QStringLiteral("1.3.8"));
        Launch next(file, QStringLiteral("1.3.9"));
        QVERIFY(next.showIfNeeded());
        // The second window is reached through whatsNewWindow() and closed while next, whose
        // languages it was given, still exists.
        whatsNewWindow()->close();
    }

    void followsTheInterfaceLanguage()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("defaults.json"));
        DefaultsStore(file).setString(QStringLiteral("lastSeenAppVersion"), QStringLiteral("1.3.8"));
        Launch launch(file, QStringLiteral("1.3.9"));
        launch.languages.setSelectedLanguage(AppLanguage::german);
        HostedWindow *window = launch.showIfNeeded();
        QVERIFY(window);
        auto *view = qobject_cast<WhatsNewView *>(window->content());
        QCOMPARE(view->continueButton()->text(), QStringLiteral("Weiter"));
        QVERIFY(labelTexts(window).contains(QStringLiteral("Version 1.3.9")));
        QVERIFY(!labelTexts(window).contains(QStringLiteral("Improved Speech-to-Text Compatibility")));
        // The window stays open during the switch: the same button pointer and labels must show
        // the new language without being opened again.
        launch.languages.setSelectedLanguage(AppLanguage::english);
        QCOMPARE(view->continueButton()->text(), QStringLiteral("Continue"));
        QVERIFY(labelTexts(window).contains(QStringLiteral("Improved Speech-to-Text Compatibility")));

        // The grab has device pixels, so this size holds at a device pixel ratio of 1.
        const QImage shot = window->grab().toImage();
        QCOMPARE(shot.size(), QSize(380, 460));
        // QImage::save does not create directories; the path is relative to the working directory.
        QDir().mkpath(QStringLiteral("screenshots"));
        QVERIFY(shot.save(QStringLiteral("screenshots/whats-new.png")));
        window->close();
    }
};

QTEST_MAIN(TestWhatsNew)
#include "tst_whatsnew.moc"
