/*
 * Turns a file or buffer into mono float samples at the target rate. resampleFile reads the whole
 * file into one buffer and passes it to resampleBuffer, which picks one of three routes: a plain
 * copy when the format already matches, soxr for one or two channels, or mixing with linear
 * interpolation for three or more. Rates are checked before the sample buffers are allocated, and
 * running out of memory in resampleBuffer gives the same error as an impossible length. No state
 * changes between calls.
 */
#include "AudioConverter.h"

#include "AudioFile.h"

#include <soxr.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace voxtide {

namespace {

struct SoxrDeleter
{
    void operator()(soxr *resampler) const { soxr_delete(resampler); }
};
using Resampler = std::unique_ptr<soxr, SoxrDeleter>;

PlatformError resamplerError(soxr_error_t error)
{
    return PlatformError(QStringLiteral("Resampler"), 0, QString::fromLatin1(error));
}

// Refuses a rate no recording uses before anything is read or allocated.
void checkSampleRate(double rate)
{
    // A NaN rate fails the range test as well and is refused.
    if (isSupportedSampleRate(rate))
        return;
    throw AudioConverterError::conversionFailed(
        std::make_exception_ptr(PlatformError(PlatformError::audioDomain, 0,
            QStringLiteral("Unsupported sample rate %1 Hz (supported: %2 to %3 Hz)")
                .arg(rate, 0, 'g', 17)
                .arg(minimumSampleRate)
                .arg(maximumSampleRate))));
}

} // namespace

AudioConverterError AudioConverterError::conversionFailed(std::exception_ptr underlying)
{
    AudioConverterError e(Kind::conversionFailed);
    e.m_underlying = std::move(underlying);
    return e;
}

QString AudioConverterError::localizedDescription() const
{
    switch (m_kind) {
    // The qualified call reaches the free function; the bare name would find this member instead.
    case Kind::conversionFailed:
        return QStringLiteral("Audio conversion failed: ")
            + (m_underlying ? voxtide::localizedDescription(m_underlying) : QStringLiteral("Unknown error"));
    case Kind::failedToCreateConverter:
        return QStringLiteral("Failed to create audio converter");
    case Kind::failedToCreateBuffer:
        break;
    }
    return QStringLiteral("Failed to create conversion buffer");
}

AudioConverter::AudioConverter(AudioFormat targetFormat)
    : m_targetFormat(targetFormat)
{ }

std::vector<float> AudioConverter::resampleFile(const QString &path) const
{
    AudioFile file(path);
    checkSampleRate(file.processingFormat().sampleRate);
    const qint64 length = file.length();
    if (length < 0 || quint64(length) > std::numeric_limits<quint32>::max())
        throw AudioConverterError::failedToCreateBuffer();
    auto buffer = AudioPCMBuffer::make(file.processingFormat(), length);
    if (!buffer)
        throw AudioConverterError::failedToCreateBuffer();
    file.read(*buffer, length);
    return resampleBuffer(*buffer);
}

std::vector<float> AudioConverter::resampleBuffer(const AudioPCMBuffer &buffer) const
{
    const AudioFormat &format = buffer.format();
    checkSampleRate(format.sampleRate);
    // The two routes below do not guard their own vector allocations; those failures are
    // translated here, while an AudioConverterError thrown inside passes through unchanged.
    try {
        // All four fields have to match: with the default target, a mono 16 kHz float buffer
        // marked interleaved still goes through convert, at a ratio of 1.
        if (format.sampleRate == m_targetFormat.sampleRate
            && format.channelCount == m_targetFormat.channelCount
            && format.commonFormat == m_targetFormat.commonFormat
            && format.interleaved == m_targetFormat.interleaved) {
            const float *data = buffer.floatChannelData(0);
            if (!data || buffer.frameLength() == 0)
                return {};
            return std::vector<float>(data, data + buffer.frameLength());
        }
        if (format.channelCount >= 3)
            return mixDownAndInterpolate(buffer);
        return convert(buffer);
    } catch (const std::bad_alloc &) {
        throw AudioConverterError::failedToCreateBuffer();
    } catch (const std::length_error &) {
        throw AudioConverterError::failedToCreateBuffer();
    }
}

std::vector<float> AudioConverter::convert(const AudioPCMBuffer &buffer) const
{
    const AudioFormat &format = buffer.format();
    const qint64 frames = buffer.frameLength();

    // The output's length is known before the resampler is made.
    const double ratio = m_targetFormat.sampleRate / format.sampleRate;
    // Rounded up: 1000 frames from 48000 Hz to 16000 Hz give 333.33, so there is room for 334. The
    // negated comparison below also catches NaN, which a plain test for a negative value would let
    // through.
    const double estimate = std::ceil(double(frames) * ratio);
    if (!(estimate >= 0) || estimate > double(std::numeric_limits<quint32>::max()))
        throw AudioConverterError::failedToCreateBuffer();
    const size_t capacity = size_t(estimate);

    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    Resampler resampler(
        soxr_create(format.sampleRate, m_targetFormat.sampleRate, 1, &error, &io, nullptr, nullptr));
    if (!resampler || error)
        throw AudioConverterError::failedToCreateConverter();

    // The resampler takes one channel: stereo is mixed to mono first, in one
    // pass over the two channels.
    std::vector<float> input(static_cast<size_t>(frames));
    const float *left = buffer.floatChannelData(0);
    const float *right = buffer.floatChannelData(1);
    // For an Int16 buffer both pointers are null, and the per-sample path below converts while it
    // mixes.
    if (format.channelCount == 2 && left && right) {
        float *mono = input.data();
        for (qint64 i = 0; i < frames; ++i)
            mono[i] = (left[i] + right[i]) * 0.5f;
    } else if (format.channelCount == 2) {
        for (qint64 i = 0; i < frames; ++i)
            input[size_t(i)] = (buffer.sampleAsFloat(0, i) + buffer.sampleAsFloat(1, i)) * 0.5f;
    } else if (left) {
        std::memcpy(input.data(), left, size_t(frames) * sizeof(float));
    } else {
        for (qint64 i = 0; i < frames; ++i)
            input[size_t(i)] = buffer.sampleAsFloat(0, i);
    }

    std::vector<float> result;
    result.reserve(capacity);

    // The input is handed over once; passes go on until the resampler has
    // taken all of it and then, flushed, yields nothing more.
    size_t consumed = 0;
    std::vector<float> output;
    // Returns the number of samples produced, or the largest size_t while there was still input to
    // give, so a pass that took input in but produced nothing does not end the drain loop. At
    // least one element is kept in output, so its pointer is valid even when room is 0.
    auto pass = [&](size_t room) -> size_t {
        output.resize(std::max<size_t>(room, 1));
        size_t used = 0;
        size_t produced = 0;
        const bool inputLeft = consumed < input.size();
        // A null input pointer tells soxr that no more input will come and makes it give out what
        // its filter still holds back.
        soxr_error_t e = inputLeft
            ? soxr_process(resampler.get(), input.data() + consumed, input.size() - consumed, &used,
                output.data(), room, &produced)
            : soxr_process(resampler.get(), nullptr, 0, nullptr, output.data(), room, &produced);
        if (e)
            throw AudioConverterError::conversionFailed(std::make_exception_ptr(resamplerError(e)));
        consumed += used;
        result.insert(result.end(), output.begin(), output.begin() + qsizetype(produced));
        return inputLeft ? size_t(-1) : produced;
    };

    pass(capacity);
    // The first pass may leave input over; the loop offers the rest from consumed on, then drains
    // up to 4096 frames at a time until a pass yields 0.
    while (pass(size_t(drainBlockFrames)) != 0) { }
    return result;
}

std::vector<float> AudioConverter::mixDownAndInterpolate(const AudioPCMBuffer &buffer) const
{
    if (!buffer.hasFloatChannelData())
        throw AudioConverterError::failedToCreateBuffer();
    const qint64 n = buffer.frameLength();
    const int c = buffer.format().channelCount;
    const float scale = 1.0f / float(c);

    std::vector<float> mono(static_cast<size_t>(n));
    for (qint64 i = 0; i < n; ++i) {
        float sum = 0.0f;
        for (int ch = 0; ch < c; ++ch)
            sum += buffer.floatChannelData(ch)[i];
        mono[size_t(i)] = sum * scale;
    }

    const double inputRate = buffer.format().sampleRate;
    if (inputRate == m_targetFormat.sampleRate)
        return mono;

    // step is the number of input frames per output frame: from 44100 Hz to 16000 Hz it is
    // 2.75625, and 1000 frames give 362.81, cut down to 362 outputs.
    const double step = inputRate / m_targetFormat.sampleRate;
    const double length = double(n) / step;
    const qint64 outputLength = length > 0 ? qint64(length) : 0;
    std::vector<float> output;
    output.reserve(size_t(outputLength));
    for (qint64 j = 0; j < outputLength; ++j) {
        const double position = double(j) * step;
        const qint64 k = qint64(position);
        // With a step of 2.75625, output 1 takes 0.24375 of mono[2] and 0.75625 of mono[3]. The
        // last input frame has no right neighbour and is used as it is, for instance when the rate
        // doubles: with 4 frames and a step of 0.5, output 7 sits at 3.5.
        if (k < n - 1) {
            const float f = float(position - double(k));
            output.push_back((1.0f - f) * mono[size_t(k)] + f * mono[size_t(k + 1)]);
        } else if (k < n) {
            output.push_back(mono[size_t(k)]);
        }
    }
    return output;
}

} // namespace voxtide
