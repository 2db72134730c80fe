/*
 * Converts an audio file to mono floats at the target rate in a temporary file and returns a
 * source mapped onto it, so the whole recording need not be held in memory. makeDiskBackedSource()
 * checks the rates, makes a private folder and file, and streams block by block through reading,
 * mixing down, resampling and writing. The file is closed before it is mapped. Until the source is
 * ready TemporaryFile owns the file and folder, so a failure at any step removes them; afterwards
 * the source's cleanup() does. Failures leave as StreamingAudioError.
 */
#include "StreamingAudioSourceFactory.h"

#include "AudioFile.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <soxr.h>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <unistd.h>
#include <vector>

namespace voxtide {

namespace {

// 48000 prints as 48000.0: the shortest decimal form, always with a fraction.
QString formatRate(double rate)
{
    QString text = QString::number(rate, 'g', QLocale::FloatingPointShortest);
    // A text with a point or an exponent is already recognizable as a fraction and stays as it is.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString bufferMessage(const char *kind, quint64 frames)
{
    return QStringLiteral("Failed to allocate %1 buffer (%2 frames)").arg(QLatin1String(kind)).arg(frames);
}

struct SoxrDeleter
{
    void operator()(soxr *resampler) const { soxr_delete(resampler); }
};

// The temporary file and its folder, removed unless the source takes them over.
struct TemporaryFile
{
    QString folder;
    QString path;
    int fd = -1;
    bool keep = false;

    // The order matters: the folder can be removed only once the file in it is gone. Setting keep
    // spares the file and folder, but an open descriptor is closed either way.
    ~TemporaryFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (keep)
            return;
        if (!path.isEmpty())
            (void)::unlink(path.toLocal8Bit().constData());
        if (!folder.isEmpty())
            (void)::rmdir(folder.toLocal8Bit().constData());
    }
};

void writeAll(int fd, const float *samples, qint64 count, const QString &path)
{
    const char *data = reinterpret_cast<const char *>(samples);
    qint64 size = count * qint64(sizeof(float));
    // One write may take fewer bytes than asked. For 100 samples, size starts at 400; if 300 are
    // taken, the loop goes on with the last 100.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw PlatformError::fromErrno(errno, QStringLiteral("Could not write ") + path, path);
        }
        data += n;
        size -= n;
    }
}

// Converts the whole file into fd; returns the number of samples written.
qint64 streamingConversion(
    AudioFile &file, soxr *resampler, const AudioFormat &outputFormat, int fd, const QString &path)
{
    const AudioFormat &inputFormat = file.processingFormat();
    const int channels = inputFormat.channelCount;
    constexpr qint64 blockFrames = StreamingAudioSourceFactory::inputBlockFrames;

    // The output one input block should give, rounded up: a block of 4096 frames from 48000 to
    // 16000 Hz would give 1365.33, so 1366.
    const double estimateValue
        = std::ceil(outputFormat.sampleRate * double(blockFrames) / inputFormat.sampleRate);
    // Converting a double outside the integer's range is undefined. The comparisons also fail for
    // NaN, which then takes the upper limit like a value that is too large.
    const quint64 estimate
        = estimateValue >= 0 && estimateValue <= double(std::numeric_limits<quint32>::max())
        ? quint64(estimateValue)
        : quint64(std::numeric_limits<quint32>::max());
    // Frames are read as the file holds them, interleaved, and mixed to mono
    // in one pass; a mono file is read straight into the resampler's input.
    std::vector<float> interleaved;
    std::vector<float> mono;
    std::vector<float> output;
    try {
        // Needed for any channel count: a mono file is read into it, other files are mixed into
        // it.
        mono.resize(size_t(blockFrames));
        if (channels > 1)
            interleaved.resize(size_t(blockFrames) * size_t(channels));
    } catch (const std::exception &) {
        throw StreamingAudioError::processingFailed(bufferMessage("input", blockFrames));
    }
    try {
        // The estimate sets the speed, not the correctness: when the output buffer fills up, the
        // loops below call the resampler again for the rest.
        output.resize(
            std::max<size_t>(size_t(estimate), size_t(StreamingAudioSourceFactory::minimumOutputFrames)));
    } catch (const std::exception &) {
        throw StreamingAudioError::processingFailed(bufferMessage("output", estimate));
    }

    qint64 written = 0;
    bool finished = false;
    // Each pass either feeds one block or, once finished is set, drains one buffer. finished is
    // not reset, so reading does not resume after the drain has begun.
    while (true) {
        qint64 frames = 0;
        if (!finished) {
            // Limited to the frames left, so the last block may be shorter and nothing is
            // requested past the end.
            const qint64 n = std::min(file.length() - file.framePosition(), blockFrames);
            if (n > 0) {
                try {
                    frames = file.readInterleaved(channels > 1 ? interleaved.data() : mono.data(), n);
                } catch (const Error &error) {
                    throw StreamingAudioError::processingFailed(
                        QStringLiteral("Failed while reading audio: ") + error.localizedDescription());
                }
            }
            // Covers both the end of the file and a read that delivers nothing, which would
            // otherwise repeat forever.
            if (frames == 0)
                finished = true;
        }

        if (frames > 0) {
            // The resampler takes one channel: the file's channels are mixed down first.
            if (channels > 1)
                mixToMono(interleaved.data(), frames, channels, mono.data());
            size_t consumed = 0;
            // The resampler may take part of the block when its output is full. used says how far
            // to move on, and what was produced is written before the buffer is reused.
            while (consumed < size_t(frames)) {
                size_t used = 0;
                size_t produced = 0;
                if (soxr_error_t e = soxr_process(resampler, mono.data() + consumed,
                        size_t(frames) - consumed, &used, output.data(), output.size(), &produced))
                    throw StreamingAudioError::processingFailed(
                        QStringLiteral("Audio conversion failed: ") + QString::fromLatin1(e));
                consumed += used;
                writeAll(fd, output.data(), qint64(produced), path);
                written += qint64(produced);
            }
            continue;
        }

        // Input is over: drain the resampler until it yields nothing more.
        size_t produced = 0;
        // A null input tells soxr that no more will come, so it releases the samples its filter
        // still holds. Without this the end of the recording would be missing.
        if (soxr_error_t e
            = soxr_process(resampler, nullptr, 0, nullptr, output.data(), output.size(), &produced))
            throw StreamingAudioError::processingFailed(
                QStringLiteral("Audio conversion failed: ") + QString::fromLatin1(e));
        if (produced == 0)
            break;
        writeAll(fd, output.data(), qint64(produced), path);
        written += qint64(produced);
    }
    return written;
}

} // namespace

QString StreamingAudioError::localizedDescription() const
{
    return QStringLiteral("Processing failed: ") + m_message;
}

StreamingAudioSourceFactory::StreamingAudioSourceFactory(QString temporaryFolder)
    : m_logger(QStringLiteral("StreamingAudioSourceFactory"))
    , m_temporaryFolder(temporaryFolder.isEmpty() ? QDir::tempPath() : std::move(temporaryFolder))
{ }

DiskBackedAudioSampleSource StreamingAudioSourceFactory::makeDiskBackedSource(
    const QString &audioFile, int targetSampleRate) const
{
    // Declared outside the try block, so it outlives the objects in there and cleans up on every
    // way out, after a handler has logged the failure.
    TemporaryFile temporary;
    try {
        AudioFile file(audioFile);
        const AudioFormat inputFormat = file.processingFormat();
        const AudioFormat outputFormat {CommonFormat::pcmFloat32, double(targetSampleRate), 1, false};
        // A rate no recording uses is refused before any file is made: the
        // resampler's filter and output grow without bound as the rate falls.
        if (!isSupportedSampleRate(inputFormat.sampleRate) || !isSupportedSampleRate(outputFormat.sampleRate))
            throw StreamingAudioError::processingFailed(QStringLiteral("Unsupported audio format ")
                + inputFormat.description() + QStringLiteral("; failed to create converter"));

        // mkdtemp replaces the six X in place, hence a writable byte array in the local encoding
        // instead of a QString.
        QByteArray folderPattern
            = QDir(m_temporaryFolder).filePath(QStringLiteral("voxtide-XXXXXX")).toLocal8Bit();
        if (::mkdtemp(folderPattern.data()))
            temporary.folder = QString::fromLocal8Bit(folderPattern);
        // Without a private folder the path serves just the error message below, as no file is
        // opened then.
        const QString path = QDir(temporary.folder.isEmpty() ? m_temporaryFolder : temporary.folder)
                                 .filePath(QStringLiteral("voxtide-streaming-")
                                     + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                     + QStringLiteral(".raw"));
        // O_EXCL refuses a name that already exists, and mode 0600 keeps the audio readable by its
        // owner alone.
        if (!temporary.folder.isEmpty())
            temporary.fd
                = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (temporary.fd < 0)
            throw StreamingAudioError::processingFailed(
                QStringLiteral("Failed to create temporary audio buffer at ") + path);
        // Set only after the open succeeded, so the destructor does not unlink a file that was not
        // made here.
        temporary.path = path;

        soxr_error_t error = nullptr;
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        // One channel, because the mixing comes before the resampler. The types in io make it read
        // and write plain 32-bit floats, the format the mapped source expects.
        std::unique_ptr<soxr, SoxrDeleter> resampler(
            soxr_create(inputFormat.sampleRate, outputFormat.sampleRate, 1, &error, &io, nullptr, nullptr));
        if (!resampler || error)
            throw StreamingAudioError::processingFailed(QStringLiteral("Unsupported audio format ")
                + inputFormat.description() + QStringLiteral("; failed to create converter"));

        m_logger.debug(QStringLiteral("Streaming conversion ") + formatRate(inputFormat.sampleRate)
            + QStringLiteral("Hz×%1ch → ").arg(inputFormat.channelCount) + formatRate(outputFormat.sampleRate)
            + QStringLiteral("Hz×%1ch").arg(outputFormat.channelCount));

        qint64 written = 0;
        try {
            written = streamingConversion(file, resampler.get(), outputFormat, temporary.fd, path);
        } catch (const std::exception &conversionError) {
            m_logger.error(QStringLiteral("Streaming conversion failed before file mapping: ")
                + localizedDescription(conversionError));
            // Passed on with its type intact, so the outer handlers can decide whether it needs
            // wrapping.
            throw;
        }

        // Taken out of temporary first, so its destructor does not close the same descriptor
        // twice. The result is checked because a write error may be reported only at close.
        const int fd = temporary.fd;
        temporary.fd = -1;
        if (::close(fd) != 0)
            throw PlatformError::fromErrno(errno, QStringLiteral("Could not write ") + path, path);

        const QFileInfo info(path);
        if (info.exists())
            m_logger.debug(QStringLiteral("Streaming audio temp file size=%1 bytes").arg(info.size()));
        m_logger.debug(QStringLiteral("Streaming audio total samples=%1").arg(written));

        DiskBackedAudioSampleSource source(DiskBackedAudioSampleSource::mapFile(path), path);
        // The mapped count is the file size divided by 4: 48000 samples written should be 192000
        // bytes. The source goes by the mapped count, so a mismatch is just logged.
        if (source.sampleCount() != written)
            m_logger.warning(
                QStringLiteral("Mapped sample count mismatch (reported=%1, tracked=%2); continuing")
                    .arg(source.sampleCount())
                    .arg(written));
        // Set last, once the mapping and the source exist; from here on the caller has to remove
        // the file through cleanup().
        temporary.keep = true;
        return source;
    } catch (const StreamingAudioError &) {
        // Already in the form callers expect; wrapping it again would put "Processing failed: " in
        // front twice.
        throw;
    } catch (const std::exception &other) {
        const QString text = localizedDescription(other);
        m_logger.error(QStringLiteral("Streaming audio source creation failed: ") + text);
        // File, system and other standard exceptions become the same type here, keeping their text
        // but not their domain or code.
        throw StreamingAudioError::processingFailed(text);
    }
}

} // namespace voxtide
