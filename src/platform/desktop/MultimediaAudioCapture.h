#pragma once

#include "platform/AudioCapture.h"

#include <QThread>

class QAudioSource;
class QIODevice;

namespace tovella {

// Capture through Qt Multimedia on a thread of its own, so the tap never runs
// on the main thread. 8-, 16- and 32-bit integer samples are turned into
// floats before the tap sees them. The device is asked for short periods and
// drained on stop, so a short dictation keeps its last words.
class MultimediaAudioCapture : public AudioCapture
{
    Q_OBJECT
public:
    explicit MultimediaAudioCapture(QObject *parent = nullptr);
    ~MultimediaAudioCapture() override;

    bool hasInputDevice() const override;
    Format start(const QString &deviceId, Tap tap) override;
    void stop() override;

private:
    // Hands every whole frame read so far to the tap; capture thread only.
    void deliverAvailable();
    // Ends the capture; with drain, what the device has sent goes to the tap first.
    void close(bool drain);

    QThread m_thread;
    QObject *m_worker;
    // Owned by the capture thread.
    QAudioSource *m_source = nullptr;
    QIODevice *m_io = nullptr;
    QByteArray m_partial;
    Tap m_tap;
};

} // namespace tovella
