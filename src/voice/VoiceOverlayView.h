#pragma once

#include "ParakeetService.h"
#include "VoiceService.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class QVariantAnimation;

namespace tovella {

class ActionPickerView;

// The voice overlay's window: a small frameless panel near the top of the
// screen that stays on top and never takes the focus. A translucent pill in
// its middle tells where the dictation stands: an icon, a line of text (the
// action picker while recording) and the recording time.
class VoiceOverlayView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize overlaySize {400, 80};
    static constexpr int pillWidth = 320;
    static constexpr int pillHeight = 48;
    static constexpr int recordingPillHeight = 68;

    // What the pill shows: the voice state folded together with the model's
    // load state.
    struct OverlayState
    {
        enum class Kind {
            idle,
            activated,
            recording,
            downloading,
            loadingModel,
            processing,
            processingAction,
            complete,
            error
        };
        Kind kind = Kind::idle;
        VoiceAction action = VoiceAction::voiceToText;
        QString message;
        bool operator==(const OverlayState &other) const;
    };

    VoiceOverlayView(VoiceService *voice, ParakeetService *parakeet);

    static OverlayState overlayState(
        const VoiceState &state, VoiceAction action, const ParakeetService::LoadState &load);
    // "m:ss.t" of a recording time in seconds.
    static QString formatDuration(double seconds);
    // The text column's words in an overlay state (the recording state's
    // picker aside).
    static QString statusText(const OverlayState &state);

    OverlayState currentState() const { return m_overlayState; }
    QString shownText() const;
    QString shownTime() const;
    QWidget *pill() const { return m_pill; }
    ActionPickerView *actionPicker() const { return m_picker; }
    // A click on the pill: dismisses an error, nothing otherwise.
    void handleTap();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void refreshTime();

    VoiceService *m_voice;
    ParakeetService *m_parakeet;
    OverlayState m_overlayState;
    QWidget *m_pill;
    QWidget *m_icon;
    QStackedWidget *m_column;
    QLabel *m_status;
    QLabel *m_downloadTitle;
    ActionPickerView *m_picker;
    QLabel *m_time;
};

} // namespace tovella
