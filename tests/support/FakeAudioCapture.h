#pragma once

#include "platform/AudioCapture.h"
#include "platform/SoundPlayer.h"

#include <QList>
#include <QStringList>

#include <mutex>
#include <optional>
#include <vector>

namespace tovella::test {

// A microphone the test speaks into: buffers reach the tap from a thread of
// their own, as the sound system's do. It can have no device, fail to start,
// or start with a broken format.
class FakeAudioCapture final : public AudioCapture
{
    Q_OBJECT
public:
    using AudioCapture::AudioCapture;

    bool hasInputDevice() const override { return hasDevice; }
    Format start(const QString &deviceId, Tap tap) override;
    void stop() override;

    // Delivers one buffer of channel-0 samples from another thread and waits
    // for it; dropped when not capturing.
    void deliver(const std::vector<float> &samples);
    // Delivers frames of a constant level, in buffers of 4096 frames.
    void deliverFrames(qsizetype frames, float level = 0.25f);
    bool isCapturing() const;

    bool hasDevice = true;
    Format format {48000, 2};
    // Thrown by the next start, when set.
    std::optional<QString> startFailure;
    // Device ids start was called with ("" for the default input).
    QStringList startedWith;
    int stops = 0;

private:
    mutable std::mutex m_mutex;
    Tap m_tap;
};

// Records which sounds were played.
class FakeSoundPlayer final : public SoundPlayer
{
    Q_OBJECT
public:
    using SoundPlayer::SoundPlayer;
    void play(Sound sound) override { played << sound; }
    QList<Sound> played;
};

} // namespace tovella::test
