#pragma once

#include "platform/AudioDevices.h"

class QMediaDevices;

namespace tovella {

// Capture devices through Qt Multimedia (PulseAudio or PipeWire). A device's id
// is the sound server's source name, which stays the same for the same device
// across reconnections and restarts. Qt's PulseAudio backend updates its list
// of devices when one is plugged in or out but does not always announce it, so
// the list is also compared once a second (Qt keeps it; no server round trip).
class MultimediaAudioDevices final : public AudioDevices
{
    Q_OBJECT
public:
    explicit MultimediaAudioDevices(QObject *parent = nullptr);
    QList<AudioInputInfo> audioInputs() const override;

    // Without a sound server Qt Multimedia complains on standard error on
    // every use; those lines are kept back (QT_LOGGING_RULES with
    // "tovella.audio.qt.warning=true" lets them through) and the missing
    // server is told once, in our own words. Every class here that uses Qt
    // Multimedia calls this first; later calls do nothing.
    static void quietenMissingServer();

private:
    void checkForChanges();

    QMediaDevices *m_devices;
    QList<AudioInputInfo> m_lastSeen;
};

} // namespace tovella
