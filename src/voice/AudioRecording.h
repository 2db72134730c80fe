#pragma once

#include <QByteArray>
#include <QString>

#include <mutex>
#include <optional>

namespace tovella {

// The samples of one dictation, filled by the capture thread and read by the
// main thread once capture has stopped: 16-bit little-endian mono at the
// capture rate. A lock keeps the two threads apart.
class AudioRecording
{
public:
    // Buffers stop being kept once this many bytes are stored.
    static constexpr qsizetype maxAudioDataSize = 29'000'000;

    // Appends one buffer of channel-0 samples: each clipped to [-1, 1], scaled
    // by 32767 and cut toward zero; NaN and infinities are stored as silence.
    // Nothing is kept once the cap is reached.
    void append(const float *samples, qsizetype frames);
    void clear();
    QByteArray data() const;
    qsizetype size() const;

    // The 44-byte RIFF/WAVE header of a 16-bit mono PCM file, then the samples.
    static QByteArray wavFile(const QByteArray &samples, int sampleRate);
    // Writes the samples as "voice_recording_<UUID>.wav" into the folder.
    // Answers the file's path, or nothing when there are no samples or the
    // write fails.
    static std::optional<QString> writeWAVFile(
        const QByteArray &samples, int sampleRate, const QString &folder);

private:
    mutable std::mutex m_mutex;
    QByteArray m_data;
};

} // namespace tovella
