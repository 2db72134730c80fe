// The shell at launch: the popover half a second in, the monitors wired to
// the tap machine, the local Control+Space, and Escape ending the agent.

#include "FakeAccessibility.h"
#include "FakeAuthClient.h"
#include "FakeInputMonitor.h"
#include "FakeKeySynthesizer.h"
#include "FakePasteboard.h"
#include "FakeRunningApplications.h"
#include "ManualClock.h"
#include "agent/AgentService.h"
#include "app/AppDelegate.h"
#include "app/ControlTapMachine.h"
#include "app/WhatsNewManager.h"
#include "platform/DefaultsStore.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

class TestAppDelegate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        // Every shared service reads its files from here on first use.
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toLocal8Bit());
        qputenv("TOVELLA_FIREBASE_API_KEY", "test-key");
        qputenv("FIREBASE_AUTH_EMULATOR_HOST", "127.0.0.1:9");
    }

    void launchOpensThePopoverAndWiresTheKeyboard()
    {
        ManualClock clock;
        FakeInputMonitor monitor;
        FakeKeySynthesizer keys;
        FakePasteboard pasteboard;
        FakeAccessibility accessibility;
        FakeRunningApplications running;
        AppDelegate::Platform platform {
            &monitor, &keys, &pasteboard, &accessibility, &running, nullptr, &clock};
        AppDelegate delegate(platform);
        delegate.finishLaunching();
        QVERIFY(QFile::exists(QStringLiteral(":/sounds/notification.wav"))); // the start sound is built in
        QVERIFY(!delegate.isPopoverShown());
        clock.advance(AppDelegate::startupDelayMs);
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
        clock.advance(1);
        QCOMPARE(field.text(), QString());
        QVERIFY(!AgentService::shared()->state().isIdle());
        monitor.pressKey(KeyCode::escape);
        clock.advance(1);
        QVERIFY(AgentService::shared()->state().isIdle());

        // Control taps reach the tap machine.
        monitor.setFlags(ModifierFlag::control);
        QVERIFY(delegate.tapMachine()->controlWasPressed());
        monitor.setFlags(0);
        delegate.tearDown();
    }

    void signedInLaunchOffersTheReleaseNotes()
    {
        ManualClock clock;
        FakeInputMonitor monitor;
        FakeKeySynthesizer keys;
        FakePasteboard pasteboard;
        FakeAccessibility accessibility;
        FakeRunningApplications running;
        auto user = std::make_shared<AuthUser>();
        user->uid = QStringLiteral("u1");
        FakeAuthClient auth(user);
        AppDelegate::Platform platform {
            &monitor, &keys, &pasteboard, &accessibility, &running, &auth, &clock};
        AppDelegate delegate(platform);
        delegate.finishLaunching();
        const QString key = QString::fromLatin1(WhatsNewManager::lastSeenVersionKey);
        QVERIFY(!DefaultsStore::shared()->contains(key));
        clock.advance(AppDelegate::startupDelayMs);
        // The first launch only records the running version.
        QCOMPARE(DefaultsStore::shared()->stringValue(key), WhatsNewManager::shared()->currentAppVersion());
        delegate.tearDown();
    }
};

QTEST_MAIN(TestAppDelegate)
#include "tst_appdelegate.moc"
