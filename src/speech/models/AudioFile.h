#pragma once

#include "AudioBuffer.h"

#include <QString>

#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace voxtide {

// An audio file open for reading (WAV, FLAC, MP3, Ogg and the other formats
// libsndfile reads). Its processing format is 32-bit float, deinterleaved, at
// the file's own rate and channel count.
class AudioFile
{
public:
    // Throws PlatformError (Audio domain) when the file cannot be opened.
    explicit AudioFile(const QString &path);
    ~AudioFile();
    AudioFile(const AudioFile &) = delete;
    AudioFile &operator=(const AudioFile &) = delete;

    const AudioFormat &processingFormat() const { return m_format; }
    qint64 length() const { return m_length; }
    qint64 framePosition() const { return m_position; }

    // Reads up to frames frames into the buffer from its start and sets its
    // frame length; throws PlatformError when the file cannot be read.
    void read(AudioPCMBuffer &buffer, qint64 frames);
    // Reads up to frames frames as the file holds them, channels interleaved,
    // into destination (room for frames × channels floats); returns the frames
    // read, 0 at the end. Throws PlatformError when the file cannot be read.
    qint64 readInterleaved(float *destination, qint64 frames);

private:
    // One read of up to frames interleaved frames; throws when the file reports
    // a read error, even with some frames read.
    qint64 readBlock(float *destination, qint64 frames, qint64 doneBefore);

    QString m_path;
    SNDFILE *m_file = nullptr;
    AudioFormat m_format;
    qint64 m_length = 0;
    qint64 m_position = 0;
    std::vector<float> m_interleaved;
};

} // namespace voxtide
