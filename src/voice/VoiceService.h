#pragma once

#include "platform/AudioCapture.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace tovella {

class APIService;
class AudioRecording;
class Clock;
class DefaultsStore;
class ModelService;
class ParakeetService;
class ShortcutSettings;
class SoundPlayer;
class Timer;

// Where a dictation stands; the voice overlay shows it.
struct VoiceState
{
    enum class Kind {
        idle,
        activated,
        recording,
        downloadingModel,
        loadingModel,
        processing,
        processingAction,
        complete,
        error,
    };
    Kind kind = Kind::idle;
    // Of error: the text the overlay shows.
    QString message;

    static VoiceState idle() { return {}; }
    static VoiceState of(Kind kind) { return {kind, {}}; }
    static VoiceState error(QString message) { return {Kind::error, std::move(message)}; }
    bool isError() const { return kind == Kind::error; }
    bool operator==(const VoiceState &other) const
    {
        return kind == other.kind && (kind != Kind::error || message == other.message);
    }
};

// The voice actions, in the order Space cycles through them.
enum class VoiceAction { voiceToText, prompt, rewrite, concise, expand, summarize };
QString title(VoiceAction action);

// Push-to-talk voice input: one dictation at a time, from the hotkey press to
// the finished text handed to whoever started it. It records the chosen
// microphone, has the recording transcribed on the device, cleans the text
// and, for every action but plain speech-to-text, runs it through the backend.
class VoiceService : public QObject
{
    Q_OBJECT
public:
    using TextCallback = std::function<void(const QString &)>;

    struct Services
    {
        ParakeetService *parakeet = nullptr;
        Clock *clock = nullptr;
        ShortcutSettings *settings = nullptr;
        DefaultsStore *defaults = nullptr;
        APIService *api = nullptr;
        ModelService *models = nullptr;
        AudioCapture *capture = nullptr;
        SoundPlayer *sounds = nullptr;
        // Recordings are written here; only the user may read it.
        QString recordingFolder;
    };

    static constexpr double maxRecordingDuration = 300;
    // An error state gives way to idle after this pause.
    static constexpr int errorResetDelayMs = 3000;
    static constexpr int completeResetDelayMs = 500;
    static constexpr int downloadCompleteDelayMs = 1500;
    static constexpr int durationTickMs = 100;
    // Recordings of this many bytes or fewer hold too little to transcribe.
    static constexpr qint64 shortRecordingBytes = 999;

    explicit VoiceService(Services services, QObject *parent = nullptr);
    ~VoiceService() override;

    static VoiceService *shared();

    // Called with the final text of each completed dictation; the latest
    // callback set is the one called. Absent: nothing is delivered.
    TextCallback onTranscriptReady;
    // Called with a user-facing text when a dictation fails.
    TextCallback onError;
    // The focused window's text, for context mode; absent: none.
    std::function<std::optional<QString>()> captureWindowContext;
    // Asks whether to download the speech model; answers true for "Download".
    std::function<QCoro::Task<bool>()> confirmModelDownload;

    // Starts a dictation when idle, otherwise returns at once. Never throws:
    // failures end in the error state.
    QCoro::Task<> startRecording();
    // Ends the dictation while recording or about to record and carries it
    // through to the delivered text; otherwise returns at once.
    QCoro::Task<> stopRecording();
    // While recording: select the next or previous voice action, wrapping round.
    void cycleActionRight();
    void cycleActionLeft();
    // While recording an action other than speech-to-text: switch context mode.
    void toggleContext();

    // Sound tags, filler words and a set-off "like" removed, blanks folded.
    static QString cleanTranscript(const QString &text);
    // Whether the text holds at least two characters besides punctuation.
    static bool isValidTranscript(const QString &text);

    VoiceState state() const { return m_state; }
    // Written by the overlay when the user dismisses an error.
    void setState(VoiceState state);
    QString transcript() const { return m_transcript; }
    void setTranscript(const QString &text);
    double recordingDuration() const { return m_recordingDuration; }
    VoiceAction selectedAction() const { return m_selectedAction; }
    bool contextEnabled() const { return m_contextEnabled; }
    std::optional<QString> capturedContext() const { return m_capturedContext; }
    // The recording file while it is being transcribed.
    std::optional<QString> audioFileURL() const { return m_audioFileURL; }

Q_SIGNALS:
    void stateChanged(const tovella::VoiceState &state);
    void transcriptChanged();
    void recordingDurationChanged(double seconds);
    void selectedActionChanged(tovella::VoiceAction action);
    void contextEnabledChanged(bool enabled);

private:
    QCoro::Task<> offerModelDownload();
    QCoro::Task<bool> requestPermissions();
    void setupAudioEngine();
    void stopAudioEngine();
    void startTimers();
    void tick();
    QCoro::Task<> transcribeRecording();
    QCoro::Task<> finishTranscription();
    QCoro::Task<QString> processTranscript(QString text);
    QCoro::Task<> complete(QString text);
    void removeRecordingFile();
    void setRecordingDuration(double seconds);
    void setSelectedAction(VoiceAction action);
    // Shows the failure, tells the starter when there is a text for it, and
    // falls back to idle after the pause unless another state came first.
    void fail(const QString &message, const std::optional<QString> &callbackText,
        int resetDelayMs = errorResetDelayMs);

    Services m_services;
    std::unique_ptr<AudioRecording> m_recording;
    AudioCapture::Format m_captureFormat;
    std::unique_ptr<Timer> m_recordingTimer;
    qint64 m_recordingStartMs = 0;
    bool m_offerOpen = false;

    VoiceState m_state;
    QString m_transcript;
    double m_recordingDuration = 0;
    VoiceAction m_selectedAction = VoiceAction::voiceToText;
    bool m_contextEnabled = false;
    std::optional<QString> m_capturedContext;
    std::optional<QString> m_audioFileURL;
};

} // namespace tovella

Q_DECLARE_METATYPE(tovella::VoiceState)
