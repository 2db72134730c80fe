// The shell at launch: the popover half a second in, the monitors wired to
// the tap machine, the local Control+Space, and Escape ending the agent.

#include "FakeAccessibility.h"
#include "FakeAuthClient.h"
#include "FakeInputMonitor.h"
#include "FakeKeySynthesizer.h"
#include "FakePasteboard.h"
#include "FakeRunningApplications.h"
#include "ManualClock.h"
#include "TestBackendServer.h"
#include "agent/AgentService.h"
#include "app/AppDelegate.h"
#include "app/ControlTapMachine.h"
#include "app/QuickRewrite.h"
#include "app/TrayIcon.h"
#include "app/WhatsNewManager.h"
#include "model/APIService.h"
#include "model/LanguageManager.h"
#include "model/TextOutput.h"
#include "platform/DefaultsStore.h"

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tovella;
using namespace tovella::test;

// The desktop's fakes, and the platform a delegate is built on from them.
struct FakeDesktop
{
    ManualClock clock;
    FakeInputMonitor monitor;
    FakeKeySynthesizer keys;
    FakePasteboard pasteboard;
    FakeAccessibility accessibility;
    FakeRunningApplications running;

    AppDelegate::Platform platform(AuthClient *auth = nullptr)
    {
        return {&monitor, &keys, &pasteboard, &accessibility, &running, auth, &clock};
    }
};

class TestAppDelegate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    TestBackendServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        // Every shared service reads its files from here on first use.
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toLocal8Bit());
        qputenv("TOVELLA_FIREBASE_API_KEY", "test-key");
        qputenv("FIREBASE_AUTH_EMULATOR_HOST", "127.0.0.1:9");
        qputenv("TOVELLA_BACKEND_URL", m_server.url(QStringLiteral("/api")).toLocal8Bit());
    }

    // No way to watch the keyboard (no XInput 2.1, a Wayland session) or to
    // type into other applications (no XTest): the user is told once why,
    // and Tovella keeps running.
    void deadShortcutsAreToldOnce_data()
    {
        QTest::addColumn<bool>("monitorStarts");
        QTest::addColumn<bool>("keysPost");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no key monitor") << false << true << "XInput";
        QTest::newRow("no synthetic keys") << true << false << "XTest";
    }

    void deadShortcutsAreToldOnce()
    {
        QFETCH(bool, monitorStarts);
        QFETCH(bool, keysPost);
        QFETCH(QString, reason);
        FakeDesktop d;
        d.monitor.available = monitorStarts;
        d.keys.accepts = keysPost;
        AppDelegate delegate(d.platform());
        delegate.installMonitors();
        delegate.installMonitors();
        delegate.textOutput()->pasteText(QStringLiteral("a"), 0);
        delegate.textOutput()->pasteText(QStringLiteral("b"), 0);
        int notices = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == u"shortcutsUnavailable" && window->isVisible()) {
                ++notices;
                QVERIFY(static_cast<QMessageBox *>(window)->informativeText().contains(reason));
                window->close();
            }
        QCOMPARE(notices, 1);
        delegate.tearDown();
    }

    // Quitting while a double tap's copy waits to be read: the user's
    // clipboard is back before the process is gone.
    void quittingDuringACopyGivesTheClipboardBack()
    {
        FakeDesktop d;
        const QList<QPair<QString, QByteArray>> user {{"image/png", QByteArray("\x89PNG", 4)}};
        d.pasteboard.setFormats(user);
        d.keys.onPost
            = [&](const FakeKeySynthesizer::Keystroke &) { d.pasteboard.setString(QStringLiteral("sel")); };
        AppDelegate delegate(d.platform());
        delegate.quickRewrite()->handleDoubleTap();
        QCOMPARE(d.pasteboard.string(), std::optional<QString>("sel"));
        delegate.tearDown();
        QCOMPARE(d.pasteboard.formats(), user);
    }

    void alertsLeaveRoomForTheirTitle()
    {
        QMessageBox alert(QMessageBox::Warning, QStringLiteral("Tovella Error"),
            QStringLiteral("Tovella Error"), QMessageBox::Ok);
        alert.setInformativeText(QStringLiteral("x"));
        AppDelegate::fitAlertToTitle(&alert);
        QFont bold = alert.font();
        bold.setBold(true);
        QVERIFY(alert.sizeHint().width() >= QFontMetrics(bold).horizontalAdvance(alert.windowTitle()) + 100);
    }

    // The keyring gives the stored session back only after the start-up
    // step: the step waits for it, and the signed-in user's catalogue is
    // fetched all the same.
    void startupWaitsForALateKeyring()
    {
        m_server.script(
            "GET", "/api/models", {ScriptedResponse::json(200, R"({"models":[],"defaultModelId":"m"})")});
        APIService::shared()->setIdToken(QStringLiteral("token"));
        FakeDesktop d;
        FakeAuthClient auth(FakeAuthClient::makeUser(QStringLiteral("u1"), QStringLiteral("a@example.com")),
            FakeAuthClient::RestoreLater {});
        AppDelegate delegate(d.platform(&auth));
        delegate.finishLaunching();
        d.clock.advance(AppDelegate::startupDelayMs);
        QVERIFY(delegate.isPopoverShown());
        d.clock.advance(30 * AppDelegate::restoreWaitPauseMs);
        QCoreApplication::processEvents();
        QVERIFY(m_server.requests("/api/models").empty());

        auth.finishRestore();
        d.clock.advance(AppDelegate::restoreWaitPauseMs);
        QTRY_COMPARE(m_server.requests("/api/models").size(), size_t(1));
        delegate.tearDown();
        APIService::shared()->setIdToken(std::nullopt);
        // The signed-in start-up also recorded the release-notes version.
        DefaultsStore::shared()->remove(QString::fromLatin1(WhatsNewManager::lastSeenVersionKey));
    }

    // A sign-in brings the popover back, unless it was signed in from: the
    // popover's handed-over rewrite closes it to paste, and opening it again
    // within the delay would take the keyboard from the window pasted into.
    void signInBringsThePopoverBackUnlessSignedInFromIt()
    {
        FakeDesktop d;
        AppDelegate delegate(d.platform());
        delegate.finishLaunching();
        d.clock.advance(AppDelegate::startupDelayMs);
        QVERIFY(delegate.isPopoverShown());

        delegate.handleSignInChange(true);
        delegate.togglePopover(); // closed by its own paste
        d.clock.advance(AppDelegate::signInPopoverDelayMs);
        QVERIFY(!delegate.isPopoverShown());

        // Signed in elsewhere (a browser page) while the popover was closed.
        delegate.handleSignInChange(false);
        delegate.handleSignInChange(true);
        QVERIFY(!delegate.isPopoverShown());
        d.clock.advance(AppDelegate::signInPopoverDelayMs);
        QVERIFY(delegate.isPopoverShown());
        delegate.tearDown();
    }

    // The settings window the popover's button opens carries the tabs the
    // application hands the delegate, and stays one window while open.
    void settingsOpenWithTheHandedTabs()
    {
        FakeDesktop d;
        AppDelegate delegate(d.platform());
        int checks = 0;
        SettingsView::Hooks hooks;
        hooks.presetsTab = [](QWidget *parent) {
            auto *content = new QLabel(parent);
            content->setObjectName(QStringLiteral("PresetsContent"));
            return content;
        };
        hooks.checkTeamStatus = [&](QWidget *) { ++checks; };
        delegate.setSettingsHooks(hooks);
        QPointer<QWidget> window = delegate.openSettings();
        QVERIFY(window->findChild<QLabel *>(QStringLiteral("PresetsContent")));
        QTRY_COMPARE(checks, 1);
        QCOMPARE(delegate.openSettings(), window.data());
        delete window.data();
    }

    void launchOpensThePopoverAndWiresTheKeyboard()
    {
        FakeDesktop d;
        AppDelegate delegate(d.platform());
        delegate.finishLaunching();
        QVERIFY(QFile::exists(QStringLiteral(":/sounds/notification.wav"))); // the start sound is built in
        QVERIFY(!delegate.isPopoverShown());
        d.clock.advance(AppDelegate::startupDelayMs);
        QVERIFY(delegate.isPopoverShown());
        // Signed out: the release notes are not even looked at.
        QVERIFY(!DefaultsStore::shared()->contains(QString::fromLatin1(WhatsNewManager::lastSeenVersionKey)));
        delegate.togglePopover();
        QVERIFY(!delegate.isPopoverShown());

        // Control+Space in one of Tovella's own windows starts the agent and
        // goes no further; Escape from the global monitor ends it.
        QLineEdit field;
        field.show();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(&field, &press);
        d.clock.advance(1);
        QCOMPARE(field.text(), QString());
        QVERIFY(!AgentService::shared()->state().isIdle());
        d.monitor.pressKey(KeyCode::escape);
        d.clock.advance(1);
        QVERIFY(AgentService::shared()->state().isIdle());

        // Control taps reach the tap machine.
        d.monitor.setFlags(ModifierFlag::control);
        QVERIFY(delegate.tapMachine()->controlWasPressed());
        d.monitor.setFlags(0);
        delegate.tearDown();
    }

    // The tray menu follows a live switch of the interface language, there
    // and back.
    void trayMenuFollowsTheLanguage()
    {
        FakeDesktop d;
        AppDelegate delegate(d.platform());
        delegate.finishLaunching();
        const auto texts = [&] {
            QStringList out;
            for (QAction *action : delegate.statusItem()->contextMenu()->actions())
                if (!action->isSeparator())
                    out << action->text();
            return out;
        };
        LanguageManager::shared()->setSelectedLanguage(AppLanguage::german);
        QTRY_COMPARE(texts(),
            (QStringList {QStringLiteral("Nach Updates suchen..."), QStringLiteral("Tovella beenden")}));
        LanguageManager::shared()->setSelectedLanguage(AppLanguage::english);
        QTRY_COMPARE(
            texts(), (QStringList {QStringLiteral("Check for Updates..."), QStringLiteral("Quit Tovella")}));
        delegate.tearDown();
    }

    // Rewrite after rewrite and fault after fault, the status item and the
    // error alert show the same few pictures: every new picture shown would
    // stay behind in the pixmap cache.
    void busyIconAndAlertsReuseTheirPictures()
    {
        FakeDesktop d;
        AppDelegate delegate(d.platform());
        delegate.finishLaunching();
        QSystemTrayIcon *item = delegate.statusItem();
        QuickRewrite *quick = delegate.quickRewrite();
        const qint64 idle = item->icon().cacheKey();
        QSet<qint64> frames;
        for (int rewrite = 0; rewrite < 300; ++rewrite) {
            Q_EMIT quick->processingStarted();
            frames.insert(item->icon().cacheKey());
            // Now and then a slow one, while the spinner turns.
            for (int wait = 0; rewrite % 50 == 0 && wait < 4; ++wait) {
                QTest::qWait(90);
                frames.insert(item->icon().cacheKey());
            }
            Q_EMIT quick->processingEnded();
            QCOMPARE(item->icon().cacheKey(), idle);
        }
        QVERIFY2(frames.size() > 1, "the spinner never turned");
        QVERIFY2(frames.size() <= trayBusyFrameCount, qPrintable(QString::number(frames.size())));
        QVERIFY(!frames.contains(idle));

        QList<qint64> signs;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&signs] {
            if (auto *alert = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                signs.append(alert->iconPixmap().isNull() ? 0 : alert->iconPixmap().cacheKey());
                alert->close();
            }
        });
        closer.start(20);
        for (int fault = 0; fault < 3; ++fault)
            Q_EMIT quick->failed(QStringLiteral("The server did not answer."));
        QCOMPARE(signs.size(), 3);
        QVERIFY(signs.first() != 0);
        QCOMPARE(signs.count(signs.first()), 3);
        delegate.tearDown();
    }

    void signedInLaunchOffersTheReleaseNotes()
    {
        FakeDesktop d;
        auto user = std::make_shared<AuthUser>();
        user->uid = QStringLiteral("u1");
        FakeAuthClient auth(user);
        AppDelegate delegate(d.platform(&auth));
        delegate.finishLaunching();
        const QString key = QString::fromLatin1(WhatsNewManager::lastSeenVersionKey);
        QVERIFY(!DefaultsStore::shared()->contains(key));
        d.clock.advance(AppDelegate::startupDelayMs);
        // The first launch only records the running version.
        QCOMPARE(DefaultsStore::shared()->stringValue(key), WhatsNewManager::shared()->currentAppVersion());
        // No token ever comes: the catalogue prefetch gives up, and nothing is left waiting.
        for (int pause = 0; pause <= AppDelegate::prefetchTokenPauses; ++pause) {
            d.clock.advance(AppDelegate::prefetchTokenPauseMs);
            QCoreApplication::processEvents();
        }
        delegate.tearDown();
    }
};

QTEST_MAIN(TestAppDelegate)
#include "tst_appdelegate.moc"
