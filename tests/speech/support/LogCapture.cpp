/*
 * Lets a test read back what the code under test logs, either as entries handed to the system log
 * or as raw text written to a file descriptor. Both captures are tied to an object's lifetime and
 * undone in its destructor.
 */
#include "LogCapture.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace voxtide::test {

void RecordingSystemLog::write(
    const QString &subsystem, const QString &category, SystemLogType type, const QString &message)
{
    std::lock_guard lock(m_mutex);
    m_entries.push_back({subsystem, category, type, message});
}

// Returns a copy made under the lock, so messages() and count() can walk it while other threads go
// on writing.
std::vector<RecordingSystemLog::Entry> RecordingSystemLog::entries() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

QStringList RecordingSystemLog::messages(const QString &category) const
{
    QStringList out;
    for (const auto &entry : entries())
        if (category.isEmpty() || entry.category == category)
            out << entry.message;
    return out;
}

int RecordingSystemLog::count(const QString &prefix) const
{
    int n = 0;
    for (const auto &entry : entries())
        if (entry.message.startsWith(prefix))
            ++n;
    return n;
}

void RecordingSystemLog::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

ScopedSystemLog::ScopedSystemLog()
    : m_log(std::make_shared<RecordingSystemLog>())
{
    AppLogger::setSystemLog(m_log);
}

ScopedSystemLog::~ScopedSystemLog()
{
    // Puts back no log at all, not the one set before, so two of these objects should not overlap.
    AppLogger::setSystemLog(nullptr);
}

DescriptorCapture::DescriptorCapture(int fd)
    : m_fd(fd)
{
    QByteArray pattern = QDir::temp().filePath(QStringLiteral("voxtide-capture-XXXXXX")).toLocal8Bit();
    // mkstemp writes the final name into the pattern, so the path is read from it only afterwards.
    const int file = ::mkstemp(pattern.data());
    m_path = QString::fromLocal8Bit(pattern);
    m_saved = ::dup(fd);
    ::dup2(file, fd);
    ::close(file);
}

DescriptorCapture::~DescriptorCapture()
{
    ::dup2(m_saved, m_fd);
    ::close(m_saved);
    QFile::remove(m_path);
}

QString DescriptorCapture::text() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList DescriptorCapture::lines() const
{
    QStringList lines = text().split(QLatin1Char('\n'));
    // Text ending in a newline splits into one empty part too many: "a\n" gives "a" and "". Empty
    // text ends up as no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace voxtide::test
