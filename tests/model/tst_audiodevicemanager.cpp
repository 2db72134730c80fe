/*
 * Checks how the input list is built and published, with a fake standing in for the sound system.
 * The fake holds the reported inputs and announces changes, while the manager turns each report
 * into entries placed after the system default. In each test the fake is declared before the
 * manager, so the pointer the manager is given stays valid for the manager's whole life.
 * Announcements take effect only once the event loop runs, so tests that use them wait first,
 * while a direct refreshDevices() is checked straight after the call.
 */
#include "FakeAudioDevices.h"
#include "model/AudioDeviceManager.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace tovella;
using tovella::test::FakeAudioDevices;

namespace {
const AudioInputDevice systemDefault {
    QStringLiteral("system_default"), QStringLiteral("System Default (Auto)"), true};
const AudioInputInfo builtIn {
    QStringLiteral("alsa_input.pci-0000_00_1f.3.analog-stereo"), QStringLiteral("Built-in Audio")};
const AudioInputInfo headset {
    QStringLiteral("alsa_input.usb-Headset-00.mono-fallback"), QStringLiteral("USB Headset")};

// The flag is false for every reported device; systemDefault alone carries true.
AudioInputDevice entry(const AudioInputInfo &info)
{
    return {info.id, info.name, false};
}
} // namespace

class AudioDeviceManagerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsSystemDefaultThenDevicesInOrder_data()
    {
        QTest::addColumn<QList<AudioInputInfo>>("inputs");
        QTest::addColumn<QList<AudioInputDevice>>("expected");
        QTest::newRow("no microphone") << QList<AudioInputInfo> {} << QList<AudioInputDevice> {systemDefault};
        // The headset comes first on purpose: sorting by name or by id would put the built-in
        // input ahead of it, so this row fails if the manager reorders.
        QTest::newRow("built-in and headset, as reported") << QList<AudioInputInfo> {
            headset, builtIn} << QList<AudioInputDevice> {systemDefault, entry(headset), entry(builtIn)};
        // Nothing is filtered or merged, not even a device reported twice.
        QTest::newRow("duplicate kept") << QList<AudioInputInfo> {
            builtIn, builtIn} << QList<AudioInputDevice> {systemDefault, entry(builtIn), entry(builtIn)};
    }
    void listsSystemDefaultThenDevicesInOrder()
    {
        QFETCH(QList<AudioInputInfo>, inputs);
        QFETCH(QList<AudioInputDevice>, expected);
        FakeAudioDevices devices;
        devices.setInputs(inputs);
        AudioDeviceManager manager(&devices);
        // No event loop has run since construction, so the list must already be complete here.
        QCOMPARE(manager.availableDevices(), expected);
    }

    void withoutSoundSystemListsOnlyTheDefault()
    {
        // A null source is a valid argument, and a later refresh must cope with it too, leaving
        // the one default entry.
        AudioDeviceManager manager(nullptr);
        QCOMPARE(manager.availableDevices(), QList<AudioInputDevice> {systemDefault});
        manager.refreshDevices();
        QCOMPARE(manager.availableDevices(), QList<AudioInputDevice> {systemDefault});
    }

    void hotPlugRebuildsLaterOnTheOwningThread()
    {
        FakeAudioDevices devices;
        devices.setInputs({builtIn});
        AudioDeviceManager manager(&devices);
        // Attached after construction, so only signals caused by the steps below are counted.
        QSignalSpy published(&manager, &AudioDeviceManager::availableDevicesChanged);

        devices.connectDevice(headset);
        // The announcement only queues the rebuild.
        QCOMPARE(published.count(), 0);
        // wait() runs the event loop for up to five seconds and needs a signal emitted during the
        // call; one sent earlier would not satisfy it.
        QVERIFY(published.wait(5000));
        QCOMPARE(manager.availableDevices(),
            (QList<AudioInputDevice> {systemDefault, entry(builtIn), entry(headset)}));

        devices.disconnectDevice(builtIn.id);
        QVERIFY(published.wait(5000));
        QCOMPARE(manager.availableDevices(), (QList<AudioInputDevice> {systemDefault, entry(headset)}));
    }

    void announcementFromAnyThreadRefreshesOnceEachOnTheMainThread()
    {
        FakeAudioDevices devices;
        AudioDeviceManager manager(&devices);
        QList<QThread *> refreshThreads;
        connect(&manager, &AudioDeviceManager::availableDevicesChanged, this,
            [&] { refreshThreads << QThread::currentThread(); });

        devices.setInputs({headset});
        devices.announceFromOtherThread();
        devices.announceFromOtherThread();
        // Two announcements of the same list must give two refreshes, so they are not merged into
        // one. The macro keeps the event loop running until both have arrived.
        QTRY_COMPARE_WITH_TIMEOUT(refreshThreads.size(), 2, 5000);
        QCOMPARE(refreshThreads, (QList<QThread *> {thread(), thread()}));
        QCOMPARE(manager.availableDevices(), (QList<AudioInputDevice> {systemDefault, entry(headset)}));
    }

    void unchangedListIsPublishedAgain()
    {
        FakeAudioDevices devices;
        devices.setInputs({builtIn});
        AudioDeviceManager manager(&devices);
        QSignalSpy published(&manager, &AudioDeviceManager::availableDevicesChanged);
        manager.refreshDevices();
        // Counted without running the event loop, so a direct refresh has to emit before it
        // returns, even when the list is the same as before.
        QCOMPARE(published.count(), 1);
        QCOMPARE(manager.availableDevices(), (QList<AudioInputDevice> {systemDefault, entry(builtIn)}));
    }

    void pendingRefreshIsDroppedWithTheManager()
    {
        FakeAudioDevices devices;
        // On the heap so that it can be deleted while its rebuilds are still queued.
        auto *manager = new AudioDeviceManager(&devices);
        devices.connectDevice(headset);
        devices.announceFromOtherThread();
        // Read after the announcements but before any event is processed, so a rebuild that still
        // ran later would raise the number.
        const int queriesBefore = devices.queries();
        delete manager;
        // The queued rebuilds must not reach the deleted manager (which would
        // ask the devices again), nor do later announcements.
        devices.connectDevice(builtIn);
        // Without delivering the queued events the count could not change, and the comparison
        // would pass without testing anything.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(devices.queries(), queriesBefore);
    }
};

// Creates a QCoreApplication, which supplies the event loop for queued calls without needing a
// display.
QTEST_GUILESS_MAIN(AudioDeviceManagerTest)
#include "tst_audiodevicemanager.moc"
