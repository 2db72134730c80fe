// The on-device transcription service: loading through the speech engine, the
// refusal to fetch models no runtime can run, transcriptions, and the idle
// unload on a manual clock.

#include "AwaitTask.h"
#include "FakeSpeechEngine.h"
#include "ManualClock.h"
#include "model/ShortcutSettings.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"
#include "voice/ParakeetService.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;
using namespace tovella::test;
using LoadState = ParakeetService::LoadState;

namespace {

// Everything the service needs, built anew for each test. Members are built in the order they
// stand and destroyed in reverse, so parakeet must stay last: it gets pointers to the ones above
// it.
struct Rig
{
    QTemporaryDir dir;
    DefaultsStore defaults {dir.filePath("defaults.json")};
    NotificationCenter center;
    ShortcutSettings settings {&defaults, &center};
    ManualClock clock;
    FakeSpeechEngine engine;
    ParakeetService parakeet {dir.path(), &engine, &clock, &settings, &center};

    // The spy keeps each emission as a list of arguments; the state is the first one and comes
    // back out of its QVariant.
    QList<LoadState> states(const QSignalSpy &spy) const
    {
        QList<LoadState> list;
        for (const auto &args : spy)
            list << args.at(0).value<LoadState>();
        return list;
    }
    void load() { awaitTask(parakeet.loadModel()); }
    // Nothing writes r.wav: the fake engine only notes the path. An exception from the service
    // comes out of here, which the failure tests rely on.
    QString transcribe() { return awaitTask(parakeet.transcribe(dir.filePath("r.wav"))); }
};

} // namespace

class TestParakeetService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsModelFolderUnderDataHome()
    {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        QCOMPARE(ParakeetService::defaultDataDirectory(), home.path());
        // The rig passes its own folder to the service, so the model folder is expected under
        // rig.dir and not under the data home set above.
        Rig rig;
        QCOMPARE(rig.parakeet.modelFolder(), rig.dir.filePath("Voxtide/Models/parakeet-tdt-0.6b-v3-coreml"));
        QVERIFY(!rig.parakeet.isModelDownloaded());
        // Only the folder's presence counts, not what it holds.
        QVERIFY(QDir().mkpath(rig.parakeet.modelFolder()));
        QVERIFY(rig.parakeet.isModelDownloaded());
    }

    void loadsThroughEveryState()
    {
        Rig rig;
        // Attached before the load starts, or the first state would be missed.
        QSignalSpy spy(&rig.parakeet, &ParakeetService::loadStateChanged);
        rig.load();
        // The fake engine reports no progress, so both download steps come from the service
        // itself. The extra parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE(rig.states(spy),
            (QList<LoadState> {LoadState::downloading(0), LoadState::downloading(0.5), LoadState::loading(),
                LoadState::loaded()}));
        QVERIFY(rig.parakeet.isReady());
        QCOMPARE(rig.engine.downloads, 1);

        // Loaded, or while a load runs: nothing happens.
        rig.load();
        // The spy still holds the four changes of the first load, so four here means that the
        // second call added none.
        QCOMPARE(spy.count(), 4);
        QCOMPARE(rig.engine.downloads, 1);
    }

    void refusesToFetchWhatCannotRun()
    {
        Rig rig;
        rig.engine.canRun = false;
        QSignalSpy spy(&rig.parakeet, &ParakeetService::loadStateChanged);
        rig.load();
        // Straight to the error: nothing shows a download that never starts.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(rig.parakeet.loadState(), LoadState::error(ParakeetService::unavailableText()));
        QCOMPARE(rig.engine.downloads, 0);
        // A transcription needs a loaded model, so it fails as well instead of starting the
        // download by a side door.
        QVERIFY_THROWS_EXCEPTION(ParakeetError, rig.transcribe());
    }

    void failedLoadStaysUntilRetriedOnRequest()
    {
        Rig rig;
        rig.engine.loadFailure = QStringLiteral("The network connection was lost.");
        rig.load();
        QCOMPARE(
            rig.parakeet.loadState(), LoadState::error(QStringLiteral("The network connection was lost.")));
        QVERIFY(!rig.parakeet.hasRecognizer());

        // Neither a plain load nor a transcription tries again.
        rig.load();
        // Both calls find the error state and stop there, so the count below is still the one
        // failed attempt.
        QVERIFY_THROWS_EXCEPTION(ParakeetError, rig.transcribe());
        QCOMPARE(rig.engine.downloads, 1);

        // The user asking for the download does.
        rig.engine.loadFailure.reset();
        // The argument is what lets a load start from the error state; the engine is then asked a
        // second time.
        awaitTask(rig.parakeet.loadModel(true));
        QCOMPARE(rig.parakeet.loadState(), LoadState::loaded());
        QCOMPARE(rig.engine.downloads, 2);
    }

    void transcribeLoadsFirstAndLeavesTheFile()
    {
        Rig rig;
        // No load() before it: the transcription has to bring the model up by itself.
        QCOMPARE(rig.transcribe(), QStringLiteral("hello world"));
        QCOMPARE(rig.parakeet.loadState(), LoadState::loaded());
        QCOMPARE(rig.engine.transcribed, QStringList {rig.dir.filePath("r.wav")});

        rig.engine.transcribeFailure = QStringLiteral("Audio file is empty");
        // Caught by hand because the message matters too: the recogniser's own text must reach the
        // caller unchanged.
        try {
            rig.transcribe();
            QFAIL("no error");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Audio file is empty"));
        }
    }

    void transcriptionDuringALoadFailsAtOnce_data()
    {
        QTest::addColumn<bool>("inInitialize");
        QTest::newRow("while downloading") << false;
        QTest::newRow("recogniser not yet ready") << true;
    }

    void transcriptionDuringALoadFailsAtOnce()
    {
        QFETCH(bool, inInitialize);
        Rig rig;
        Gate &gate = inInitialize ? rig.engine.initializeGate : rig.engine.downloadGate;
        // Closed before the load begins: a QCoro task runs at once up to its first real wait, so
        // loadModel() returns with the load already standing at this gate.
        gate.closed = true;
        auto load = rig.parakeet.loadModel();
        // The recogniser is made after the download and before its initialize() ends. Held at the
        // second gate the service therefore has one that is not usable yet, and its presence alone
        // must not let a transcription through.
        QCOMPARE(rig.parakeet.hasRecognizer(), inInitialize);
        QVERIFY_THROWS_EXCEPTION(ParakeetError, rig.transcribe());
        // The refusal comes from the service: the recogniser was never asked.
        QVERIFY(rig.engine.transcribed.isEmpty());
        gate.open();
        // The refused transcription must not have disturbed the load, which now runs to its end
        // and serves the next request.
        awaitTask(std::move(load));
        QCOMPARE(rig.transcribe(), QStringLiteral("hello world"));
    }

    void unloadsAfterIdleTimeWithMemoryManagement()
    {
        Rig rig;
        rig.settings.setMemoryManagementEnabled(true); // two minutes by default
        rig.transcribe();
        QCOMPARE(rig.parakeet.inactivityTimeout(), 120.0);

        // The check runs every 30 s; the model goes at the first tick past 120 s.
        rig.clock.advance(120'000);
        QVERIFY(rig.parakeet.isReady());
        rig.clock.advance(30'000);
        QCOMPARE(rig.parakeet.loadState(), LoadState::notLoaded());
        QVERIFY(!rig.parakeet.hasRecognizer());

        // The next transcription loads again.
        QSignalSpy spy(&rig.parakeet, &ParakeetService::loadStateChanged);
        rig.transcribe();
        // The same four states as a first load, so the unload left nothing half loaded behind.
        QCOMPARE(spy.count(), 4);
    }

    void keepsTheModelWhenNotAskedToOrNeverUsed()
    {
        Rig rig;
        rig.load();
        rig.settings.setMemoryManagementEnabled(true);
        // Loaded at launch and never used: never unloaded.
        rig.clock.advance(3600'000);
        QVERIFY(rig.parakeet.isReady());

        rig.settings.setMemoryManagementEnabled(false);
        rig.transcribe();
        rig.clock.advance(3600'000);
        QVERIFY(rig.parakeet.isReady());
        // With memory management off the limit is infinite, which no idle time can pass.
        QVERIFY(std::isinf(rig.parakeet.inactivityTimeout()));
    }

    void settingChangeRestartsTheCheckPeriod()
    {
        Rig rig;
        rig.settings.setMemoryManagementEnabled(true);
        rig.transcribe();
        rig.clock.advance(110'000);
        // A new 30 s period begins at 110 s: the next check is at 140 s, not 120 s.
        rig.settings.setSpeechModelTimeout(2);
        // Now at 139.999 s: idle for longer than two minutes, yet the model stays, as only a check
        // unloads it.
        rig.clock.advance(29'999);
        QVERIFY(rig.parakeet.isReady());
        rig.clock.advance(1);
        // The last millisecond reaches 140 s and the check. Had the old period gone on, with ticks
        // at 120 s and 150 s, the model would still be loaded here.
        QCOMPARE(rig.parakeet.loadState(), LoadState::notLoaded());
    }
};

// Needs no display: nothing here opens a window.
QTEST_GUILESS_MAIN(TestParakeetService)
#include "tst_parakeetservice.moc"
