/*
 * Hands test samples to the tap passed to start(), from a short-lived thread. One mutex guards the
 * tap and is held while it runs, so stop() cannot clear it in the middle of a buffer. The tap must
 * not call back into stop() or isCapturing(), which lock the same mutex.
 */
#include "FakeAudioCapture.h"

#include <thread>

namespace tovella::test {

AudioCapture::Format FakeAudioCapture::start(const QString &deviceId, Tap tap)
{
    startedWith << deviceId;
    if (startFailure) {
        const QString failure = *startFailure;
        // Cleared before throwing, so only one start fails and a retry succeeds.
        startFailure.reset();
        throw AudioCaptureError(failure);
    }
    std::lock_guard lock(m_mutex);
    m_tap = std::move(tap);
    return format;
}

void FakeAudioCapture::stop()
{
    std::lock_guard lock(m_mutex);
    // Counts only the stops that end a capture.
    if (m_tap)
        ++stops;
    m_tap = nullptr;
}

bool FakeAudioCapture::isCapturing() const
{
    std::lock_guard lock(m_mutex);
    return bool(m_tap);
}

void FakeAudioCapture::deliver(const std::vector<float> &samples)
{
    std::thread audio([this, &samples] {
        std::lock_guard lock(m_mutex);
        if (m_tap)
            m_tap(samples.data(), qsizetype(samples.size()));
    });
    audio.join();
}

void FakeAudioCapture::deliverFrames(qsizetype frames, float level)
{
    while (frames > 0) {
        // 10000 frames arrive as buffers of 4096, 4096 and 1808.
        const qsizetype n = std::min<qsizetype>(frames, 4096);
        deliver(std::vector<float>(size_t(n), level));
        frames -= n;
    }
}

} // namespace tovella::test
