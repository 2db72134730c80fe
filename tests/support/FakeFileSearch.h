#pragma once

#include "platform/FileSearch.h"

#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tovella::test {

// Gives the result the test set. With held, a search waits (on its worker)
// until release() or its cancel flag, as a long walk of the home folder
// would; a cancelled search reports what it had found so far.
class FakeFileSearch final : public FileSearch
{
public:
    FileSearchResult search(
        const QString &query, bool foldersOnly, const std::atomic_bool &cancelled) override
    {
        std::unique_lock lock(m_mutex);
        queries.append(query);
        lastFoldersOnly = foldersOnly;
        ++m_started;
        m_changed.notify_all();
        // The cancel flag is set without a word, so it is looked at now and then.
        while (held && !cancelled.load())
            m_changed.wait_for(lock, std::chrono::milliseconds(5));
        sawCancel = cancelled.load();
        return result;
    }

    void release()
    {
        std::lock_guard lock(m_mutex);
        held = false;
        m_changed.notify_all();
    }
    int started()
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }

    FileSearchResult result;
    bool held = false;
    QStringList queries;
    bool lastFoldersOnly = false;
    bool sawCancel = false;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_started = 0;
};

} // namespace tovella::test
