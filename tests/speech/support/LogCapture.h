#pragma once

#include "speech/models/AppLogger.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace voxtide::test {

// A system log that keeps its entries, installed for the lifetime of the object.
class RecordingSystemLog : public SystemLog
{
public:
    struct Entry
    {
        QString subsystem;
        QString category;
        SystemLogType type;
        QString message;
    };

    void write(const QString &subsystem, const QString &category, SystemLogType type,
        const QString &message) override;

    std::vector<Entry> entries() const;
    // Messages of one category (all when empty), in order.
    QStringList messages(const QString &category = QString()) const;
    // Number of messages that begin with prefix.
    int count(const QString &prefix) const;
    bool contains(const QString &prefix) const { return count(prefix) > 0; }
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

class ScopedSystemLog
{
public:
    ScopedSystemLog();
    ~ScopedSystemLog();
    RecordingSystemLog *operator->() const { return m_log.get(); }
    RecordingSystemLog &log() const { return *m_log; }

private:
    std::shared_ptr<RecordingSystemLog> m_log;
};

// Redirects a file descriptor (standard error by default) into a file while it lives.
class DescriptorCapture
{
public:
    explicit DescriptorCapture(int fd = 2);
    ~DescriptorCapture();
    // Everything written so far.
    QString text() const;
    QStringList lines() const;

private:
    int m_fd;
    int m_saved = -1;
    QString m_path;
};

} // namespace voxtide::test
