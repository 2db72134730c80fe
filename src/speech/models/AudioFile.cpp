/*
 * Reads audio files through libsndfile as 32-bit float samples. read() fills a per-channel buffer
 * by splitting interleaved blocks, and readInterleaved() hands the samples over as they come; both
 * go through readBlock(), which tells the end of the file from a read error. Successive calls
 * continue where the last one stopped, since libsndfile keeps its own read position.
 */
#include "AudioFile.h"

#include "SpeechError.h"

#include <sndfile.h>

namespace voxtide {

AudioFile::AudioFile(const QString &path)
    : m_path(path)
{
    // libsndfile wants the format field zeroed before a file is opened for reading.
    SF_INFO info {};
    m_file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    if (!m_file) {
        // There is no handle to ask after a failed open, so the null argument makes libsndfile
        // report on that last attempt.
        const int code = sf_error(nullptr);
        throw PlatformError(PlatformError::audioDomain, code,
            QStringLiteral("Could not open the audio file %1: %2")
                .arg(path, QString::fromLocal8Bit(sf_strerror(nullptr))),
            path);
    }
    m_format = AudioFormat {CommonFormat::pcmFloat32, double(info.samplerate), info.channels, false};
    m_length = info.frames;
}

AudioFile::~AudioFile()
{
    if (m_file)
        sf_close(m_file);
}

void AudioFile::read(AudioPCMBuffer &buffer, qint64 frames)
{
    const int channels = m_format.channelCount;
    frames = std::min(frames, buffer.frameCapacity());
    // The scratch block holds at most 65536 frames: 100000 stereo frames take 131072 floats and go
    // in two reads, of 65536 and 34464. The buffer must have a float channel for each channel of
    // the file.
    m_interleaved.resize(size_t(std::min<qint64>(frames, 65536) * channels));
    const qint64 block = qint64(m_interleaved.size()) / std::max(channels, 1);
    qint64 done = 0;
    while (done < frames) {
        const qint64 want = std::min(block, frames - done);
        sf_count_t got = 0;
        try {
            got = readBlock(m_interleaved.data(), want, done);
        } catch (const PlatformError &) {
            // The frames of the blocks before the failure stay available to the caller; those of
            // the failing read are left out.
            buffer.setFrameLength(done);
            throw;
        }
        for (int c = 0; c < channels; ++c) {
            float *out = buffer.floatChannelData(c) + done;
            const float *in = m_interleaved.data() + c;
            for (sf_count_t i = 0; i < got; ++i)
                out[i] = in[i * channels];
        }
        done += got;
        if (got < want)
            break;
    }
    m_position += done;
    buffer.setFrameLength(done);
}

qint64 AudioFile::readInterleaved(float *destination, qint64 frames)
{
    qint64 done = 0;
    while (done < frames) {
        const qint64 want = frames - done;
        const sf_count_t got = readBlock(destination + done * m_format.channelCount, want, done);
        done += got;
        if (got < want)
            break;
    }
    m_position += done;
    return done;
}

qint64 AudioFile::readBlock(float *destination, qint64 frames, qint64 doneBefore)
{
    const sf_count_t got = sf_readf_float(m_file, destination, frames);
    // A decoder that fails part-way hands over what it had and reports the
    // failure with that short read only: the next read just says the file ended.
    if (got < frames) {
        const int code = sf_error(m_file);
        if (code != SF_ERR_NO_ERROR) {
            // The throw skips the caller's own addition to m_position, so the frames of its
            // earlier blocks are counted here.
            m_position += doneBefore;
            throw PlatformError(PlatformError::audioDomain, code,
                QStringLiteral("Could not read the audio file %1: %2")
                    .arg(m_path, QString::fromLocal8Bit(sf_strerror(m_file))),
                m_path);
        }
    }
    return std::max<qint64>(got, 0);
}

} // namespace voxtide
