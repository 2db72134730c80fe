/*
 * Runs a dictation as a chain of coroutines around one state value, m_state. startRecording leads
 * from idle through activated to recording; stopRecording, called from outside or by the tick that
 * reaches the time limit, stops the capture and passes the samples on to be written as a WAV file,
 * transcribed, cleaned, sent to the backend if needed and delivered. Failures end in fail, which
 * shows the error and later returns to idle. Since the service may be destroyed while a coroutine
 * waits, the coroutines that go on to use members after a wait hold a QPointer to it and test that
 * first.
 */
#include "VoiceService.h"

#include "AudioRecording.h"
#include "ModelDownloadPrompt.h"
#include "ParakeetService.h"
#include "VoiceErrors.h"
#include "model/APIService.h"
#include "model/ModelService.h"
#include "model/Models.h"
#include "model/RawEnum.h"
#include "model/ShortcutSettings.h"
#include "model/UnicodeText.h"
#include "platform/Clock.h"
#include "platform/DefaultsStore.h"
#include "platform/SoundPlayer.h"
#include "platform/desktop/MultimediaAudioCapture.h"
#include "platform/desktop/MultimediaSoundPlayer.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace tovella {

QString title(VoiceAction action)
{
    switch (action) {
    case VoiceAction::voiceToText:
        return QStringLiteral("Speech-To-Text");
    case VoiceAction::prompt:
        return QStringLiteral("Prompt");
    case VoiceAction::rewrite:
        return QStringLiteral("Rewrite");
    case VoiceAction::concise:
        return QStringLiteral("Make Concise");
    case VoiceAction::expand:
        return QStringLiteral("Expand");
    case VoiceAction::summarize:
        return QStringLiteral("Summarize");
    }
    return {};
}

namespace {

// Relies on summarize being the last enumerator and on the values running from 0 without gaps; an
// action added after it would be left out of the cycling.
constexpr int actionCount = int(VoiceAction::summarize) + 1;

TovellaAction backendAction(VoiceAction action)
{
    switch (action) {
    case VoiceAction::prompt:
        return TovellaAction::prompt;
    case VoiceAction::rewrite:
        return TovellaAction::rewrite;
    case VoiceAction::concise:
        return TovellaAction::concise;
    case VoiceAction::expand:
        return TovellaAction::expand;
    case VoiceAction::summarize:
        return TovellaAction::summarize;
    case VoiceAction::voiceToText:
        break;
    }
    // Plain speech-to-text reaches the backend only when an output language other than the spoken
    // one is set, so its backend action is translation.
    return TovellaAction::translate;
}

} // namespace

VoiceService::VoiceService(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_recording(std::make_unique<AudioRecording>())
{ }

VoiceService::~VoiceService()
{
    // The capture's callback writes into m_recording. Members are destroyed after this body, so
    // the capture is stopped while the buffer still exists.
    if (m_services.capture)
        m_services.capture->stop();
}

VoiceService *VoiceService::shared()
{
    static VoiceService *service = [] {
        // A folder of this process only the user can read; gone at exit.
        static QTemporaryDir recordings(QDir::tempPath() + QStringLiteral("/tovella-voice-XXXXXX"));
        Services services;
        services.parakeet = ParakeetService::shared();
        services.clock = Clock::system();
        services.settings = ShortcutSettings::shared();
        services.defaults = DefaultsStore::shared();
        services.api = APIService::shared();
        services.models = ModelService::shared();
        services.capture = new MultimediaAudioCapture;
        services.sounds = new MultimediaSoundPlayer;
        services.recordingFolder = recordings.path();
        auto *voice = new VoiceService(services);
        voice->confirmModelDownload = [] { return ModelDownloadPrompt::ask(); };
        return voice;
    }();
    return service;
}

void VoiceService::setState(VoiceState state)
{
    // Equal states send no signal. Messages count in the comparison only for errors, so a second
    // error with another text is still announced.
    if (m_state == state)
        return;
    m_state = std::move(state);
    Q_EMIT stateChanged(m_state);
}

void VoiceService::setTranscript(const QString &text)
{
    if (m_transcript == text)
        return;
    m_transcript = text;
    Q_EMIT transcriptChanged();
}

void VoiceService::setRecordingDuration(double seconds)
{
    if (m_recordingDuration == seconds)
        return;
    m_recordingDuration = seconds;
    Q_EMIT recordingDurationChanged(seconds);
}

void VoiceService::setSelectedAction(VoiceAction action)
{
    if (m_selectedAction == action)
        return;
    m_selectedAction = action;
    Q_EMIT selectedActionChanged(action);
}

void VoiceService::cycleActionRight()
{
    if (m_state.kind != VoiceState::Kind::recording)
        return;
    // Wraps from the last action to the first: summarize is 5, and (5 + 1) % 6 gives 0,
    // voiceToText.
    setSelectedAction(static_cast<VoiceAction>((int(m_selectedAction) + 1) % actionCount));
}

void VoiceService::cycleActionLeft()
{
    if (m_state.kind != VoiceState::Kind::recording)
        return;
    // actionCount is added first because % keeps the sign of a negative left side in C++. From
    // voiceToText, (0 + 6 - 1) % 6 gives 5, summarize.
    setSelectedAction(static_cast<VoiceAction>((int(m_selectedAction) + actionCount - 1) % actionCount));
}

void VoiceService::toggleContext()
{
    if (m_state.kind != VoiceState::Kind::recording || m_selectedAction == VoiceAction::voiceToText)
        return;
    m_contextEnabled = !m_contextEnabled;
    // The window's text is taken at the moment of switching on, and may be absent although the
    // mode is on. The mode itself outlasts the dictation; startRecording then captures afresh.
    if (m_contextEnabled)
        m_capturedContext = captureWindowContext ? captureWindowContext() : std::nullopt;
    else
        m_capturedContext.reset();
    Q_EMIT contextEnabledChanged(m_contextEnabled);
}

QCoro::Task<> VoiceService::startRecording()
{
    // The state stays idle while the download question is open, so m_offerOpen is what keeps a
    // second key press from asking again.
    if (m_state.kind != VoiceState::Kind::idle || m_offerOpen)
        co_return;
    // Said before anything is recorded, whether or not a model folder is
    // there: nothing here could transcribe what the user is about to say,
    // and no download is offered for a model nothing could run.
    if (!m_services.parakeet->canRunModels()) {
        fail(ParakeetService::unavailableText(), ParakeetService::unavailableText());
        co_return;
    }
    // This attempt ends with the offer, whatever the answer: even after a successful download the
    // user has to start the dictation anew.
    if (!m_services.parakeet->isModelDownloaded()) {
        co_await offerModelDownload();
        co_return;
    }

    QPointer<VoiceService> self(this);
    setState(VoiceState::of(VoiceState::Kind::activated));
    setTranscript(QString());
    m_recording->clear();
    // Must be zero before the wait below: stopRecording judges by this value, and one left from
    // the last dictation would send an attempt without audio on to transcription.
    setRecordingDuration(0);
    if (m_contextEnabled && m_selectedAction != VoiceAction::voiceToText)
        m_capturedContext = captureWindowContext ? captureWindowContext() : std::nullopt;
    else
        m_capturedContext.reset();
    if (m_services.settings->voiceSoundEnabled() && m_services.sounds)
        m_services.sounds->play(SoundPlayer::Sound::voiceActivate);

    const bool granted = co_await requestPermissions();
    // A release while permission was asked ended this attempt.
    if (!self || m_state.kind != VoiceState::Kind::activated)
        co_return;
    if (!granted) {
        fail(QStringLiteral("Microphone or speech recognition permission denied"),
            QStringLiteral("Please grant microphone and speech recognition permissions in System Settings"));
        co_return;
    }
    try {
        setupAudioEngine();
    } catch (const AudioCaptureError &error) {
        fail(QStringLiteral("Failed to start recording: ") + error.description(),
            QStringLiteral("Failed to start recording"));
        co_return;
    }
    setState(VoiceState::of(VoiceState::Kind::recording));
    // Has to be set before the timer starts, because tick measures the duration from it.
    m_recordingStartMs = m_services.clock->elapsedMs();
    startTimers();
}

QCoro::Task<> VoiceService::offerModelDownload()
{
    QPointer<VoiceService> self(this);
    m_offerOpen = true;
    // Without a callback to ask the user, the answer counts as no and nothing is downloaded.
    const bool accepted = confirmModelDownload ? co_await confirmModelDownload() : false;
    if (!self)
        co_return;
    m_offerOpen = false;
    // The state is tested again because it may have changed while the question was open.
    if (!accepted || m_state.kind != VoiceState::Kind::idle)
        co_return;
    setState(VoiceState::of(VoiceState::Kind::downloadingModel));
    // The user asked for it: a load that failed before is tried again.
    co_await m_services.parakeet->loadModel(true);
    if (!self)
        co_return;
    // The outcome is read from the load state. On an error only the overlay tells of it:
    // std::nullopt keeps fail from calling onError.
    const auto load = m_services.parakeet->loadState();
    if (load.kind == ParakeetService::LoadState::Kind::error) {
        fail(QStringLiteral("Model download failed: ") + load.message, std::nullopt);
        co_return;
    }
    setState(VoiceState::of(VoiceState::Kind::complete));
    co_await m_services.clock->sleep(downloadCompleteDelayMs);
    if (self)
        setState(VoiceState::idle());
}

QCoro::Task<bool> VoiceService::requestPermissions()
{
    // Linux asks no per-application permission: any capture device will do.
    co_return m_services.capture &&m_services.capture->hasInputDevice();
}

void VoiceService::setupAudioEngine()
{
    if (!m_services.capture)
        throw AudioCaptureError(QStringLiteral("Failed to create audio engine"));
    // Stopped before the buffer is cleared, so that samples of an earlier capture do not end up in
    // the new recording.
    m_services.capture->stop();
    QString device = m_services.settings->selectedMicrophoneId();
    // The stored word for the default microphone is not a device id, so the capture gets an empty
    // one instead.
    if (device == QLatin1String("system_default"))
        device.clear();
    m_recording->clear();
    AudioRecording *recording = m_recording.get();
    m_captureFormat = m_services.capture->start(
        device, [recording](const float *samples, qsizetype frames) { recording->append(samples, frames); });
    // A format without a rate or channels counts as a failed start. The capture is stopped before
    // the throw, because startRecording only reports the error and does no cleanup of its own.
    if (m_captureFormat.sampleRate <= 0 || m_captureFormat.channelCount <= 0) {
        m_services.capture->stop();
        throw AudioCaptureError(QStringLiteral("No audio input device is available"));
    }
}

void VoiceService::stopAudioEngine()
{
    if (m_services.capture)
        m_services.capture->stop();
}

void VoiceService::startTimers()
{
    m_recordingTimer = m_services.clock->createTimer(this);
    m_recordingTimer->setSingleShot(false);
    connect(m_recordingTimer.get(), &Timer::timeout, this, &VoiceService::tick);
    m_recordingTimer->start(durationTickMs);
}

void VoiceService::tick()
{
    // Taken from the clock rather than by counting ticks, so late ticks add up to no error. With a
    // start at 10000 ms and a clock at 12345 ms the duration is 2.345 seconds.
    setRecordingDuration(double(m_services.clock->elapsedMs() - m_recordingStartMs) / 1000.0);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    if (m_recordingDuration >= maxRecordingDuration)
        stopRecording();
}

QCoro::Task<> VoiceService::stopRecording()
{
    if (m_state.kind != VoiceState::Kind::recording && m_state.kind != VoiceState::Kind::activated)
        co_return;
    // The timer may be the caller: it goes once its tick is over.
    if (m_recordingTimer) {
        m_recordingTimer->stop();
        // release leaves m_recordingTimer null, so the pointer no longer deletes the timer and the
        // event loop does it instead.
        m_recordingTimer.release()->deleteLater();
    }
    stopAudioEngine();
    // The duration is that of the latest tick, not a fresh reading. An attempt still in activated
    // has 0 here, so it goes straight back to idle, and startRecording sees this after its wait
    // and gives up.
    if (m_recordingDuration < 0.5) {
        setState(VoiceState::idle());
        co_return;
    }
    setState(VoiceState::of(VoiceState::Kind::processing));
    co_await transcribeRecording();
}

void VoiceService::removeRecordingFile()
{
    if (m_audioFileURL)
        QFile::remove(*m_audioFileURL);
    m_audioFileURL.reset();
}

// Writes the samples to a file, has it transcribed and removes it again before the text is
// processed. m_transcript serves as a fallback throughout: startRecording emptied it, so it holds
// text here only if setTranscript was called since.
QCoro::Task<> VoiceService::transcribeRecording()
{
    QPointer<VoiceService> self(this);
    const auto url = AudioRecording::writeWAVFile(
        m_recording->data(), m_captureFormat.sampleRate, m_services.recordingFolder);
    if (!url) {
        if (!m_transcript.isEmpty())
            co_await complete(m_transcript);
        else
            fail(QStringLiteral("No audio recorded"), std::nullopt);
        co_return;
    }
    m_audioFileURL = url;

    // Failures are carried in this variable because C++ allows no co_await inside a catch handler,
    // and the fallback further down has to wait for finishTranscription.
    std::exception_ptr failure;
    QFile file(*url);
    if (!file.open(QIODevice::ReadOnly)) {
        failure = std::make_exception_ptr(std::runtime_error(file.errorString().toStdString()));
    } else if (file.size() <= shortRecordingBytes) {
        file.close();
        if (!m_transcript.isEmpty()) {
            setState(VoiceState::of(VoiceState::Kind::complete));
            if (onTranscriptReady)
                onTranscriptReady(m_transcript);
        } else {
            fail(QStringLiteral("Recording too short"), std::nullopt);
        }
        removeRecordingFile();
        co_await m_services.clock->sleep(completeResetDelayMs);
        if (self)
            setState(VoiceState::idle());
        co_return;
    }
    file.close();

    QString text;
    if (!failure) {
        ParakeetService *parakeet = m_services.parakeet;
        // Follows the model's load state for this transcription only.
        auto watcher = std::make_unique<QObject>();
        if (!parakeet->isReady()) {
            if (parakeet->isModelDownloaded()) {
                setState(VoiceState::of(VoiceState::Kind::loadingModel));
            } else {
                setState(VoiceState::of(VoiceState::Kind::downloadingModel));
                // watcher is the context object of the connection, so leaving the block destroys
                // it and ends the connection. The state begins as downloading and moves to loading
                // when the load state does.
                connect(parakeet, &ParakeetService::loadStateChanged, watcher.get(),
                    [this](const ParakeetService::LoadState &load) {
                        if (load.kind == ParakeetService::LoadState::Kind::downloading)
                            setState(VoiceState::of(VoiceState::Kind::downloadingModel));
                        else if (load.kind == ParakeetService::LoadState::Kind::loading)
                            setState(VoiceState::of(VoiceState::Kind::loadingModel));
                    });
            }
        }
        try {
            text = co_await parakeet->transcribe(*url);
        } catch (...) {
            failure = std::current_exception();
        }
        // Has to come before removeRecordingFile, which already uses members.
        if (!self)
            co_return;
    }

    removeRecordingFile();
    if (!failure) {
        setTranscript(text);
        co_await finishTranscription();
        co_return;
    }
    // Transcription failed, but text that is already there is still cleaned and delivered rather
    // than lost.
    if (!m_transcript.isEmpty()) {
        co_await finishTranscription();
        co_return;
    }
    const QString description = errorText(failure);
    fail(QStringLiteral("Transcription failed: ") + description, description);
}

QCoro::Task<> VoiceService::finishTranscription()
{
    QPointer<VoiceService> self(this);
    // From here on m_transcript holds the cleaned text. What the backend makes of it goes only to
    // the callback and is not stored.
    setTranscript(cleanTranscript(m_transcript));
    if (m_transcript.isEmpty() || !isValidTranscript(m_transcript)) {
        fail(QStringLiteral("No speech detected"), QStringLiteral("No speech detected"));
        co_return;
    }
    QString result;
    std::exception_ptr failure;
    try {
        result = co_await processTranscript(m_transcript);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        const QString message = errorText(failure);
        fail(message, message);
        co_return;
    }
    // Placeholders are replaced in the finished result, so any in the dictated text go to the
    // backend as they are.
    co_await complete(m_services.settings->replaceNamePlaceholders(result));
}

// text is taken by value so that the coroutine owns its copy: m_transcript can be changed by
// setTranscript while the backend is answering.
QCoro::Task<QString> VoiceService::processTranscript(QString text)
{
    const VoiceOutputLanguage language = m_services.settings->voiceOutputLanguage();
    const VoiceAction action = m_selectedAction;
    // Plain dictation in the spoken language needs no backend and keeps its current state. For the
    // other actions the output language plays no part.
    if (action == VoiceAction::voiceToText && language == VoiceOutputLanguage::sameAsInput)
        co_return text;
    setState(VoiceState::of(VoiceState::Kind::processingAction));

    // Voice follows the model the user chose in the popover unless a voice
    // model of its own is stored.
    std::optional<QString> requested = m_services.defaults->stringValue(QStringLiteral("selectedModelId"));
    // The keys are tried in order: selectedModelId, then selectedModel, then the built-in default.
    if (!requested)
        requested = m_services.defaults->stringValue(QStringLiteral("selectedModel"));
    const QString fallback = QString::fromLatin1(ModelService::builtInDefaultModelId);
    const QString model = m_services.models ? m_services.models->validModelId(requested.value_or(fallback))
                                            : requested.value_or(fallback);

    std::optional<QString> outputLanguage;
    std::optional<QString> context;
    // At most one of the two is sent: a target language for plain dictation, or the window's text
    // for an action in context mode. That text is the one captured at the start or at the switch,
    // not at this moment.
    if (action == VoiceAction::voiceToText)
        outputLanguage = englishName(language);
    else if (m_contextEnabled)
        context = m_capturedContext;
    auto stream = m_services.api->streamRewrite(
        text, rawValue(backendAction(action)), model, std::nullopt, outputLanguage, context);
    // Waits for the whole answer, so the starter never gets partial text.
    co_return co_await stream.collect();
}

QCoro::Task<> VoiceService::complete(QString text)
{
    QPointer<VoiceService> self(this);
    setState(VoiceState::of(VoiceState::Kind::complete));
    // The text is delivered before the pause, which only keeps the completed state on view for a
    // moment.
    if (onTranscriptReady)
        onTranscriptReady(text);
    co_await m_services.clock->sleep(completeResetDelayMs);
    if (self)
        setState(VoiceState::idle());
}

// message goes to the overlay and callbackText to the starter. The callback runs last, when the
// error state is set and the return to idle is already scheduled.
void VoiceService::fail(const QString &message, const std::optional<QString> &callbackText, int resetDelayMs)
{
    setState(VoiceState::error(message));
    if (m_services.settings->voiceSoundEnabled() && m_services.sounds)
        m_services.sounds->play(SoundPlayer::Sound::voiceError);
    m_services.clock->singleShot(resetDelayMs, this, [this] {
        if (m_state.isError())
            setState(VoiceState::idle());
    });
    if (callbackText && onError)
        onError(*callbackText);
}

// The order matters: fillers go before the two "like" patterns. "Um, like, we go" first becomes
// "like, we go", and only then does the opening pattern match and leave "we go".
QString VoiceService::cleanTranscript(const QString &text)
{
    static const char16_t *const tags[]
        = {u"[BEEP]", u"[Beep]", u"[beep]", u"[DING]", u"[Ding]", u"[ding]", u"[TONE]", u"[Tone]", u"[tone]",
            u"[SOUND]", u"[Sound]", u"[sound]", u"[CHIME]", u"[Chime]", u"[chime]", u"[PING]", u"[Ping]",
            u"[ping]", u"[SILENCE]", u"[Silence]", u"[silence]", u"(BEEP)", u"(beep)", u"*BEEP*", u"*beep*"};
    QString result = text;
    // Only the listed spellings are removed; a mixed one such as [bEEP] stays.
    for (const char16_t *tag : tags)
        result.remove(QString::fromUtf16(tag), Qt::CaseSensitive);

    static const QRegularExpression::PatternOptions options
        = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
    // The word boundaries keep "umbrella" whole, and the Unicode option makes accented letters
    // count as part of a word. A comma and blanks after the filler go with it: "well, um, yes"
    // becomes "well, yes".
    static const QRegularExpression fillers(
        QStringLiteral(R"(\b(?:um|umm|uh|uhh|hmm|hm|mm|ah|ahh|oh|er)\b,?\s*)"), options);
    static const QRegularExpression commaLike(QStringLiteral(R"(,\s*like\s*,\s*)"), options);
    static const QRegularExpression openingLike(QStringLiteral(R"(^like,\s*)"), options);
    result.replace(fillers, QString());
    result.replace(commaLike, QStringLiteral(" "));
    result.replace(openingLike, QString());

    // One pass only halves a long run: four blanks become two, and the next pass makes them one.
    // Line breaks and tabs are not folded.
    while (result.contains(QLatin1String("  ")))
        result.replace(QLatin1String("  "), QLatin1String(" "));
    return unicode::trimmedWhitespaceAndNewlines(result);
}

bool VoiceService::isValidTranscript(const QString &text)
{
    QString rest = unicode::trimmedWhitespaceAndNewlines(text);
    for (const QChar c : {u'.', u'-', u',', u'!', u'?', u'\u2026', u'*'})
        rest.remove(c);
    // Removing punctuation can expose blanks: "- ok -" leaves " ok ", hence the second trim. That
    // counts as 2 and passes, while "a?" leaves 1 and "..." leaves 0, and both fail.
    rest = unicode::trimmedWhitespaceAndNewlines(rest);
    return unicode::graphemeCount(rest, 2) >= 2;
}

} // namespace tovella
