/*
 * Stores captured samples as 16-bit bytes under a mutex and turns recordings into WAV files.
 * append() converts and stores, data() hands the bytes out, and the two static functions take them
 * as plain arguments, so building or writing a file needs neither the lock nor the object.
 */
#include "AudioRecording.h"

#include <QDir>
#include <QSaveFile>
#include <QUuid>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tovella {

namespace {

// A float device may hand over NaN or infinities; converting those to an
// integer is undefined, so they are kept as silence.
qint16 toSample(float value)
{
    if (!std::isfinite(value))
        return 0;
    // 1.0 becomes 32767 and -1.0 becomes -32767, so -32768 does not occur; 0.5 gives 16383.5,
    // which is cut to 16383.
    return static_cast<qint16>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
}

} // namespace

void AudioRecording::append(const float *samples, qsizetype frames)
{
    // The conversion runs before the lock is taken, so a reader waits only for the final append.
    QByteArray bytes(frames * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < frames; ++i)
        qToLittleEndian(toSample(samples[i]), bytes.data() + 2 * i);
    std::lock_guard lock(m_mutex);
    // Tested before the buffer is added: the data ends at most one buffer past the cap.
    if (m_data.size() >= maxAudioDataSize)
        return;
    m_data += bytes;
}

void AudioRecording::clear()
{
    std::lock_guard lock(m_mutex);
    m_data.clear();
}

QByteArray AudioRecording::data() const
{
    std::lock_guard lock(m_mutex);
    return m_data;
}

qsizetype AudioRecording::size() const
{
    std::lock_guard lock(m_mutex);
    return m_data.size();
}

QByteArray AudioRecording::wavFile(const QByteArray &samples, int sampleRate)
{
    QByteArray file(44, Qt::Uninitialized);
    char *h = file.data();
    const auto dataSize = quint32(samples.size());
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, so 200 bytes of samples
    // give 236.
    qToLittleEndian<quint32>(36 + dataSize, h + 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(1, h + 20);
    qToLittleEndian<quint16>(1, h + 22);
    qToLittleEndian<quint32>(quint32(sampleRate), h + 24);
    // Bytes per second at 2 bytes per mono frame: 16000 Hz gives 32000.
    qToLittleEndian<quint32>(quint32(sampleRate) * 2, h + 28);
    qToLittleEndian<quint16>(2, h + 32);
    qToLittleEndian<quint16>(16, h + 34);
    std::memcpy(h + 36, "data", 4);
    qToLittleEndian<quint32>(dataSize, h + 40);
    file += samples;
    return file;
}

std::optional<QString> AudioRecording::writeWAVFile(
    const QByteArray &samples, int sampleRate, const QString &folder)
{
    if (samples.isEmpty())
        return std::nullopt;
    const QString path
        = QDir(folder).filePath(QStringLiteral("voice_recording_%1.wav")
                                    .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    // QSaveFile writes to a temporary file and renames it on commit(), so a failed write leaves no
    // partial recording at the path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = wavFile(samples, sampleRate);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return std::nullopt;
    return path;
}

} // namespace tovella
