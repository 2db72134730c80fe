#pragma once

#include "platform/AudioDevices.h"

#include <QMutex>

namespace tovella::test {

// Capture devices the test plugs in and out. Announcements can come from
// another thread, as the sound system's do.
class FakeAudioDevices final : public AudioDevices
{
    Q_OBJECT
public:
    using AudioDevices::AudioDevices;

    QList<AudioInputInfo> audioInputs() const override;

    // Replaces the devices without announcing it.
    void setInputs(const QList<AudioInputInfo> &inputs);
    // Changes the devices and announces it, on the calling thread.
    void connectDevice(const AudioInputInfo &input);
    void disconnectDevice(const QString &id);
    // Announces a change from a thread of its own and waits for that thread.
    void announceFromOtherThread();
    // How often the devices were asked for.
    int queries() const;

private:
    mutable QMutex m_mutex;
    QList<AudioInputInfo> m_inputs;
    mutable int m_queries = 0;
};

} // namespace tovella::test
