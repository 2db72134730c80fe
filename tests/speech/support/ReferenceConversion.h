#pragma once

// The plainest conversion of an audio file to mono at another rate: libsndfile
// reads frames, each frame's channels are averaged, libsoxr resamples and is
// drained. The engine's conversion is measured and checked against it.

#include <sndfile.h>
#include <soxr.h>

#include <string>
#include <vector>

namespace voxtide::test {

// Hands the converted samples to sink(const float *, size_t) in order; false
// when the file cannot be converted.
template<typename Sink>
bool referenceConversion(const std::string &path, double targetRate, Sink &&sink)
{
    SF_INFO info {};
    SNDFILE *file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return false;
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    soxr_t resampler = soxr_create(info.samplerate, targetRate, 1, &error, &io, nullptr, nullptr);
    if (!resampler || error) {
        sf_close(file);
        return false;
    }
    constexpr size_t block = 16384;
    const size_t channels = size_t(info.channels);
    std::vector<float> frames(block * channels);
    std::vector<float> mono(block);
    std::vector<float> out(size_t(double(block) * targetRate / info.samplerate) + 1024);
    sf_count_t got = 0;
    while ((got = sf_readf_float(file, frames.data(), sf_count_t(block))) > 0) {
        for (sf_count_t i = 0; i < got; ++i) {
            float sum = 0.0f;
            for (size_t c = 0; c < channels; ++c)
                sum += frames[size_t(i) * channels + c];
            mono[size_t(i)] = sum * (1.0f / float(channels));
        }
        size_t consumed = 0;
        while (consumed < size_t(got)) {
            size_t used = 0;
            size_t produced = 0;
            soxr_process(resampler, mono.data() + consumed, size_t(got) - consumed, &used, out.data(),
                out.size(), &produced);
            consumed += used;
            sink(out.data(), produced);
        }
    }
    size_t produced = 0;
    do {
        soxr_process(resampler, nullptr, 0, nullptr, out.data(), out.size(), &produced);
        sink(out.data(), produced);
    } while (produced > 0);
    soxr_delete(resampler);
    sf_close(file);
    return true;
}

// The converted samples in memory; empty with ok = false when the file cannot be converted.
inline std::vector<float> referenceConversion(const std::string &path, double targetRate, bool *ok = nullptr)
{
    std::vector<float> result;
    const bool converted = referenceConversion(path, targetRate,
        [&](const float *samples, size_t count) { result.insert(result.end(), samples, samples + count); });
    if (ok)
        *ok = converted;
    return result;
}

} // namespace voxtide::test
