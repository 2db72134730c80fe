// The accessibility setup window: where it goes, when it shows, and the one
// notice once access has been granted.

#include "ManualClock.h"
#include "app/AccessibilityHelperView.h"
#include "app/AccessibilityPermissionHelper.h"
#include "model/LanguageManager.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;
using namespace tovella::test;
using Helper = AccessibilityPermissionHelper;

// Drives the accessibility setup window through its whole life without a real desktop or real
// waiting. Each test that needs a helper wires one to a FakeDesktop, which supplies the answers
// and records the requests, and to a ManualClock, so timers fire only when the test advances time.
// The two geometry tests call static functions with plain values instead, while the view tests
// build the view alone. Settings and the language manager are created once and shared by the
// tests, so a changed language has to be put back. The metatype declarations let these types serve
// as columns of test data.
Q_DECLARE_METATYPE(std::optional<QRectF>)
Q_DECLARE_METATYPE(tovella::AppLanguage)
Q_DECLARE_METATYPE(std::optional<qreal>)
Q_DECLARE_METATYPE(tovella::AccessibilityPermissionHelper::WindowEntry)

namespace {

// Builds window bounds as a string-keyed map. Values keep the type they are written with, so the
// rows feed both integers and doubles (Width 300.5) to the code under test.
QVariantMap bounds(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QVariantMap map;
    for (const auto &[key, value] : values)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

// A desktop whose answers the test sets; it records what it was asked to do.
struct FakeDesktop
{
    bool trusted = false;
    int settingsOpened = 0;
    int enabled = 0;
    QList<Helper::RunningApp> apps;
    // Unset means there is no window list at all, which is the default; a test that wants the
    // settings window found has to fill it.
    std::optional<QList<Helper::WindowEntry>> windows;
    // The two rectangles differ in height, so the tests can tell them apart: 1080 is used to turn
    // window bounds over, while 1050 decides the fallback position, whose y of 525 is half of it.
    std::optional<Helper::MainScreen> screen
        = Helper::MainScreen {QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1050)};
    QList<QPointF> placements;

    // The callbacks capture this and read the fields when called, so a test can set trusted
    // halfway through and the next poll sees it. The fake must therefore outlive the helper and
    // must not be moved or copied after this call; the tests declare it before the helper for that
    // reason.
    Helper::Desktop desktop()
    {
        Helper::Desktop d;
        d.isTrusted = [this] { return trusted; };
        d.openAccessibilitySettings = [this] { return ++settingsOpened, true; };
        d.enableAccessibility = [this] { return ++enabled, true; };
        d.runningApplications = [this] { return apps; };
        d.onScreenWindows = [this] { return windows; };
        d.mainScreen = [this] { return screen; };
        // Only records the origin and leaves the widget where it is, so tests check the requested
        // position, not the resulting one.
        d.placeWindow = [this](QWidget *, QPointF origin) { placements.append(origin); };
        return d;
    }
};

} // namespace

class TestAccessibilityPermission : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<DefaultsStore> m_defaults;
    // Keeps a raw pointer to the store, so it is declared after it and is destroyed first.
    std::unique_ptr<LanguageManager> m_languages;

private Q_SLOTS:
    // Runs once before the first test. Keeping the store in a temporary directory keeps the run
    // off the user's own settings.
    void initTestCase()
    {
        m_defaults = std::make_unique<DefaultsStore>(m_dir.filePath(QStringLiteral("defaults.json")));
        m_languages = std::make_unique<LanguageManager>(m_defaults.get());
    }

    void findsTheSettingsFrame_data()
    {
        QTest::addColumn<QList<Helper::WindowEntry>>("windows");
        QTest::addColumn<std::optional<qreal>>("screenHeight");
        QTest::addColumn<std::optional<QRectF>>("frame");
        const qint64 pid = 42;
        const auto full = bounds({{"X", 100}, {"Y", 200}, {"Width", 800}, {"Height", 600}});

        // Bounds count y from the top, the expected frame from the bottom: 1080 - 200 - 600 = 280.
        QTest::newRow("turned over") << QList<Helper::WindowEntry> {{pid, full}} << std::optional<qreal>(1080)
                                     << std::optional<QRectF>(QRectF(100, 280, 800, 600));
        QTest::newRow("no size counts as 800 by 600")
            << QList<Helper::WindowEntry> {{pid, bounds({{"X", 10}, {"Y", 20}})}}
            << std::optional<qreal>(1000) << std::optional<QRectF>(QRectF(10, 380, 800, 600));
        QTest::newRow("no position counts as 0")
            << QList<Helper::WindowEntry> {{pid, bounds({{"Width", 300.5}, {"Height", 200}})}}
            << std::optional<qreal>(1000) << std::optional<QRectF>(QRectF(0, 800, 300.5, 200));
        // The first three entries are skipped in turn: wrong owner, no bounds, and an X that is
        // text. A missing key gets a default, but one of the wrong type rules the entry out. The
        // fourth gives y = 100 - 2 - 4 = 94.
        QTest::newRow("other owners and unusable bounds passed over")
            << QList<Helper::WindowEntry> {{7, full}, {pid, std::nullopt},
                   {pid, bounds({{"X", QStringLiteral("100")}, {"Y", 0}})},
                   {pid, bounds({{"X", 1}, {"Y", 2}, {"Width", 3}, {"Height", 4}})}}
            << std::optional<qreal>(100) << std::optional<QRectF>(QRectF(1, 94, 3, 4));
        // Without a screen height y can't be turned over, so no frame results even though the
        // window matches.
        QTest::newRow("no main screen")
            << QList<Helper::WindowEntry> {{pid, full}} << std::optional<qreal>() << std::optional<QRectF>();
        QTest::newRow("no window of the owner") << QList<Helper::WindowEntry> {{7, full}}
                                                << std::optional<qreal>(1080) << std::optional<QRectF>();
    }

    void findsTheSettingsFrame()
    {
        QFETCH(QList<Helper::WindowEntry>, windows);
        QFETCH(std::optional<qreal>, screenHeight);
        QFETCH(std::optional<QRectF>, frame);
        // 42 has to match the pid used in the data rows.
        QCOMPARE(Helper::settingsFrameFrom(windows, 42, screenHeight), frame);
    }

    void placesTheWindow()
    {
        // Beside the settings window, else right of the screen's centre, else at the origin.
        QCOMPARE(Helper::helperWindowOrigin(QRectF(100, 280, 800, 600), QRectF(0, 0, 1920, 1050)),
            QPointF(920, 500));
        // The centre is (640, 420), 40 + 760 / 2 being 420; the window goes 200 to the right of
        // it, at x = 840.
        QCOMPARE(Helper::helperWindowOrigin(std::nullopt, QRectF(0, 40, 1280, 760)), QPointF(840, 420));
        QCOMPARE(Helper::helperWindowOrigin(std::nullopt, std::nullopt), QPointF(0, 0));
    }

    void promptsThenNoticesTheGrantOnce()
    {
        ManualClock clock;
        NotificationCenter notifications;
        int granted = 0;
        notifications.observe(Helper::grantedNotification, this, [&] { ++granted; });
        FakeDesktop fake;
        fake.apps = {{QStringLiteral("gnome-control-center"), 42}};
        fake.windows = QList<Helper::WindowEntry> {
            {42, bounds({{"X", 100}, {"Y", 200}, {"Width", 800}, {"Height", 600}})}};
        Helper helper(fake.desktop(), &clock, &notifications, m_languages.get());

        // Opens the settings at once, but the helper window follows only 800 ms later, so the
        // checks step to 799 and then 800.
        helper.showPermissionPrompt();
        QCOMPARE(fake.settingsOpened, 1);
        clock.advance(799);
        QVERIFY(!helper.helperWindow());
        clock.advance(1);
        QWidget *window = helper.helperWindow();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Tovella Setup"));
        QCOMPARE(window->size(), QSize(350, 224));
        QVERIFY(window->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(fake.placements, QList<QPointF> {QPointF(920, 500)});
        QVERIFY(helper.isPolling());

        clock.advance(1000);
        QCOMPARE(granted, 0);
        QVERIFY(window->isVisible());
        // Setting the flag notifies nobody; the helper finds out at its next poll. Polls come 1000
        // ms apart from the window's appearance, so this one falls at 2800 ms, after the fruitless
        // one at 1800.
        fake.trusted = true;
        clock.advance(999);
        QCOMPARE(granted, 0);
        clock.advance(1);
        QCOMPARE(granted, 1);
        QVERIFY(!helper.helperWindow());
        QVERIFY(!helper.isPolling());
        // Five more intervals pass with access still granted; a poll left running would raise the
        // count to 2.
        clock.advance(5000);
        QCOMPARE(granted, 1);
    }

    void grantAfterTheUserClosedTheWindowStillCounts()
    {
        ManualClock clock;
        NotificationCenter notifications;
        int granted = 0;
        notifications.observe(Helper::grantedNotification, this, [&] { ++granted; });
        FakeDesktop fake; // no settings window on screen
        Helper helper(fake.desktop(), &clock, &notifications, m_languages.get());
        helper.showPermissionPrompt();
        clock.advance(800);
        QCOMPARE(fake.placements, QList<QPointF> {QPointF(1160, 525)});
        // Closing the window must not end the polling, or a grant made afterwards would go
        // unnoticed.
        helper.helperWindow()->close();
        fake.trusted = true;
        clock.advance(1000);
        QCOMPARE(granted, 1);
        clock.advance(3000);
        QCOMPARE(granted, 1);
    }

    void switchPictureCycles()
    {
        ManualClock clock;
        AccessibilityHelperView view(&clock, m_languages.get(), {});
        view.show();
        QVERIFY(!view.toggleIsOn());
        // (time in ms after showing, switch on?)
        const QList<QPair<int, bool>> steps = {{799, false}, {800, true}, {2299, true}, {2300, false},
            {4099, false}, {4100, true}, {5600, false}, {7400, true}};
        qint64 now = 0;
        // Steps hold absolute times, so the clock moves by the difference. After the first 800 ms
        // the picture is on for 1500 ms and off for 1800, repeating every 3300: on at 800, 4100
        // and 7400.
        for (const auto &[at, on] : steps) {
            clock.advance(at - now);
            now = at;
            QVERIFY2(view.toggleIsOn() == on, qPrintable(QString::number(at)));
        }
    }

    // The window points at the desktop's own accessibility switch, in every
    // interface language.
    void instructionNamesTheDesktopSwitch_data()
    {
        QTest::addColumn<AppLanguage>("language");
        QTest::addColumn<QString>("instruction");
        QTest::newRow("en") << AppLanguage::english
                            << QStringLiteral("Turn on the desktop's accessibility switch to grant access.");
        QTest::newRow("de")
            << AppLanguage::german
            << QStringLiteral("Schalte die Barrierefreiheit deines Desktops ein, um Zugriff zu erlauben.");
        QTest::newRow("fr")
            << AppLanguage::french
            << QStringLiteral(
                   "Activez l'interrupteur d'accessibilité de votre bureau pour autoriser l'accès.");
        QTest::newRow("es")
            << AppLanguage::spanish
            << QStringLiteral("Activa el interruptor de accesibilidad de tu escritorio para dar acceso.");
    }

    void instructionNamesTheDesktopSwitch()
    {
        QFETCH(AppLanguage, language);
        QFETCH(QString, instruction);
        ManualClock clock;
        AccessibilityHelperView view(&clock, m_languages.get(), {});
        // The language changes after the view exists, so this also checks that a view already
        // built replaces its text.
        m_languages->setSelectedLanguage(language);
        const auto texts = [&view] {
            QStringList all;
            for (const QLabel *label : view.findChildren<QLabel *>())
                all << label->text();
            return all;
        };
        // Retries while events are processed, since the new text may arrive later; texts() reads
        // the labels afresh on each try.
        QTRY_VERIFY2(texts().contains(instruction), qPrintable(texts().join(QLatin1Char('|'))));
        m_languages->setSelectedLanguage(AppLanguage::english);
    }

    void windowLooksRightAndTurnsAccessibilityOn()
    {
        ManualClock clock;
        NotificationCenter notifications;
        FakeDesktop fake;
        fake.screen.reset();
        Helper helper(fake.desktop(), &clock, &notifications, m_languages.get());
        helper.showHelperWindow();
        QVERIFY(fake.placements.isEmpty()); // no screen: it stays where it was made
        QWidget *window = helper.helperWindow();
        auto *view = window->findChild<AccessibilityHelperView *>();
        QVERIFY(view);
        view->enableButton()->click();
        QCOMPARE(fake.enabled, 1);

        // 800 ms is the moment switchPictureCycles finds the picture switched on.
        clock.advance(800);
        const QImage shot = window->grab().toImage();
        // A grab is measured in device pixels, so this equals the window's size only at a pixel
        // ratio of 1.
        QCOMPARE(shot.size(), QSize(350, 224));
        // Saving doesn't create missing directories. The path is relative, so the picture lands
        // under the working directory of the run.
        QDir().mkpath(QStringLiteral("screenshots"));
        QVERIFY(shot.save(QStringLiteral("screenshots/accessibility-setup.png")));
        helper.dismissHelper();
        QVERIFY(!helper.helperWindow());
    }
};

// The tests create widgets, which need a QApplication before they are built; this macro supplies a
// main that makes one when Qt Widgets is in use.
QTEST_MAIN(TestAccessibilityPermission)
#include "tst_accessibilitypermission.moc"
