// The voice overlay: when the panel is shown and takes clicks, where it sits,
// what the pill says, the action picker, and dismissing an error.

#include "AwaitTask.h"
#include "FakeAudioCapture.h"
#include "FakeSpeechEngine.h"
#include "ManualClock.h"
#include "model/ShortcutSettings.h"
#include "platform/DefaultsStore.h"
#include "platform/NotificationCenter.h"
#include "voice/ActionPickerView.h"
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
using LoadState = ParakeetService::LoadState;
using Visibility = VoiceOverlayWindowController::Visibility;
using OverlayKind = VoiceOverlayView::OverlayState::Kind;

namespace {

// The services behind the overlay, with time, sound and speech under the test's control. Members
// are destroyed in reverse order, so voice goes first, while all that it points to still exists.
struct Rig
{
    QTemporaryDir dir;
    DefaultsStore defaults {dir.filePath("defaults.json")};
    NotificationCenter center;
    ShortcutSettings settings {&defaults, &center};
    ManualClock clock;
    FakeSpeechEngine engine;
    ParakeetService parakeet {dir.filePath("data"), &engine, &clock, &settings, &center};
    FakeAudioCapture capture;
    // A pointer because the service takes its collaborators in one struct, which the constructor
    // fills once they exist.
    std::unique_ptr<VoiceService> voice;

    Rig()
    {
        VoiceService::Services services;
        services.parakeet = &parakeet;
        services.clock = &clock;
        services.settings = &settings;
        services.defaults = &defaults;
        services.capture = &capture;
        voice = std::make_unique<VoiceService>(services);
        // An empty folder is enough for isModelDownloaded() to answer yes, so the model counts as
        // present though nothing was fetched.
        QDir().mkpath(parakeet.modelFolder());
    }
};

// Keeps the rows below short. Errors are built with VoiceState::error instead, as they carry a
// message.
VoiceState of(VoiceState::Kind kind)
{
    return VoiceState::of(kind);
}

} // namespace

class TestVoiceOverlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decidesVisibility_data()
    {
        QTest::addColumn<VoiceState>("state");
        QTest::addColumn<LoadState>("load");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("clickThrough");
        using K = VoiceState::Kind;
        QTest::newRow("idle") << of(K::idle) << LoadState::loaded() << false << true;
        // A failed load alone does not bring up the panel; only a load in progress does.
        QTest::newRow("idle, load failed") << of(K::idle) << LoadState::error("x") << false << true;
        // Without a load running, recording and error are the two states here that take clicks:
        // one has the action picker, the other is dismissed by a click.
        QTest::newRow("recording") << of(K::recording) << LoadState::notLoaded() << true << false;
        QTest::newRow("error") << VoiceState::error("x") << LoadState::loaded() << true << false;
        QTest::newRow("processing") << of(K::processing) << LoadState::loaded() << true << true;
        QTest::newRow("complete") << of(K::complete) << LoadState::error("x") << true << true;
        // A load in progress shows the panel whatever the dictation does.
        QTest::newRow("idle while downloading") << of(K::idle) << LoadState::downloading(0.5) << true << true;
        // The load decides clicks as well as showing: the same recording that is clickable above
        // lets them through here.
        QTest::newRow("recording while loading") << of(K::recording) << LoadState::loading() << true << true;
        QTest::newRow("error while loading")
            << VoiceState::error("x") << LoadState::loading() << true << true;
    }

    void decidesVisibility()
    {
        QFETCH(VoiceState, state);
        QFETCH(LoadState, load);
        QFETCH(bool, shown);
        QFETCH(bool, clickThrough);
        QCOMPARE(VoiceOverlayWindowController::visibility(state, load), (Visibility {shown, clickThrough}));
    }

    void foldsStatesAndWordsThem_data()
    {
        QTest::addColumn<VoiceState>("state");
        QTest::addColumn<LoadState>("load");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        using K = VoiceState::Kind;
        QTest::newRow("activated") << of(K::activated) << LoadState::loaded() << int(OverlayKind::activated)
                                   << "Voice Input Active";
        QTest::newRow("download offer") << of(K::downloadingModel) << LoadState::notLoaded()
                                        << int(OverlayKind::downloading) << "Downloading model...";
        // While a load runs its state replaces the dictation's, so the pill speaks of the model
        // even during a recording.
        QTest::newRow("load wins over recording") << of(K::recording) << LoadState::downloading(0)
                                                  << int(OverlayKind::downloading) << "Downloading model...";
        QTest::newRow("loading") << of(K::idle) << LoadState::loading() << int(OverlayKind::loadingModel)
                                 << "Loading speech model...";
        // The wording follows the chosen action, which the test fixes to rewrite for all rows.
        QTest::newRow("processing rewrite")
            << of(K::processing) << LoadState::loaded() << int(OverlayKind::processing) << "Rewriting...";
        QTest::newRow("action running") << of(K::processingAction) << LoadState::loaded()
                                        << int(OverlayKind::processingAction) << "Rewriting...";
        QTest::newRow("done") << of(K::complete) << LoadState::loaded() << int(OverlayKind::complete)
                              << "Done";
        // Both sides hold an error with different texts; the dictation's is the one shown, not the
        // load's.
        QTest::newRow("error") << VoiceState::error("No speech detected") << LoadState::error("other")
                               << int(OverlayKind::error) << "No speech detected";
    }

    void foldsStatesAndWordsThem()
    {
        QFETCH(VoiceState, state);
        QFETCH(LoadState, load);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const auto folded = VoiceOverlayView::overlayState(state, VoiceAction::rewrite, load);
        QCOMPARE(int(folded.kind), kind);
        QCOMPARE(VoiceOverlayView::statusText(folded), text);
    }

    void formatsDurations_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0:00.0";
        QTest::newRow("short") << 0.04 << "0:00.0";
        // Tenths are cut, not rounded: 7.25 s gives 7.2. Rounding would turn the 59.99 s below
        // into 60.0 within minute zero.
        QTest::newRow("tenths cut") << 7.25 << "0:07.2";
        QTest::newRow("last of a minute") << 59.99 << "0:59.9";
        QTest::newRow("a minute") << 60.0 << "1:00.0";
        // 65.37 s is one minute and 5.37 s; the seconds are padded to two digits.
        QTest::newRow("over a minute") << 65.37 << "1:05.3";
        QTest::newRow("limit") << 299.96 << "4:59.9";
        // 754 s is 12 times 60 plus 34. Minutes take as many digits as they need and do not turn
        // into hours here.
        QTest::newRow("minutes unpadded") << 754.0 << "12:34.0";
    }

    void formatsDurations()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(VoiceOverlayView::formatDuration(seconds), text);
    }

    void placesThePanelNearTheTop()
    {
        // Heights count upwards from the bottom edge, and the origin is the panel's lower left
        // corner. Across, (1920 - 400) / 2 = 760 centres it; upwards, 1050 - 80 - 100 = 870 leaves
        // 100 points above it.
        QCOMPARE(VoiceOverlayWindowController::overlayOrigin(QRectF(0, 0, 1920, 1050), QSizeF(400, 80)),
            QPointF(760, 870));
        // A second screen to the right, its visible area under a 30-point bar.
        QCOMPARE(VoiceOverlayWindowController::overlayOrigin(QRectF(1920, 40, 1280, 994), QSizeF(400, 80)),
            QPointF(2360, 854));
    }

    // Follows one panel through a whole session: a load, a recording, the processing and an error.
    // The steps build on each other, as the model loaded first is the one that serves the
    // dictation.
    void panelFollowsBothServices()
    {
        Rig rig;
        VoiceOverlayWindowController controller(rig.voice.get(), &rig.parakeet);
        VoiceOverlayView *overlay = controller.overlayWindow();
        // Gives events already queued a chance to show the panel, so that its absence below means
        // something.
        QCoreApplication::processEvents();
        QVERIFY(!overlay->isVisible());
        QCOMPARE(overlay->size(), QSize(400, 80));
        QVERIFY(overlay->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(controller.isClickThrough());

        // A model load at launch shows the panel though nobody dictates.
        rig.engine.initializeGate.closed = true;
        auto load = rig.parakeet.loadModel();
        // Retried, as the panel may follow the service only once the event loop runs; the same
        // goes for the other waits on visibility and clicks.
        QTRY_VERIFY(overlay->isVisible());
        QCOMPARE(overlay->shownText(), QStringLiteral("Loading speech model..."));
        QVERIFY(controller.isClickThrough());
        rig.engine.initializeGate.open();
        awaitTask(std::move(load));
        QTRY_VERIFY(!overlay->isVisible());

        // Recording: shown and clickable, 68 points high with the picker.
        awaitTask(rig.voice->startRecording());
        QTRY_VERIFY(overlay->isVisible());
        QVERIFY(!controller.isClickThrough());
        // The panel must take clicks without becoming the active window, or showing it would take
        // the keyboard from the window being worked in.
        QVERIFY(!overlay->isActiveWindow());
        QCOMPARE(overlay->pill()->height(), 68);
        QCOMPARE(overlay->actionPicker()->isVisible(), true);
        rig.clock.advance(1500);
        // The time shown comes from the manual clock: 1500 ms is one second and five tenths, with
        // no real waiting.
        QCOMPARE(overlay->shownTime(), QStringLiteral("0:01.5"));

        // Processing lets clicks through again.
        rig.capture.deliverFrames(48000);
        // Cleaning drops this filler and leaves nothing that counts as speech. It can be set now
        // because the fake reads its text only after the gate.
        rig.engine.text = QStringLiteral("um");
        // Closed before the stop, so that the processing state lasts until the checks are done.
        rig.engine.transcribeGate.closed = true;
        // Kept and not awaited: the transcription waits for the gate, which is opened further down
        // in this same function.
        auto stop = rig.voice->stopRecording();
        QTRY_VERIFY(controller.isClickThrough());
        QTRY_VERIFY(overlay->isVisible());
        // Without the picker the pill shrinks from 68 to 48 points, and the running time is gone.
        QCOMPARE(overlay->pill()->height(), 48);
        QCOMPARE(overlay->shownTime(), QString());
        rig.engine.transcribeGate.open();
        // Nothing but a filler was said: the dictation ends in an error, which a click dismisses.
        QTRY_VERIFY(rig.voice->state().isError());
        // Must be waited for before the click: the panel has to take clicks again once the error
        // is shown.
        QTRY_VERIFY(!controller.isClickThrough());
        QTest::mouseClick(overlay->pill(), Qt::LeftButton);
        // Compared without a retry: the click itself returns the service to idle, and only the
        // hiding may come later.
        QCOMPARE(rig.voice->state(), VoiceState::idle());
        QTRY_VERIFY(!overlay->isVisible());
        // Lets whatever is due on the manual clock within three seconds run while the controller
        // and services still exist.
        rig.clock.advance(3000);
    }

    void pickerStepsThroughActions()
    {
        Rig rig;
        VoiceOverlayView overlay(rig.voice.get(), &rig.parakeet);
        ActionPickerView *picker = overlay.actionPicker();
        // Shown by hand, as no controller does it here. A child widget counts as visible only when
        // its window is, which the checks on the context button need.
        overlay.show();
        awaitTask(rig.voice->startRecording());
        QCOMPARE(picker->shownTitle(), QStringLiteral("Speech-To-Text"));
        // Plain transcription has no use for window content, so the button appears only once
        // another action is chosen.
        QVERIFY(!picker->contextButton()->isVisible());

        QTest::mouseClick(picker->rightChevron(), Qt::LeftButton);
        QCOMPARE(picker->shownTitle(), QStringLiteral("Prompt"));
        QVERIFY(picker->contextButton()->isVisible());
        QCOMPARE(
            picker->contextButton()->toolTip(), QStringLiteral("Context: OFF - Click to use window content"));
        QTest::mouseClick(picker->contextButton(), Qt::LeftButton);
        QVERIFY(rig.voice->contextEnabled());
        QCOMPARE(picker->contextButton()->toolTip(), QStringLiteral("Context: ON - Using window content"));

        // The first click goes back from Prompt to Speech-To-Text; the second passes the start of
        // the list and lands on its last action. The right chevron then wraps the other way.
        QTest::mouseClick(picker->leftChevron(), Qt::LeftButton);
        QTest::mouseClick(picker->leftChevron(), Qt::LeftButton);
        QCOMPARE(picker->shownTitle(), QStringLiteral("Summarize"));
        QTest::mouseClick(picker->rightChevron(), Qt::LeftButton);
        QCOMPARE(picker->shownTitle(), QStringLiteral("Speech-To-Text"));
        QVERIFY(!picker->contextButton()->isVisible());
        // The button is hidden again, but the choice behind it is kept: stepping through actions
        // does not switch the context off.
        QVERIFY(rig.voice->contextEnabled());

        // A click on the pill outside an error changes nothing.
        overlay.handleTap();
        QCOMPARE(rig.voice->state().kind, VoiceState::Kind::recording);
        // Ends the recording and waits for it, so that no dictation is under way when the overlay
        // and the rig are destroyed.
        awaitTask(rig.voice->stopRecording());
    }
};

// Needs the full application object, unlike the tests of the services alone, because real widgets
// are shown and clicked.
QTEST_MAIN(TestVoiceOverlay)
#include "tst_voiceoverlay.moc"
