#pragma once

#include <QString>
#include <QStringList>

#include <atomic>

namespace tovella {

// What a file search found.
struct FileSearchResult
{
    // The first matches (at most firstMatchesKept), absolute paths, in the
    // order they were found.
    QStringList firstMatches;
    // Every match found.
    qint64 total = 0;
    // The search stopped at a bound or on cancel before every folder was searched.
    bool cutShort = false;
    // Set when no search could run at all; the text says why.
    QString error;
};

// Finds files and folders by name. May be called from any thread.
class FileSearch
{
public:
    static constexpr int firstMatchesKept = 10;

    virtual ~FileSearch();

    // Names containing the query; only folders when foldersOnly. Stops
    // early once cancelled becomes true.
    virtual FileSearchResult search(const QString &query, bool foldersOnly, const std::atomic_bool &cancelled)
        = 0;

    static FileSearch *shared();
    static void setShared(FileSearch *search);
};

} // namespace tovella
