#pragma once

#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

namespace voxtide {

enum class CommonFormat { pcmFloat32, pcmInt16 };

// The layout of PCM audio: sample type, rate, channels and interleaving.
struct AudioFormat
{
    CommonFormat commonFormat = CommonFormat::pcmFloat32;
    double sampleRate = 16000;
    int channelCount = 1;
    bool interleaved = false;

    bool operator==(const AudioFormat &) const = default;
    // "2 ch, 48000 Hz, Float32, deinterleaved"
    QString description() const;
};

// Sample rates any recording uses; audio declaring a rate outside them is
// refused before any conversion (a rate of 1 Hz would make the resampler
// build an enormous filter and output).
inline constexpr double minimumSampleRate = 1000;
inline constexpr double maximumSampleRate = 768000;
inline bool isSupportedSampleRate(double rate)
{
    return rate >= minimumSampleRate && rate <= maximumSampleRate;
}

// Mixes frames of interleaved channels to mono in one pass: the channels of
// each frame are added in order, starting from zero, and the sum is scaled by
// 1 / channels. Inline with a fixed stereo case, so the loop vectorises.
inline void mixToMono(const float *interleaved, qint64 frames, int channels, float *mono)
{
    if (channels == 1) {
        std::copy_n(interleaved, frames, mono);
    } else if (channels == 2) {
        for (qint64 i = 0; i < frames; ++i) {
            float sum = 0.0f;
            sum += interleaved[2 * i];
            sum += interleaved[2 * i + 1];
            mono[i] = sum * 0.5f;
        }
    } else {
        const float scale = 1.0f / float(channels);
        for (qint64 i = 0; i < frames; ++i) {
            const float *frame = interleaved + i * channels;
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c)
                sum += frame[c];
            mono[i] = sum * scale;
        }
    }
}

// A block of PCM audio in memory: frameCapacity frames of room, frameLength of
// them filled. Samples are kept per channel; floatChannelData is there for
// Float32 formats, int16ChannelData for Int16 ones.
class AudioPCMBuffer
{
public:
    // Nothing when the format has no channels or the memory cannot be had.
    static std::optional<AudioPCMBuffer> make(const AudioFormat &format, qint64 frameCapacity);

    const AudioFormat &format() const { return m_format; }
    qint64 frameCapacity() const { return m_capacity; }
    qint64 frameLength() const { return m_length; }
    void setFrameLength(qint64 frames) { m_length = std::clamp<qint64>(frames, 0, m_capacity); }

    float *floatChannelData(int channel);
    const float *floatChannelData(int channel) const;
    qint16 *int16ChannelData(int channel);
    const qint16 *int16ChannelData(int channel) const;
    bool hasFloatChannelData() const { return !m_float.empty(); }

    // Sample of a channel as a float in [-1, 1], whatever the common format.
    float sampleAsFloat(int channel, qint64 frame) const;

private:
    AudioPCMBuffer() = default;
    AudioFormat m_format;
    qint64 m_capacity = 0;
    qint64 m_length = 0;
    std::vector<std::vector<float>> m_float;
    std::vector<std::vector<qint16>> m_int16;
};

} // namespace voxtide
