#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tovella {

class Clock;
class ParakeetService;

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
// the finished text handed to whoever started it.
class VoiceService : public QObject
{
    Q_OBJECT
public:
    using TextCallback = std::function<void(const QString &)>;

    // An error state gives way to idle after this pause.
    static constexpr int errorResetDelayMs = 3000;

    VoiceService(ParakeetService *parakeet, Clock *clock, QObject *parent = nullptr);

    static VoiceService *shared();

    // Called with the final text of each completed dictation; the latest
    // callback set is the one called. Absent: nothing is delivered.
    TextCallback onTranscriptReady;
    // Called with a user-facing text when a dictation fails.
    TextCallback onError;

    // Starts a dictation when idle, otherwise returns at once. Never throws:
    // failures end in the error state.
    QCoro::Task<> startRecording();
    // Ends the dictation while recording or about to record; otherwise
    // returns at once.
    QCoro::Task<> stopRecording();
    // While recording, selects the next voice action, wrapping round.
    void cycleActionRight();

    VoiceState state() const { return m_state; }
    VoiceAction selectedAction() const { return m_selectedAction; }

Q_SIGNALS:
    void stateChanged(const tovella::VoiceState &state);
    void selectedActionChanged(tovella::VoiceAction action);

private:
    void setState(VoiceState state);
    // Shows the failure, tells the starter when there is a text for it, and
    // falls back to idle after the pause unless another state came first.
    void fail(const QString &message, const std::optional<QString> &callbackText);

    ParakeetService *m_parakeet;
    Clock *m_clock;
    VoiceState m_state;
    VoiceAction m_selectedAction = VoiceAction::voiceToText;
};

} // namespace tovella

Q_DECLARE_METATYPE(tovella::VoiceState)
