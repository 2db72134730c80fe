/*
 * Walks a folder tree breadth-first and collects the entries whose folded name contains the folded
 * query. search takes folders from a queue, reads each through one descriptor, keeps the smallest
 * matching names and queues the subfolders for later. Cancellation, the entry count and the
 * deadline share one check, which marks the result as cut short. FileSearch::shared hands out one
 * such walker unless setShared has put another in its place.
 */
#include "HomeFileSearch.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <queue>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovella {

namespace {

struct Entry
{
    QByteArray name;
    unsigned char type;
};

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The entry's kind without following a link: DT_DIR, DT_LNK or other.
unsigned char entryType(int folderFd, const Entry &entry, struct stat &status, bool &statted)
{
    // Some file systems leave d_type as DT_UNKNOWN, and only then is the entry statted here.
    // statted tells the caller whether status was filled, so it need not ask twice.
    if (entry.type != DT_UNKNOWN)
        return entry.type;
    statted = fstatat(folderFd, entry.name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!statted)
        return DT_UNKNOWN;
    if (S_ISDIR(status.st_mode))
        return DT_DIR;
    if (S_ISLNK(status.st_mode))
        return DT_LNK;
    return DT_REG;
}

bool isMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

} // namespace

HomeFileSearch::HomeFileSearch()
    : HomeFileSearch(QString(), Bounds())
{ }

HomeFileSearch::HomeFileSearch(QString root, Bounds bounds)
    : m_root(std::move(root))
    , m_bounds(bounds)
{ }

QString HomeFileSearch::foldedName(QStringView name)
{
    const bool ascii = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
    // Plain ASCII has nothing to decompose, and its lower case equals its case-folded form, so the
    // slower path is skipped.
    if (ascii)
        return name.toString().toLower();
    // An accented letter splits into its base letter and marks, and a full-width letter becomes
    // the ordinary one: "É" turns into "E" and U+0301, loses the mark and folds to "e".
    const QString decomposed = name.toString().normalized(QString::NormalizationForm_KD);
    QString bare;
    bare.reserve(decomposed.size());
    for (const char32_t c : decomposed.toUcs4()) {
        if (!isMark(c))
            bare.append(QStringView(QChar::fromUcs4(c)));
    }
    return bare.toCaseFolded();
}

FileSearchResult HomeFileSearch::search(
    const QString &query, bool foldersOnly, const std::atomic_bool &cancelled)
{
    FileSearchResult result;
    const QString needle = foldedName(query.trimmed());
    // A blank query, or one made of combining marks alone, would match every name; it gives an
    // empty result without an error.
    if (needle.isEmpty())
        return result;

    const QByteArray root = QFile::encodeName(QDir::cleanPath(m_root.isEmpty() ? QDir::homePath() : m_root));
    struct stat rootStatus
    {
    };
    if (stat(root.constData(), &rootStatus) != 0 || !S_ISDIR(rootStatus.st_mode)) {
        result.error = QStringLiteral("The home folder %1 cannot be read: %2")
                           .arg(QFile::decodeName(root), QString::fromLocal8Bit(std::strerror(errno)));
        return result;
    }

    const auto deadline = std::chrono::steady_clock::now() + m_bounds.time;
    qint64 seen = 0;
    std::deque<QByteArray> pending {root};
    // The check comes before an entry is counted: with a bound of 3, three entries are read and a
    // fourth marks the result cut short, while a walk that has nothing left after three is
    // complete.
    const auto stopNow = [&] {
        return cancelled.load(std::memory_order_relaxed) || seen >= m_bounds.entries
            || std::chrono::steady_clock::now() >= deadline;
    };

    // Both bounds hold while a folder is read, however many entries it has:
    // nothing of a folder is kept but its folders to enter and the matches
    // that may still be among the first, and only those are sorted.
    std::vector<QByteArray> folders;
    std::priority_queue<QByteArray> firstOfFolder; // the largest name on top
    while (!pending.empty() && !result.cutShort) {
        if (stopNow()) {
            result.cutShort = true;
            break;
        }
        const QByteArray folder = std::move(pending.front());
        pending.pop_front();
        if (folder != root && m_gate && !m_gate(QFile::decodeName(folder)))
            continue;
        const int folderFd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folderFd < 0)
            continue;
        // On success dir owns folderFd, which closedir closes later; on failure it must be closed
        // here. Until then the descriptor also serves the fstatat calls below.
        DIR *dir = fdopendir(folderFd);
        if (!dir) {
            close(folderFd);
            continue;
        }
        folders.clear();
        // Matches of earlier folders come first, so this folder may add only what is left. At
        // zero, its matches still count in the total.
        const qsizetype room = firstMatchesKept - result.firstMatches.size();
        while (const dirent *item = readdir(dir)) {
            if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
                continue;
            if (stopNow()) {
                result.cutShort = true;
                break;
            }
            ++seen;
            const Entry entry {QByteArray(item->d_name), item->d_type};
            struct stat status
            {
            };
            bool statted = false;
            const unsigned char type = entryType(folderFd, entry, status, statted);
            const bool isFolder = type == DT_DIR;

            // A hidden folder is not entered, yet its own name can still match below.
            if (isFolder && !entry.name.startsWith('.')) {
                // Only folders on the home folder's own file system are entered.
                if (!statted)
                    statted = fstatat(folderFd, entry.name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0;
                if (statted && S_ISDIR(status.st_mode) && status.st_dev == rootStatus.st_dev)
                    folders.push_back(entry.name);
            }

            if (!foldedName(QFile::decodeName(entry.name)).contains(needle))
                continue;
            if (foldersOnly && !isFolder) {
                // A link to a folder is found as a folder, never entered.
                struct stat target
                {
                };
                if (type != DT_LNK || fstatat(folderFd, entry.name.constData(), &target, 0) != 0
                    || !S_ISDIR(target.st_mode))
                    continue;
            }
            ++result.total;
            if (room > 0) {
                // With room for 2 and matches c, a, b, pushing b drops c from the top and leaves a
                // and b.
                firstOfFolder.push(entry.name);
                if (qsizetype(firstOfFolder.size()) > room)
                    firstOfFolder.pop();
            }
        }
        closedir(dir);

        // Each folder's matches and subfolders in name order.
        QStringList kept;
        // The heap gives its largest name first, so prepending yields ascending order; draining it
        // also leaves it empty for the next folder.
        while (!firstOfFolder.empty()) {
            kept.prepend(QFile::decodeName(joined(folder, firstOfFolder.top())));
            firstOfFolder.pop();
        }
        result.firstMatches.append(kept);
        if (!result.cutShort) {
            std::sort(folders.begin(), folders.end());
            for (QByteArray &name : folders)
                pending.push_back(joined(folder, name));
        }
    }
    return result;
}

} // namespace tovella

namespace tovella {

namespace {

FileSearch *g_search = nullptr;

} // namespace

FileSearch *FileSearch::shared()
{
    static HomeFileSearch home;
    return g_search ? g_search : &home;
}

// Null brings back the home folder search. Only the pointer is kept, so the object must live as
// long as it is in use here.
void FileSearch::setShared(FileSearch *search)
{
    g_search = search;
}

} // namespace tovella
