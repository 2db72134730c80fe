#pragma once

#include "platform/AudioCapture.h"

#include <QThread>

class QAudioSource;
class QIODevice;

namespace tovella {

// Capture through Qt Multimedia on a thread of its own, so the tap never runs
// on the main thread. 8-, 16- and 32-bit integer samples are turned into
// floats before the tap sees them.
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
    QThread m_thread;
    QObject *m_worker;
    // Owned by the capture thread.
    QAudioSource *m_source = nullptr;
    QIODevice *m_io = nullptr;
    QByteArray m_partial;
};

} // namespace tovella
