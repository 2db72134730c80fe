#pragma once

#include "platform/FileSearch.h"

#include <chrono>
#include <functional>

namespace tovella {

// Finds files by name in the home folder: breadth-first, each folder's
// entries in name order. A name matches when it contains the query ignoring
// case, accents and character width. Hidden folders, links to folders, other
// file systems and folders that cannot be read are not entered. The walk
// stops after a number of entries or a time, whichever comes first, and both
// are checked entry by entry, so one huge folder stops it as soon as many
// small ones do; when a folder is cut short, its first matches are those
// among the entries read.
class HomeFileSearch final : public FileSearch
{
public:
    struct Bounds
    {
        qint64 entries = 200'000;
        std::chrono::milliseconds time {3000};
    };

    // Walks the home folder within the default bounds.
    HomeFileSearch();
    // root: the folder walked; the home folder when empty.
    HomeFileSearch(QString root, Bounds bounds);

    FileSearchResult search(
        const QString &query, bool foldersOnly, const std::atomic_bool &cancelled) override;

    // Asked before each folder below the root is entered, with its path;
    // false skips the folder as if it could not be read.
    void setFolderGate(std::function<bool(const QString &folder)> gate) { m_gate = std::move(gate); }

    // The form names are compared in: compatibility-decomposed, without
    // combining marks, case-folded.
    static QString foldedName(QStringView name);

private:
    QString m_root;
    Bounds m_bounds;
    std::function<bool(const QString &)> m_gate;
};

} // namespace tovella
