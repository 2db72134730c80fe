#pragma once

#include "AudioBuffer.h"
#include "SpeechError.h"

#include <QString>

#include <exception>
#include <vector>

namespace voxtide {

class AudioConverterError : public Error
{
public:
    enum class Kind { conversionFailed, failedToCreateConverter, failedToCreateBuffer };

    static AudioConverterError conversionFailed(std::exception_ptr underlying = nullptr);
    static AudioConverterError failedToCreateConverter()
    {
        return AudioConverterError(Kind::failedToCreateConverter);
    }
    static AudioConverterError failedToCreateBuffer()
    {
        return AudioConverterError(Kind::failedToCreateBuffer);
    }

    Kind kind() const { return m_kind; }
    std::exception_ptr underlying() const { return m_underlying; }
    QString localizedDescription() const override;

private:
    explicit AudioConverterError(Kind kind)
        : m_kind(kind)
    { }
    Kind m_kind;
    std::exception_ptr m_underlying;
};

// Turns audio files and buffers into mono 32-bit float samples at the target
// rate (16 kHz by default). Audio already in the target format is copied; one
// or two channels go through the resampler (stereo mixed to mono); three or
// more channels are mixed down and linearly interpolated.
class AudioConverter
{
public:
    static AudioFormat defaultTargetFormat()
    {
        return AudioFormat {CommonFormat::pcmFloat32, 16000, 1, false};
    }

    explicit AudioConverter(AudioFormat targetFormat = defaultTargetFormat());

    const AudioFormat &targetFormat() const { return m_targetFormat; }

    // The whole file as samples at the target rate. Errors of the file reader
    // are thrown as they are (PlatformError); the conversion's own as AudioConverterError.
    std::vector<float> resampleFile(const QString &path) const;
    std::vector<float> resampleBuffer(const AudioPCMBuffer &buffer) const;

    // Blocks of the drain passes that empty the resampler.
    static constexpr qint64 drainBlockFrames = 4096;

private:
    std::vector<float> convert(const AudioPCMBuffer &buffer) const;
    std::vector<float> mixDownAndInterpolate(const AudioPCMBuffer &buffer) const;

    AudioFormat m_targetFormat;
};

} // namespace voxtide
