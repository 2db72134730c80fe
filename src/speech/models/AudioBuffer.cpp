/*
 * Allocates and reads the in-memory blocks of PCM audio that the file reader fills and the
 * converter consumes. make() fills just one of the two sample stores, chosen by the sample type,
 * and the channel accessors return null for the other, which is how sampleAsFloat finds out which
 * kind it holds. Frame indexes are not checked, so callers must stay within the capacity.
 */
#include "AudioBuffer.h"

#include <new>

namespace voxtide {

QString AudioFormat::description() const
{
    return QStringLiteral("%1 ch, %2 Hz, %3, %4")
        .arg(channelCount)
        .arg(sampleRate, 0, 'g', 17)
        .arg(commonFormat == CommonFormat::pcmFloat32 ? QStringLiteral("Float32") : QStringLiteral("Int16"),
            interleaved ? QStringLiteral("interleaved") : QStringLiteral("deinterleaved"));
}

std::optional<AudioPCMBuffer> AudioPCMBuffer::make(const AudioFormat &format, qint64 frameCapacity)
{
    if (format.channelCount < 1 || frameCapacity < 0)
        return std::nullopt;
    AudioPCMBuffer buffer;
    buffer.m_format = format;
    buffer.m_capacity = frameCapacity;
    // Both ways a vector can refuse a size, no memory or a length beyond its maximum, become an
    // empty result, so callers have one failure to test.
    try {
        if (format.commonFormat == CommonFormat::pcmFloat32)
            buffer.m_float.assign(size_t(format.channelCount), std::vector<float>(size_t(frameCapacity)));
        else
            buffer.m_int16.assign(size_t(format.channelCount), std::vector<qint16>(size_t(frameCapacity)));
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    } catch (const std::length_error &) {
        return std::nullopt;
    }
    return buffer;
}

float *AudioPCMBuffer::floatChannelData(int channel)
{
    // A negative channel turns into a huge size_t, so this single comparison rejects it along with
    // channels past the end.
    return size_t(channel) < m_float.size() ? m_float[size_t(channel)].data() : nullptr;
}

const float *AudioPCMBuffer::floatChannelData(int channel) const
{
    return size_t(channel) < m_float.size() ? m_float[size_t(channel)].data() : nullptr;
}

qint16 *AudioPCMBuffer::int16ChannelData(int channel)
{
    return size_t(channel) < m_int16.size() ? m_int16[size_t(channel)].data() : nullptr;
}

const qint16 *AudioPCMBuffer::int16ChannelData(int channel) const
{
    return size_t(channel) < m_int16.size() ? m_int16[size_t(channel)].data() : nullptr;
}

float AudioPCMBuffer::sampleAsFloat(int channel, qint64 frame) const
{
    if (const float *data = floatChannelData(channel))
        return data[frame];
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to about 0.99997.
    if (const qint16 *data = int16ChannelData(channel))
        return float(data[frame]) / 32768.0f;
    return 0.0f;
}

} // namespace voxtide
