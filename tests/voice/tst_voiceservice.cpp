// The voice service's start and stop paths, driven by a manual clock, the
// speech model's presence on disk, and the overlay that follows the service.

#include "ManualClock.h"
#include "AwaitTask.h"
#include "voice/ParakeetService.h"
#include "voice/VoiceOverlayView.h"
#include "voice/VoiceOverlayWindowController.h"
#include "voice/VoiceService.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;
using namespace tovella::test;

namespace {

struct Rig
{
    QTemporaryDir data;
    ParakeetService parakeet {data.path()};
    ManualClock clock;
    VoiceService voice {&parakeet, &clock};

    void installModel() { QVERIFY(QDir().mkpath(parakeet.modelFolder())); }
};

const QString recordingUnavailable = QStringLiteral("Failed to start recording: not yet supported");

} // namespace

class TestVoiceService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsModelFolderUnderDataHome()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        QCOMPARE(ParakeetService::defaultDataDirectory(), home.path());

        ParakeetService parakeet(home.path());
        QCOMPARE(parakeet.modelFolder(), home.filePath("Voxtide/Models/parakeet-tdt-0.6b-v3-coreml"));
        QVERIFY(!parakeet.isModelDownloaded());
        // Only the folder's presence counts, not what it holds.
        QVERIFY(QDir().mkpath(parakeet.modelFolder()));
        QVERIFY(parakeet.isModelDownloaded());
    }

    void loadFailsOnceAndStays_data()
    {
        QTest::addColumn<bool>("modelOnDisk");
        QTest::addColumn<QString>("message");
        QTest::newRow("model missing") << false << QStringLiteral("Speech model not downloaded");
        QTest::newRow("no speech engine")
            << true << QStringLiteral("On-device speech recognition is not available in this build");
    }

    void loadFailsOnceAndStays()
    {
        QFETCH(bool, modelOnDisk);
        QFETCH(QString, message);
        Rig rig;
        if (modelOnDisk)
            rig.installModel();
        QSignalSpy spy(&rig.parakeet, &ParakeetService::loadStateChanged);
        awaitTask(rig.parakeet.loadModel());
        QCOMPARE(rig.parakeet.loadState(), ParakeetService::LoadState::error(message));
        // A failed load is not retried.
        awaitTask(rig.parakeet.loadModel());
        QCOMPARE(spy.count(), 1);
    }

    void startWithoutModelFailsThenIdles()
    {
        Rig rig;
        QStringList errors;
        rig.voice.onError = [&](const QString &text) { errors << text; };
        awaitTask(rig.voice.startRecording());
        QCOMPARE(rig.voice.state(), VoiceState::error(QStringLiteral("Speech model not downloaded")));
        // Nothing for the starter: the failure shows in the overlay only.
        QVERIFY(errors.isEmpty());

        rig.clock.advance(VoiceService::errorResetDelayMs - 1);
        QVERIFY(rig.voice.state().isError());
        rig.clock.advance(1);
        QCOMPARE(rig.voice.state(), VoiceState::idle());
    }

    void startWithModelFailsToRecordThenIdles()
    {
        Rig rig;
        rig.installModel();
        QStringList first, latest;
        rig.voice.onError = [&](const QString &text) { first << text; };
        rig.voice.onError = [&](const QString &text) { latest << text; };
        QSignalSpy states(&rig.voice, &VoiceService::stateChanged);

        awaitTask(rig.voice.startRecording());
        QCOMPARE(states.count(), 2);
        QCOMPARE(states.at(0).at(0).value<VoiceState>().kind, VoiceState::Kind::activated);
        QCOMPARE(rig.voice.state(), VoiceState::error(recordingUnavailable));
        QVERIFY(first.isEmpty());
        QCOMPARE(latest, QStringList {QStringLiteral("Failed to start recording")});

        // A press during the error is ignored; the user waits for idle.
        awaitTask(rig.voice.startRecording());
        QCOMPARE(states.count(), 2);
        QCOMPARE(latest.size(), 1);

        rig.clock.advance(VoiceService::errorResetDelayMs);
        QCOMPARE(rig.voice.state(), VoiceState::idle());
        awaitTask(rig.voice.startRecording());
        QCOMPARE(latest.size(), 2);
    }

    void stopAndCycleIgnoredWhenNotRecording()
    {
        Rig rig;
        QSignalSpy states(&rig.voice, &VoiceService::stateChanged);
        QSignalSpy actions(&rig.voice, &VoiceService::selectedActionChanged);
        awaitTask(rig.voice.stopRecording());
        rig.voice.cycleActionRight();
        QCOMPARE(states.count(), 0);
        QCOMPARE(actions.count(), 0);
        QCOMPARE(rig.voice.selectedAction(), VoiceAction::voiceToText);
    }

    void overlayFollowsState()
    {
        Rig rig;
        rig.installModel();
        VoiceOverlayWindowController controller(&rig.voice);
        VoiceOverlayView *overlay = controller.overlayWindow();
        QVERIFY(!overlay->isVisible());
        QCOMPARE(overlay->size(), QSize(400, 80));
        QVERIFY(overlay->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(overlay->windowFlags().testFlag(Qt::WindowTransparentForInput));

        awaitTask(rig.voice.startRecording());
        QVERIFY(overlay->isVisible());
        QVERIFY(!overlay->isActiveWindow());
        QCOMPARE(overlay->shownText(), recordingUnavailable);

        rig.clock.advance(VoiceService::errorResetDelayMs);
        QVERIFY(!overlay->isVisible());
    }

    void placesOverlayNearTop()
    {
        QCOMPARE(VoiceOverlayWindowController::overlayOrigin(QRectF(0, 0, 1920, 1050), QSizeF(400, 80)),
            QPointF(760, 870));
    }
};

QTEST_MAIN(TestVoiceService)
#include "tst_voiceservice.moc"
