#pragma once

#include "VoiceService.h"

#include <QWidget>

class QLabel;

namespace tovella {

// The voice overlay's window: a small frameless panel near the top of the
// screen that stays on top, never takes the focus and lets clicks through.
// A pill in its middle tells where the dictation stands.
class VoiceOverlayView : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize overlaySize {400, 80};
    static constexpr int pillWidth = 320;

    explicit VoiceOverlayView(VoiceService *service);

    // What the pill says for a state.
    static QString statusText(const VoiceState &state, VoiceAction action);
    QString shownText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    VoiceService *m_service;
    QLabel *m_status;
    QString m_text;
};

} // namespace tovella
