// A dictation from the hotkey press to the delivered text: the state machine
// on a manual clock with a microphone that delivers from its own thread, the
// download offer, transcription through a scripted speech engine, clean-up,
// and the voice actions against the loopback backend.

#include "AwaitTask.h"
#include "FakeAudioCapture.h"
#include "FakeSpeechEngine.h"
#include "ManualClock.h"
#include "TestBackendServer.h"
#include "model/APIService.h"
#include "model/ModelService.h"
#include "model/RawEnum.h"
#include "model/ShortcutSettings.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"
#include "voice/ParakeetService.h"
#include "voice/VoiceService.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tovella;
using namespace tovella::test;
using Kind = VoiceState::Kind;

// Drives a VoiceService through dictations and checks the states, texts, errors, sounds and
// backend requests that come out. Rig joins the services to a fake microphone, sound player and
// speech engine, a manual clock and a local server, and its callbacks collect what the service
// reports. A typical test prepares the fakes, calls record(), acts while the recording runs, then
// calls release() and compares the collected lists. Delays pass when the test advances the clock,
// so a task that waits for one must not be awaited before that.
Q_DECLARE_METATYPE(tovella::VoiceAction)

namespace {

// This is the text of the state. The error callback gets a longer one for the same failure, which
// is why the table below lists both.
const QString permissionDenied = QStringLiteral("Microphone or speech recognition permission denied");

// Later members take the addresses of earlier ones, so the order of declaration matters: it is the
// order of construction, and the reverse order destroys voice before the services it points to.
struct Rig
{
    QTemporaryDir dir;
    DefaultsStore defaults {dir.filePath("defaults.json")};
    NotificationCenter center;
    ShortcutSettings settings {&defaults, &center};
    ManualClock clock;
    FakeSpeechEngine engine;
    ParakeetService parakeet {dir.filePath("data"), &engine, &clock, &settings, &center};
    TestBackendServer server;
    APIService api {server.url("/api")};
    ModelService models {&api, &defaults, &clock};
    FakeAudioCapture capture;
    FakeSoundPlayer sounds;
    // Kept apart from dir, so that a listing of this folder shows recordings and not the defaults
    // or model data.
    QTemporaryDir recordings;
    std::unique_ptr<VoiceService> voice;

    QStringList delivered;
    QStringList errors;
    QList<VoiceState> states;
    bool acceptOffer = false;
    int offers = 0;
    std::optional<QString> windowText;
    int contextCaptures = 0;

    Rig()
    {
        api.setIdToken(QStringLiteral("token"));
        // The struct carries plain pointers and the rig stays the owner. It is filled completely
        // before the service is built from it.
        VoiceService::Services services;
        services.parakeet = &parakeet;
        services.clock = &clock;
        services.settings = &settings;
        services.defaults = &defaults;
        services.api = &api;
        services.models = &models;
        services.capture = &capture;
        services.sounds = &sounds;
        services.recordingFolder = recordings.path();
        voice = std::make_unique<VoiceService>(services);
        // These callbacks hold the address of this rig, so a Rig has to stay where it was built.
        voice->onTranscriptReady = [this](const QString &text) { delivered << text; };
        voice->onError = [this](const QString &text) { errors << text; };
        voice->captureWindowContext = [this] {
            ++contextCaptures;
            return windowText;
        };
        // Answers without suspending, so the offer is already settled when startRecording() hands
        // back its task, and downloadOffer() can count it at once.
        voice->confirmModelDownload = [this]() -> QCoro::Task<bool> {
            ++offers;
            co_return acceptOffer;
        };
        // Only changes are collected. The idle state a service begins in is not in the list, so a
        // normal dictation starts with activated.
        QObject::connect(
            voice.get(), &VoiceService::stateChanged, [this](const VoiceState &s) { states << s; });
    }

    // The engine is a fake, so an empty folder is enough for a press to go straight to recording.
    // Without the folder the press leads to the download offer.
    void installModel() { QVERIFY(QDir().mkpath(parakeet.modelFolder())); }
    Kind kind() const { return voice->state().kind; }

    // Holds the key for the time, speaking frames into the microphone.
    void record(qint64 ms, qsizetype frames = 48000)
    {
        // The frames go in before the clock moves, because moving it can end the recording by
        // itself at five minutes. The number of frames does not follow from ms: a hold of 400 and
        // one of 1200 both deliver 48000 by default.
        awaitTask(voice->startRecording());
        QCOMPARE(kind(), Kind::recording);
        capture.deliverFrames(frames);
        clock.advance(ms);
    }

    // Releases the key and runs the dictation to its end, the pause back to
    // idle included.
    void release()
    {
        // The task is kept and not awaited here, since after a success it pauses until the clock
        // passes the reset delay, and awaiting it first would hang.
        auto task = voice->stopRecording();
        // Idle belongs in this list for a hold that was too short, which ends without a result or
        // an error.
        QTRY_VERIFY_WITH_TIMEOUT(
            kind() == Kind::complete || kind() == Kind::error || kind() == Kind::idle, 10000);
        // An error leaves its task waiting for the clock; it ends by itself.
        if (kind() == Kind::error)
            return;
        if (kind() == Kind::complete)
            clock.advance(VoiceService::completeResetDelayMs);
        awaitTask(std::move(task));
    }

    // Drops the messages, so that a test can compare the order of the states alone.
    QList<Kind> kinds() const
    {
        QList<Kind> list;
        for (const auto &s : states)
            list << s.kind;
        return list;
    }

    // To be called before release(), because the request goes out while the dictation finishes.
    void answer(const std::vector<std::string> &pieces)
    {
        server.script("POST", "/api/rewrite", {ScriptedResponse::events(pieces)});
    }

    // Gives the latest request. If none was sent, the empty object makes the comparison fail
    // instead of reading past an empty list.
    QJsonObject sentBody() const
    {
        const auto sent = server.requests("/api/rewrite");
        return sent.empty() ? QJsonObject() : sent.back().jsonBody();
    }

    QStringList recordingFiles() const { return QDir(recordings.path()).entryList(QDir::Files); }
};

} // namespace

// Each test function, and each row of a table, builds its own Rig, so settings, files, clock and
// scripted answers do not carry over.
class TestVoiceService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dictatesAndDeliversCleanedText()
    {
        Rig rig;
        rig.installModel();
        // The fillers and their commas are to go: "um, so, like, it works" is delivered as "so it
        // works".
        rig.engine.text = QStringLiteral("um, so, like, it works");
        rig.record(1200);
        // The length is in seconds and comes from the clock: 1200 ms give 1.2.
        QCOMPARE(rig.voice->recordingDuration(), 1.2);
        // No microphone was chosen in the settings, so the capture is started once, with a null
        // id.
        QCOMPARE(rig.capture.startedWith, QStringList {QString()});
        QCOMPARE(rig.sounds.played, QList<SoundPlayer::Sound> {SoundPlayer::Sound::voiceActivate});
        rig.release();

        QCOMPARE(rig.delivered, QStringList {QStringLiteral("so it works")});
        // The model is loaded on first use, after the recording, so loadingModel follows
        // processing. The final idle is there because release() moved the clock past the reset
        // delay.
        QCOMPARE(rig.kinds(),
            (QList<Kind> {Kind::activated, Kind::recording, Kind::processing, Kind::loadingModel,
                Kind::complete, Kind::idle}));
        QCOMPARE(rig.capture.stops, 1);
        // The recording was transcribed from its file, which is gone now.
        QCOMPARE(rig.engine.transcribed.size(), 1);
        QVERIFY(QFileInfo(rig.engine.transcribed.first()).fileName().startsWith("voice_recording_"));
        QVERIFY(rig.recordingFiles().isEmpty());
        QVERIFY(!rig.voice->audioFileURL());
        // Plain speech-to-text with no output language set is cleaned up locally and sends
        // nothing.
        QVERIFY(rig.server.requests("/api/rewrite").empty());
    }

    void endsEachFailureInItsError_data()
    {
        QTest::addColumn<QString>("scenario");
        // The message is what the state shows and the callback is what onError receives. A null
        // callback means that onError must not be called at all.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("callback");
        QTest::addColumn<int>("backToIdleMs");
        QTest::newRow("no microphone")
            << "noDevice" << permissionDenied
            << "Please grant microphone and speech recognition permissions in System "
               "Settings"
            << 3000;
        QTest::newRow("capture fails to start") << "startFails"
                                                << "Failed to start recording: Device busy"
                                                << "Failed to start recording" << 3000;
        QTest::newRow("nothing captured") << "silent"
                                          << "No audio recorded" << QString() << 3000;
        // This one clears after 500 ms, where the other failures stay for 3000.
        QTest::newRow("too short") << "tiny"
                                   << "Recording too short" << QString() << 500;
        QTest::newRow("engine fails") << "engineFails"
                                      << "Transcription failed: Audio file is empty"
                                      << "Audio file is empty" << 3000;
        // The engine's own reason, "broken", must not appear; a fixed text stands in its place.
        QTest::newRow("model cannot load") << "noModel"
                                           << "Transcription failed: Parakeet model not loaded"
                                           << "Parakeet model not loaded" << 3000;
        // The engine does return text here, but it is a sound tag and fillers, and clean-up leaves
        // nothing of it.
        QTest::newRow("no speech") << "noSpeech"
                                   << "No speech detected"
                                   << "No speech detected" << 3000;
        // A model folder is there but nothing could run it: told on the
        // press, before the user speaks.
        QTest::newRow("model present, no runtime") << "noRuntime" << ParakeetService::unavailableText()
                                                   << ParakeetService::unavailableText() << 3000;
    }

    void endsEachFailureInItsError()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, message);
        QFETCH(QString, callback);
        QFETCH(int, backToIdleMs);
        Rig rig;
        // The model is present in every scenario, so that no press turns into a download offer.
        rig.installModel();
        rig.capture.hasDevice = scenario != "noDevice";
        if (scenario == "startFails")
            rig.capture.startFailure = QStringLiteral("Device busy");
        if (scenario == "engineFails")
            rig.engine.transcribeFailure = QStringLiteral("Audio file is empty");
        if (scenario == "noModel")
            rig.engine.loadFailure = QStringLiteral("broken");
        if (scenario == "noSpeech")
            rig.engine.text = QStringLiteral("[BEEP] um, uh...");
        rig.engine.canRun = scenario != "noRuntime";

        awaitTask(rig.voice->startRecording());
        // A failure on the press never reaches recording, so there is no key to release.
        if (rig.kind() == Kind::recording) {
            // Every hold lasts 1000 ms, so "tiny" fails for its 400 frames of audio and not for
            // the time the key was down.
            if (scenario != "silent")
                rig.capture.deliverFrames(scenario == "tiny" ? 400 : 48000);
            rig.clock.advance(1000);
            rig.release();
        }
        QCOMPARE(rig.voice->state(), VoiceState::error(message));
        // isNull() tells a callback that must stay silent from one that is expected with a text.
        QCOMPARE(rig.errors, callback.isNull() ? QStringList() : QStringList {callback});
        QCOMPARE(rig.sounds.played.last(), SoundPlayer::Sound::voiceError);
        QVERIFY(rig.delivered.isEmpty());
        QVERIFY(rig.recordingFiles().isEmpty());
        QVERIFY(!rig.capture.isCapturing());
        if (scenario == "noRuntime") {
            // Without a runtime the press fails before the activated state, the start sound and
            // the microphone.
            QCOMPARE(rig.kinds(), QList<Kind> {Kind::error});
            QVERIFY(rig.capture.startedWith.isEmpty());
            QCOMPARE(rig.sounds.played, QList<SoundPlayer::Sound> {SoundPlayer::Sound::voiceError});
        }

        // Checks both sides of the delay. For 3000 ms the error still stands after 2999 and is
        // gone at 3000. This works because release() leaves the clock alone after an error.
        rig.clock.advance(backToIdleMs - 1);
        QVERIFY(rig.voice->state().isError());
        rig.clock.advance(1);
        QTRY_COMPARE(rig.kind(), Kind::idle);
    }

    void shortHoldsAndIgnoredPresses()
    {
        Rig rig;
        rig.installModel();
        // With sounds switched off, even the start of the recording below must play nothing.
        rig.settings.setVoiceSoundEnabled(false);
        // Released within 0.5 s: back to idle, nothing transcribed.
        rig.record(400);
        rig.release();
        QCOMPARE(rig.kind(), Kind::idle);
        QVERIFY(rig.engine.transcribed.isEmpty());
        QVERIFY(rig.sounds.played.isEmpty());

        // During an error no press starts anything; a stop or a cycle outside
        // a recording does nothing.
        rig.capture.startFailure = QStringLiteral("busy");
        awaitTask(rig.voice->startRecording());
        QVERIFY(rig.voice->state().isError());
        // Counted after the failed start, so the check holds whether or not the fake lists that
        // attempt.
        const int starts = rig.capture.startedWith.size();
        awaitTask(rig.voice->startRecording());
        awaitTask(rig.voice->stopRecording());
        rig.voice->cycleActionRight();
        rig.voice->toggleContext();
        QCOMPARE(rig.capture.startedWith.size(), starts);
        // One step to the right would have selected prompt, so an unchanged action shows that the
        // call was ignored.
        QCOMPARE(rig.voice->selectedAction(), VoiceAction::voiceToText);
        QVERIFY(rig.voice->state().isError());
    }

    void stopsByItselfAtFiveMinutes()
    {
        Rig rig;
        rig.installModel();
        // 100 ms short of the limit of 300,000 ms, so the recording must still run.
        rig.record(299'900);
        QCOMPARE(rig.kind(), Kind::recording);
        // Reaching the limit has to do the work of a release: nothing here calls stopRecording()
        // before the text is delivered.
        rig.clock.advance(100);
        QTRY_COMPARE(rig.kind(), Kind::complete);
        QVERIFY(!rig.capture.isCapturing());
        QCOMPARE(rig.delivered, QStringList {QStringLiteral("hello world")});
        // The later release finds nothing to stop.
        awaitTask(rig.voice->stopRecording());
        rig.clock.advance(VoiceService::completeResetDelayMs);
        QTRY_COMPARE(rig.kind(), Kind::idle);
    }

    void usesTheChosenMicrophone()
    {
        Rig rig;
        rig.installModel();
        // Set before the press, as the id is handed to the capture when the recording starts.
        rig.settings.setSelectedMicrophoneId(QStringLiteral("alsa_input.usb-headset"));
        rig.record(1000);
        QCOMPARE(rig.capture.startedWith, QStringList {QStringLiteral("alsa_input.usb-headset")});
        rig.release();
    }

    void cyclesActionsAndContextWhileRecording()
    {
        Rig rig;
        rig.installModel();
        rig.windowText = QStringLiteral("window text");
        rig.record(600);
        // The actions form a ring. Left from voiceToText, the first, wraps around to summarize,
        // and right comes back.
        rig.voice->cycleActionLeft();
        QCOMPARE(rig.voice->selectedAction(), VoiceAction::summarize);
        rig.voice->cycleActionRight();
        QCOMPARE(rig.voice->selectedAction(), VoiceAction::voiceToText);
        // No context for plain speech-to-text.
        rig.voice->toggleContext();
        QVERIFY(!rig.voice->contextEnabled());
        rig.voice->cycleActionRight();
        QCOMPARE(rig.voice->selectedAction(), VoiceAction::prompt);
        rig.voice->toggleContext();
        QVERIFY(rig.voice->contextEnabled());
        // The window text is taken when the context is switched on, not when the recording ends.
        QCOMPARE(rig.voice->capturedContext(), std::optional<QString>(QStringLiteral("window text")));
        // Cycling back keeps the context as it was.
        rig.voice->cycleActionLeft();
        QVERIFY(rig.voice->contextEnabled());
        QVERIFY(rig.voice->capturedContext());
        // The toggle is ignored for plain speech-to-text in both directions, so it cannot switch
        // the context off here either.
        rig.voice->toggleContext();
        QVERIFY(rig.voice->contextEnabled());
    }

    void runsVoiceActionsThroughTheBackend_data()
    {
        // QFETCH can read this type because of the metatype declaration at the top of the file.
        QTest::addColumn<VoiceAction>("action");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("contextOn");
        QTest::addColumn<QJsonObject>("expected");
        const QString text = QStringLiteral("hello world");
        const QString model = QStringLiteral("gpt-5-nano-2025-08-07");
        // Speech-to-text with another output language becomes a translation, and the code "fr" is
        // sent as "French". The context toggle is ignored for this action, so the body has no
        // context even though the row asks for it.
        QTest::newRow("translate") << VoiceAction::voiceToText << "fr" << true
                                   << QJsonObject {{"text", text}, {"action", "translate"}, {"model", model},
                                          {"language", "French"}};
        // The language is set here too, but only the translation sends one. The bodies are
        // compared whole, so an extra key would fail the row.
        QTest::newRow("rewrite with context") << VoiceAction::rewrite << "fr" << true
                                              << QJsonObject {{"text", text}, {"action", "rewrite"},
                                                     {"model", model}, {"context", "the window"}};
        QTest::newRow("summarize without context")
            << VoiceAction::summarize << "same" << false
            << QJsonObject {{"text", text}, {"action", "summarize"}, {"model", model}};
    }

    void runsVoiceActionsThroughTheBackend()
    {
        QFETCH(VoiceAction, action);
        QFETCH(QString, output);
        QFETCH(bool, contextOn);
        QFETCH(QJsonObject, expected);
        Rig rig;
        rig.installModel();
        // The popover's model choice is followed.
        rig.defaults.setString(QStringLiteral("selectedModel"), QStringLiteral("gpt-5-nano-2025-08-07"));
        // The optional is read unchecked, so the table may hold only valid raw values.
        rig.settings.setVoiceOutputLanguage(*fromRawValue<VoiceOutputLanguage>(output));
        rig.settings.setUserName(QStringLiteral("Ada"));
        rig.windowText = QStringLiteral("the window");
        rig.record(600);
        // Ends only for an action that is part of the ring. The translate row is already there and
        // takes no step.
        while (rig.voice->selectedAction() != action)
            rig.voice->cycleActionRight();
        if (contextOn)
            rig.voice->toggleContext();
        // The reply comes in two pieces that join to "Hello [Your Name]", and the placeholder then
        // takes the user name set above.
        rig.answer({sse("Hel"), sse("lo [Your Name]")});
        // Together with the 600 ms above the hold is 1200 ms, well past the 0.5 s below which it
        // would be dropped.
        rig.clock.advance(600);
        rig.release();

        QCOMPARE(rig.sentBody(), expected);
        QCOMPARE(rig.delivered, QStringList {QStringLiteral("Hello Ada")});
        QVERIFY(rig.kinds().contains(Kind::processingAction));
    }

    void backendFailureIsShownNotSwallowed()
    {
        Rig rig;
        rig.installModel();
        rig.record(600);
        // One step away from plain speech-to-text, because otherwise no request would be made.
        rig.voice->cycleActionRight();
        rig.server.script("POST", "/api/rewrite", {ScriptedResponse::json(429, R"({"error":"Slow down"})")});
        rig.clock.advance(600);
        rig.release();
        QVERIFY(rig.voice->state().isError());
        // The callback must get the very text the state shows, whatever its wording.
        QCOMPARE(rig.errors, QStringList {rig.voice->state().message});
        QVERIFY(rig.delivered.isEmpty());
    }

    void downloadOffer_data()
    {
        QTest::addColumn<bool>("canRun");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("loadFailure");
        // Three meanings: "complete" is a finished download, a null text means that nothing
        // happens, and any other text is the expected error.
        QTest::addColumn<QString>("outcome");
        // The offer would be accepted if it were made, so the missing download shows that it never
        // was.
        QTest::newRow("no runtime: no offer")
            << false << true << QString() << ParakeetService::unavailableText();
        QTest::newRow("declined") << true << false << QString() << QString();
        QTest::newRow("accepted") << true << true << QString() << "complete";
        QTest::newRow("accepted, download fails")
            << true << true << "The network connection was lost."
            << "Model download failed: The network connection was lost.";
    }

    void downloadOffer()
    {
        QFETCH(bool, canRun);
        QFETCH(bool, accept);
        QFETCH(QString, loadFailure);
        QFETCH(QString, outcome);
        Rig rig;
        rig.engine.canRun = canRun;
        rig.acceptOffer = accept;
        if (!loadFailure.isEmpty())
            rig.engine.loadFailure = loadFailure;
        // No model was installed, so this press finds none. The task is not awaited yet, since
        // after a download it pauses until the clock is moved below.
        auto start = rig.voice->startRecording();
        QCOMPARE(rig.offers, canRun ? 1 : 0);
        // This press never records.
        QVERIFY(rig.capture.startedWith.isEmpty());
        if (outcome == "complete") {
            // A download on request ends in complete without activated or recording, so the user
            // has to press again to dictate.
            QCOMPARE(rig.kinds(), (QList<Kind> {Kind::downloadingModel, Kind::complete}));
            rig.clock.advance(VoiceService::downloadCompleteDelayMs);
            QTRY_COMPARE(rig.kind(), Kind::idle);
            QVERIFY(rig.parakeet.isReady());
        } else if (outcome.isEmpty()) {
            // Declining leaves no trace: no change of state and no sound.
            QVERIFY(rig.states.isEmpty());
            QVERIFY(rig.sounds.played.isEmpty());
        } else {
            QCOMPARE(rig.voice->state(), VoiceState::error(outcome));
            // A failed download still counts as one attempt, while without a runtime none is made.
            QCOMPARE(rig.engine.downloads, canRun ? 1 : 0);
        }
        awaitTask(std::move(start));
    }

    void explicitDownloadRetriesAnEarlierFailure()
    {
        Rig rig;
        rig.engine.loadFailure = QStringLiteral("offline");
        // This load fails and counts as the first download. The failure must not be remembered in
        // a way that blocks the next try.
        awaitTask(rig.parakeet.loadModel());
        rig.engine.loadFailure.reset();
        rig.acceptOffer = true;
        auto start = rig.voice->startRecording();
        QCOMPARE(rig.kind(), Kind::complete);
        rig.clock.advance(VoiceService::downloadCompleteDelayMs);
        awaitTask(std::move(start));
        // One for the failed load and one for the accepted offer.
        QCOMPARE(rig.engine.downloads, 2);
    }

    void followsTheModelLoadOnlyForItsTranscription()
    {
        Rig rig;
        // The model folder vanished after the recording started: the
        // transcription fetches it again and shows that.
        rig.installModel();
        rig.record(1000);
        // Removed before the release, because the model is looked for when the transcription
        // begins.
        QVERIFY(QDir(rig.parakeet.modelFolder()).removeRecursively());
        // The closed gate holds the engine in its start-up, so that loadingModel lasts long enough
        // to be seen.
        rig.engine.initializeGate.closed = true;
        // Not awaited here: it cannot finish until the gate opens and the clock passes the reset
        // delay.
        auto stop = rig.voice->stopRecording();
        QTRY_COMPARE(rig.kind(), Kind::loadingModel);
        QVERIFY(rig.kinds().contains(Kind::downloadingModel));
        rig.engine.initializeGate.open();
        QTRY_COMPARE(rig.kind(), Kind::complete);
        rig.clock.advance(VoiceService::completeResetDelayMs);
        awaitTask(std::move(stop));

        // A later load, with nobody dictating, leaves the voice state alone.
        rig.parakeet.unloadModel();
        // Cleared after the unload, so that the list holds only what the next load causes.
        rig.states.clear();
        awaitTask(rig.parakeet.loadModel());
        QVERIFY(rig.states.isEmpty());
    }
};

QTEST_MAIN(TestVoiceService)
#include "tst_voiceservice.moc"
