#pragma once

#include "platform/AudioDevices.h"

class QMediaDevices;

namespace tovella {

// Capture devices through Qt Multimedia (PulseAudio or PipeWire). A device's id
// is the sound server's source name, which stays the same for the same device
// across reconnections and restarts.
class MultimediaAudioDevices final : public AudioDevices
{
    Q_OBJECT
public:
    explicit MultimediaAudioDevices(QObject *parent = nullptr);
    QList<AudioInputInfo> audioInputs() const override;

private:
    QMediaDevices *m_devices;
};

} // namespace tovella
