/*
 * Serves ranges of mono samples from memory or from a file of raw floats. Both sources pass a
 * request through clampRange() before copying, so a range that runs over either end is cut instead
 * of read. For the file source, mapFile() supplies the bytes as a shared MappedData, which owns
 * either a mapping or a heap copy and frees it with its last owner.
 */
#include "StreamingAudioSampleSource.h"

#include "SpeechError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace voxtide {

StreamingAudioSampleSource::~StreamingAudioSampleSource() = default;

// Returns false when nothing is to be copied. With a total of 10, start -3 and count 5 become 0
// and 5, as the negative part is not taken off the count; start 8 and count 5 become 8 and 2.
bool StreamingAudioSampleSource::clampRange(qint64 total, qint64 &start, qint64 &count)
{
    if (count <= 0 || total <= 0)
        return false;
    if (start < 0)
        start = 0;
    if (start >= total)
        return false;
    // Comparing with what is left, not with start + count, cannot overflow for a huge count.
    count = std::min(total - start, count);
    return true;
}

void ArrayAudioSampleSource::copySamples(float *destination, qint64 start, qint64 count) const
{
    if (!clampRange(sampleCount(), start, count))
        return;
    std::memmove(destination, m_samples.data() + start, size_t(count) * sizeof(float));
}

DiskBackedAudioSampleSource::MappedData::MappedData(
    const void *data, qint64 size, bool mapped, std::vector<char> copy)
    : m_data(data)
    , m_size(size)
    , m_mapped(mapped)
    , m_copy(std::move(copy))
{
    // Set here and not in the initializer list, because m_data is declared before m_copy and so is
    // initialized before the vector exists.
    if (!m_mapped)
        m_data = m_copy.data();
}

DiskBackedAudioSampleSource::MappedData::~MappedData()
{
    if (m_mapped && m_size > 0)
        ::munmap(const_cast<void *>(m_data), size_t(m_size));
}

DiskBackedAudioSampleSource::DiskBackedAudioSampleSource(
    std::shared_ptr<const MappedData> mappedData, QString fileURL)
    : m_mappedData(std::move(mappedData))
    , m_fileURL(std::move(fileURL))
    , m_sampleCount(m_mappedData ? m_mappedData->size() / 4 : 0)
{ }

void DiskBackedAudioSampleSource::copySamples(float *destination, qint64 start, qint64 count) const
{
    if (!clampRange(m_sampleCount, start, count))
        return;
    std::memmove(destination, m_mappedData->data() + 4 * start, size_t(count) * sizeof(float));
}

// Calling this again does no harm, since a missing file or folder just makes the calls fail.
void DiskBackedAudioSampleSource::cleanup() const
{
    if (m_fileURL.isEmpty())
        return;
    const QByteArray path = m_fileURL.toLocal8Bit();
    (void)::unlink(path.constData());
    // The factory puts each file alone in a private folder made for it.
    const QFileInfo folder(QFileInfo(m_fileURL).absolutePath());
    // A file that lies elsewhere loses just itself, and rmdir removes a folder only when it is
    // empty.
    if (folder.fileName().startsWith(QLatin1String("voxtide-")))
        (void)::rmdir(folder.absoluteFilePath().toLocal8Bit().constData());
}

std::shared_ptr<const DiskBackedAudioSampleSource::MappedData> DiskBackedAudioSampleSource::mapFile(
    const QString &path)
{
    const QByteArray local = path.toLocal8Bit();
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw PlatformError::fromErrno(errno, QStringLiteral("Could not open ") + path, path);
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(fd);
        throw PlatformError::fromErrno(error, QStringLiteral("Could not read ") + path, path);
    }
    const qint64 size = info.st_size;
    // mmap rejects a length of zero, so an empty file becomes an empty source.
    if (size == 0) {
        ::close(fd);
        return std::make_shared<MappedData>(nullptr, 0, false);
    }
    void *mapping = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping outlives the descriptor, which can be closed at once.
    if (mapping != MAP_FAILED) {
        ::close(fd);
        return std::make_shared<MappedData>(mapping, size, true);
    }
    // Not mappable: read it instead.
    std::vector<char> copy(static_cast<size_t>(size));
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, copy.data() + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Zero bytes means the file ended before the size fstat gave; errno is not set then,
            // so EIO stands in.
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            throw PlatformError::fromErrno(error, QStringLiteral("Could not read ") + path, path);
        }
        done += n;
    }
    ::close(fd);
    return std::make_shared<MappedData>(nullptr, size, false, std::move(copy));
}

} // namespace voxtide
