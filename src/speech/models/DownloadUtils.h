#pragma once

#include "AppLogger.h"
#include "HubSession.h"
#include "Repo.h"
#include "SpeechError.h"

#include "platform/ml/Model.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace voxtide {

// The model hub client and its cache: lists a repository's files, downloads
// the ones the engine needs into <directory>/<Repo folder>, and loads compiled
// models from there. Presence on disk is the cache's only record.
class DownloadUtils
{
public:
    DownloadUtils() = delete;

    // One file of a listing: its path in the repository and its size in bytes
    // (-1 when the hub gave none, or none that is a usable byte count).
    struct RepoFile
    {
        QString path;
        qint64 size = -1;
        bool operator==(const RepoFile &) const = default;
    };

    class HuggingFaceDownloadError : public Error
    {
    public:
        enum class Kind { rateLimited, downloadFailed, modelNotFound, invalidResponse };

        static HuggingFaceDownloadError rateLimited(int statusCode, QString message);
        static HuggingFaceDownloadError downloadFailed(QString path, std::exception_ptr underlying);
        static HuggingFaceDownloadError modelNotFound(QString path);
        static HuggingFaceDownloadError invalidResponse();

        Kind kind() const { return m_kind; }
        int statusCode() const { return m_statusCode; }
        QString message() const { return m_message; }
        QString path() const { return m_path; }
        std::exception_ptr underlying() const { return m_underlying; }

        QString localizedDescription() const override;

    private:
        explicit HuggingFaceDownloadError(Kind kind)
            : m_kind(kind)
        { }
        Kind m_kind;
        int m_statusCode = 0;
        QString m_message;
        QString m_path;
        std::exception_ptr m_underlying;
    };

    // Folders of a listing are descended at most this deep.
    static constexpr int maxListingDepth = 16;
    // One download's listing walk as a whole: at most this many listing
    // requests and listed entries. A repository beyond either is not one the
    // engine can use, and the download fails rather than hammer the hub.
    static constexpr int maxListingRequests = 512;
    static constexpr int maxListingEntries = 20000;
    // Sizes beyond this are not exact in a JSON number.
    static constexpr qint64 maxListedSize = qint64(1) << 53;

    // One entry of a listing answer.
    struct ListingEntry
    {
        QString path;
        bool isDirectory = false;
        qint64 size = -1; // files: -1 when the hub gave none
        bool operator==(const ListingEntry &) const = default;
    };

    // Parses the answer to a listing of listedFolder ("" for the root): the
    // well-formed entries whose path is safe and lies inside that folder, in
    // order. Entries that are not are left out and their paths (or a note)
    // appended to skipped. Throws for a body that is not JSON; any other
    // document lists nothing.
    static QList<ListingEntry> parseListing(
        const QByteArray &body, const QString &listedFolder, QStringList *skipped = nullptr);

    // Makes sure the repository is complete in its cache folder (downloading it
    // when a required model is missing) and loads the named compiled models in
    // order. Returns them by file name.
    static QCoro::Task<QHash<QString, std::shared_ptr<tovella::ml::Model>>> loadModels(
        Repo repository, QStringList modelNames, QString directory, tovella::ml::ComputeUnits computeUnits);

    // Fetches every listed file that is not yet on disk, then checks the required models.
    static QCoro::Task<> downloadRepo(Repo repository, QString directory);

    // The repository's files below path ("" for the root): the files inside
    // folders that prefixes name and the .json and .txt files, depth first.
    static QCoro::Task<QList<RepoFile>> listRepoFiles(Repo repository, QString path, QStringList prefixes);

    // HF_TOKEN, else HUGGING_FACE_HUB_TOKEN, else HUGGINGFACEHUB_API_TOKEN;
    // a variable set to the empty text counts.
    static std::optional<QString> authToken();

    static HubSession &sharedSession() { return HubSession::shared(); }
    static const AppLogger &logger();

    // Whether a path from a listing is a plain relative path: not empty, not
    // absolute, no empty or ".." segment, no backslash, no control character.
    static bool isSafeRepoPath(const QString &path);
    // folder joined with path when the result stays inside folder, else
    // nothing; an empty folder contains nothing.
    static std::optional<QString> containedPath(const QString &folder, const QString &path);

private:
    struct ListingWalk;
    static QCoro::Task<QList<RepoFile>> listRepoFilesAt(
        Repo repository, QString path, QStringList prefixes, int depth, ListingWalk *walk);
};

} // namespace voxtide
