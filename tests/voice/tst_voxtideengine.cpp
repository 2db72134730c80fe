// The transcription service over the real speech engine: the model set found
// complete in the engine's cache, loaded through the model runtime's stand-in
// backend, and a recording transcribed by the engine's recogniser.

#include "AwaitTask.h"
#include "ManualClock.h"
#include "StandInAsr.h"
#include "model/ShortcutSettings.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"
#include "speech/models/ModelNames.h"
#include "voice/ParakeetService.h"
#include "voice/VoxtideSpeechEngine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;
using namespace tovella::test;
using LoadState = ParakeetService::LoadState;

// Qt Test runs initTestCase first and then the other slots in declaration order, so the case
// without a runtime runs before any model folder has been written. Both cases share the one
// temporary directory.
class TestVoxtideEngine : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;

    // The test object is the QObject parent and deletes each service, so callers keep a plain
    // pointer and never free it.
    ParakeetService *make(VoxtideSpeechEngine &engine, ManualClock &clock)
    {
        return new ParakeetService(m_data.path(), &engine, &clock, nullptr, nullptr, this);
    }

    // Lays out what isModelDownloaded() must find: a folder per required model holding an empty
    // coremldata.bin, with the vocabulary beside them. Names come from ModelNames, so the layout
    // follows changes there.
    void installModelFolder()
    {
        QDir folder(QDir(m_data.path()).filePath(QString::fromLatin1(ParakeetService::modelFolderPath)));
        for (const QString &name : voxtide::ModelNames::ASR::requiredModels()) {
            QVERIFY(folder.mkpath(name));
            QFile compiled(folder.filePath(name + QStringLiteral("/coremldata.bin")));
            QVERIFY(compiled.open(QIODevice::WriteOnly));
        }
        QFile vocabulary(folder.filePath(voxtide::ModelNames::ASR::vocabularyFile));
        QVERIFY(vocabulary.open(QIODevice::WriteOnly));
        vocabulary.write(R"({"5": "\u2581hello", "6": "\u2581world"})");
    }

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
        // Nothing may be fetched from outside.
        qputenv("REGISTRY_URL", "http://127.0.0.1:9");
    }

    // No StandInAsr is alive here, unlike in the next test, so canRunModels() is false and loading
    // ends in the unavailable error.
    void offersNothingWithoutARuntime()
    {
        VoxtideSpeechEngine engine;
        ManualClock clock;
        QVERIFY(!engine.canRunModels());
        auto *parakeet = make(engine, clock);
        awaitTask(parakeet->loadModel());
        QCOMPARE(parakeet->loadState(), LoadState::error(ParakeetService::unavailableText()));
    }

    void loadsAndTranscribesThroughTheEngine()
    {
        installModelFolder();
        voxtide::test::StandInAsr asr;
        // Scripts the decoding by frame and previous label: frame 0 after blank gives 5, frame 1
        // after 5 gives 6, and every other query gives blank, which ends the text after two words.
        asr.joint = [](const voxtide::test::StandInAsr::JointQuery &query) {
            using Answer = voxtide::test::StandInAsr::JointAnswer;
            if (query.frame == 0 && query.label == voxtide::test::StandInAsr::blank)
                return Answer {5, 0.9f, 1};
            if (query.frame == 1 && query.label == 5)
                return Answer {6, 0.9f, 1};
            return Answer {voxtide::test::StandInAsr::blank, 0.9f, 1};
        };
        VoxtideSpeechEngine engine;
        ManualClock clock;
        QVERIFY(engine.canRunModels());
        auto *parakeet = make(engine, clock);
        QVERIFY(parakeet->isModelDownloaded());
        awaitTask(parakeet->loadModel());
        // The state's message is printed on failure, so a failed load shows its reason.
        QVERIFY2(parakeet->loadState() == LoadState::loaded(), qPrintable(parakeet->loadState().message));

        const QString wav = m_data.filePath(QStringLiteral("recording.wav"));
        voxtide::test::writeWav(wav, 48000, 96000);
        QCOMPARE(awaitTask(parakeet->transcribe(wav)), QStringLiteral("hello world"));
        // The service leaves the caller's file alone.
        QVERIFY(QFile::exists(wav));

        // Unloading must drop the recogniser that the transcription used.
        parakeet->unloadModel();
        QVERIFY(!parakeet->hasRecognizer());
    }
};

QTEST_GUILESS_MAIN(TestVoxtideEngine)
#include "tst_voxtideengine.moc"
