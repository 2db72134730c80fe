/*
 * Fetches model repositories from the Hugging Face hub and loads them. loadModels looks for the
 * required models in the repository's folder and calls downloadRepo when one is absent; that walks
 * the remote tree, fetches the files not yet on disk and checks that the required models are
 * there. The requested models are then loaded one after another on a worker. Paths from a listing
 * are checked twice, by isSafeRepoPath when parsed and by containedPath when turned into a local
 * destination. Limits on requests, entries and depth bound the walk.
 */
#include "DownloadUtils.h"

#include "ModelNames.h"
#include "ModelRegistry.h"
#include "SystemInfo.h"

#include "platform/ml/Worker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace voxtide {

using tovella::ml::ComputeUnits;
using tovella::ml::Model;
using tovella::ml::ModelConfiguration;

namespace {

// The JSON parser's complaint about a body that is not JSON.
class JsonParseError : public Error
{
public:
    explicit JsonParseError(const QJsonParseError &error)
        : m_text(QStringLiteral("The data could not be read because it is not valid JSON (%1 at offset %2).")
                     .arg(error.errorString())
                     .arg(error.offset))
    { }
    QString localizedDescription() const override { return m_text; }

private:
    QString m_text;
};

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// create_directories reports no error for a folder that already exists, so this can be called on
// each run; missing parents are created too.
void createFolder(const QString &path)
{
    std::error_code error;
    std::filesystem::create_directories(fsPath(path), error);
    if (error)
        throw PlatformError::fromErrno(
            error.value(), QStringLiteral("Could not create the folder ") + path, path);
}

// Follows symbolic links, so a link whose target is gone counts as absent.
bool exists(const QString &path)
{
    return QFileInfo::exists(path);
}

// Sorted so that the prefixes, and the name reported when a model is missing, do not depend on the
// order in which the container hands out its values.
QStringList sortedRequiredModels(Repo repository)
{
    QStringList names = ModelNames::requiredModels(repository).values();
    names.sort();
    return names;
}

// The character set of URL paths: unreserved characters, sub-delimiters, ":",
// "@" and "/" stay; everything else is percent-encoded.
QString encodePath(const QString &path)
{
    // Characters such as ? and # are encoded, as they would otherwise start a query or a fragment:
    // a b/c#1.bin becomes a%20b/c%231.bin.
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/!$&'()*+,;=:@"));
}

} // namespace

// --- HuggingFaceDownloadError ---

DownloadUtils::HuggingFaceDownloadError DownloadUtils::HuggingFaceDownloadError::rateLimited(
    int statusCode, QString message)
{
    HuggingFaceDownloadError e(Kind::rateLimited);
    e.m_statusCode = statusCode;
    e.m_message = std::move(message);
    return e;
}

DownloadUtils::HuggingFaceDownloadError DownloadUtils::HuggingFaceDownloadError::downloadFailed(
    QString path, std::exception_ptr underlying)
{
    HuggingFaceDownloadError e(Kind::downloadFailed);
    e.m_path = std::move(path);
    e.m_underlying = std::move(underlying);
    return e;
}

DownloadUtils::HuggingFaceDownloadError DownloadUtils::HuggingFaceDownloadError::modelNotFound(QString path)
{
    HuggingFaceDownloadError e(Kind::modelNotFound);
    e.m_path = std::move(path);
    return e;
}

DownloadUtils::HuggingFaceDownloadError DownloadUtils::HuggingFaceDownloadError::invalidResponse()
{
    return HuggingFaceDownloadError(Kind::invalidResponse);
}

QString DownloadUtils::HuggingFaceDownloadError::localizedDescription() const
{
    switch (m_kind) {
    case Kind::rateLimited:
        return QStringLiteral("Hugging Face rate limit encountered: ") + m_message;
    case Kind::downloadFailed:
        return QStringLiteral("Failed to download ") + m_path + QStringLiteral(": ")
            + voxtide::localizedDescription(m_underlying);
    case Kind::modelNotFound:
        return QStringLiteral("Model file not found: ") + m_path;
    case Kind::invalidResponse:
        break;
    }
    return QStringLiteral("Received an invalid response from Hugging Face.");
}

// --- helpers ---

const AppLogger &DownloadUtils::logger()
{
    static const AppLogger logger(QStringLiteral("DownloadUtils"));
    return logger;
}

std::optional<QString> DownloadUtils::authToken()
{
    // The order matters when several are set: the first one found wins and the rest are not looked
    // at.
    for (const char *name : {"HF_TOKEN", "HUGGING_FACE_HUB_TOKEN", "HUGGINGFACEHUB_API_TOKEN"}) {
        if (qEnvironmentVariableIsSet(name))
            return qEnvironmentVariable(name);
    }
    return std::nullopt;
}

// Works on the text alone. Splitting at slashes makes a//b and a/ fail on an empty segment, while
// only a segment of exactly two dots is refused, so a..b passes. A single dot passes as well and
// is left to cleanPath in containedPath.
bool DownloadUtils::isSafeRepoPath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return false;
    // A NUL would end the name the file system sees; no control character
    // belongs in a repository path.
    if (std::any_of(path.cbegin(), path.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return false;
    const QStringList segments = path.split(QLatin1Char('/'));
    return std::none_of(segments.cbegin(), segments.cend(),
        [](const QString &s) { return s.isEmpty() || s == QLatin1String(".."); });
}

std::optional<QString> DownloadUtils::containedPath(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || !isSafeRepoPath(path))
        return std::nullopt;
    // cleanPath takes out single dots, doubled slashes and a trailing slash, so the comparison
    // works on normal forms: folder /m/a/ with x/./y.bin gives /m/a/x/y.bin. The slash added to
    // root keeps a sibling such as /m/ab from matching, and a path of one dot, which cleans to the
    // folder itself, gives nothing.
    const QString root = QDir::cleanPath(folder);
    const QString joined = QDir::cleanPath(root + QLatin1Char('/') + path);
    if (!joined.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    return joined;
}

// --- listing ---

struct DownloadUtils::ListingWalk
{
    // Totals for the whole walk: one instance is shared by all levels of the recursion, so the
    // limits apply to the tree and not to each folder. listed holds the folders already requested.
    int requests = 0;
    int entries = 0;
    QSet<QString> listed;
};

QList<DownloadUtils::ListingEntry> DownloadUtils::parseListing(
    const QByteArray &body, const QString &listedFolder, QStringList *skipped)
{
    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw JsonParseError(parseError);

    QList<ListingEntry> entries;
    if (!document.isArray())
        return entries;
    const QJsonArray array = document.array();
    // The whole array is checked before an entry is taken, so one value that is not an object
    // empties the result rather than leaving part of it.
    for (const QJsonValue &value : array) {
        if (!value.isObject())
            return {}; // not an array of objects: this listing adds nothing
    }

    // The trailing slash makes the prefix test exact: for the folder a/b, a/bc/x is refused and
    // a/b/x accepted.
    const QString inside = listedFolder.isEmpty() ? QString() : listedFolder + QLatin1Char('/');
    auto skip = [skipped](QString what) {
        if (!skipped)
            return;
        // Shown in logs: control characters from the hub are not passed on.
        for (QChar &c : what) {
            if (c.category() == QChar::Other_Control)
                c = QLatin1Char('?');
        }
        skipped->append(what);
    };
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        const QJsonValue entryPath = object.value(QLatin1String("path"));
        const QJsonValue entryType = object.value(QLatin1String("type"));
        if (!entryPath.isString() || !entryType.isString())
            continue;
        const QString path = entryPath.toString();
        const QString type = entryType.toString();
        if (type != QLatin1String("directory") && type != QLatin1String("file"))
            continue;
        // Every entry lies inside the folder that was listed, or the listing lies.
        if (!isSafeRepoPath(path) || !path.startsWith(inside) || path.size() == inside.size()) {
            skip(path);
            continue;
        }
        // -1 stands for an unknown size: downloadRepo then requests the file but has no length to
        // compare with.
        ListingEntry entry {path, type == QLatin1String("directory"), -1};
        if (!entry.isDirectory) {
            // A whole number of bytes that a JSON number holds exactly; anything
            // else (absent, fractional, negative, huge, not a number) is no size.
            const QJsonValue size = object.value(QLatin1String("size"));
            if (size.isDouble()) {
                const double d = size.toDouble();
                if (d >= 0 && d <= double(maxListedSize) && d == std::floor(d))
                    entry.size = qint64(d);
            }
        }
        entries.append(entry);
    }
    return entries;
}

QCoro::Task<QList<DownloadUtils::RepoFile>> DownloadUtils::listRepoFiles(
    Repo repository, QString path, QStringList prefixes)
{
    // walk lives in this coroutine's frame, which stays until the awaited recursion has finished,
    // so a plain pointer to it can be passed down.
    ListingWalk walk;
    co_return co_await listRepoFilesAt(repository, std::move(path), std::move(prefixes), 0, &walk);
}

QCoro::Task<QList<DownloadUtils::RepoFile>> DownloadUtils::listRepoFilesAt(
    Repo repository, QString path, QStringList prefixes, int depth, ListingWalk *walk)
{
    // Recorded before anything is awaited, so a second entry for the same folder in its parent's
    // listing is skipped.
    walk->listed.insert(path);
    // The count includes the request about to be made, so exactly maxListingRequests of them can
    // go out before the walk is given up.
    if (++walk->requests > maxListingRequests) {
        logger().error(QStringLiteral("The listing of ") + RepoInfo::remotePath(repository)
            + QStringLiteral(" needs more than %1 requests").arg(maxListingRequests));
        throw HuggingFaceDownloadError::invalidResponse();
    }
    const QString apiPath
        = path.isEmpty() ? QStringLiteral("tree/main") : QStringLiteral("tree/main/") + encodePath(path);
    const QUrl url = ModelRegistry::apiModelsURL(RepoInfo::remotePath(repository), apiPath);
    const HubSession::Response response = co_await sharedSession().get(url, authToken());

    if (response.isHttp && (response.statusCode == 429 || response.statusCode == 503))
        throw HuggingFaceDownloadError::rateLimited(
            response.statusCode, QStringLiteral("Rate limited while listing files"));

    QStringList skipped;
    const QList<ListingEntry> entries = parseListing(response.body, path, &skipped);
    for (const QString &item : std::as_const(skipped))
        logger().warning(QStringLiteral("Skipping unsafe path in the listing of ")
            + RepoInfo::remotePath(repository) + QStringLiteral(": ") + item);
    walk->entries += int(entries.size());
    if (walk->entries > maxListingEntries) {
        logger().error(QStringLiteral("The listing of ") + RepoInfo::remotePath(repository)
            + QStringLiteral(" has more than %1 entries").arg(maxListingEntries));
        throw HuggingFaceDownloadError::invalidResponse();
    }

    QList<RepoFile> files;
    for (const ListingEntry &entry : entries) {
        const QString &itemPath = entry.path;
        if (entry.isDirectory) {
            // Two cases are worth descending into: a folder inside a wanted one, and a wanted
            // folder or one of its parents. With the prefix A/B/, the folder A/B/c meets the first
            // test and both A and A/B the second, while A/C is passed over.
            const bool wanted = std::any_of(prefixes.cbegin(), prefixes.cend(), [&](const QString &prefix) {
                return itemPath.startsWith(prefix) || prefix.startsWith(itemPath + QLatin1Char('/'));
            });
            if (!wanted)
                continue;
            if (walk->listed.contains(itemPath)) {
                logger().warning(QStringLiteral("Skipping a folder listed twice in the listing of ")
                    + RepoInfo::remotePath(repository) + QStringLiteral(": ") + itemPath);
                continue;
            }
            // The root has depth 0, so folders at maxListingDepth are still listed and those below
            // are left out with a warning; unlike the limits on requests and entries, this does
            // not fail the walk.
            if (depth + 1 > maxListingDepth) {
                logger().warning(QStringLiteral("Skipping folder nested too deeply in the listing of ")
                    + RepoInfo::remotePath(repository) + QStringLiteral(": ") + itemPath);
                continue;
            }
            files += co_await listRepoFilesAt(repository, itemPath, prefixes, depth + 1, walk);
        } else {
            // JSON and text files are taken from each folder the walk visits, other files only
            // below a prefix.
            const bool wanted = itemPath.endsWith(QLatin1String(".json"))
                || itemPath.endsWith(QLatin1String(".txt"))
                || std::any_of(prefixes.cbegin(), prefixes.cend(),
                    [&](const QString &prefix) { return itemPath.startsWith(prefix); });
            if (!wanted)
                continue;
            files.append(RepoFile {itemPath, entry.size});
        }
    }
    co_return files;
}

// --- download ---

QCoro::Task<> DownloadUtils::downloadRepo(Repo repository, QString directory)
{
    const QString folderName = RepoInfo::folderName(repository);
    logger().info(QStringLiteral("Downloading ") + folderName + QStringLiteral(" from HuggingFace..."));

    const QString repoFolder = QDir(directory).filePath(folderName);
    createFolder(repoFolder);

    QStringList prefixes;
    // The slash keeps the model A from also selecting a folder named A2.
    for (const QString &name : sortedRequiredModels(repository))
        prefixes << name + QLatin1Char('/');
    const QList<RepoFile> files = co_await listRepoFiles(repository, QString(), prefixes);
    logger().info(QStringLiteral("Found %1 files to download").arg(files.size()));

    const QString remotePath = RepoInfo::remotePath(repository);
    for (qsizetype i = 0; i < files.size(); ++i) {
        const RepoFile &file = files[i];
        const std::optional<QString> destination = containedPath(repoFolder, file.path);
        if (!destination) {
            logger().warning(QStringLiteral("Skipping unsafe path in the listing of ") + remotePath
                + QStringLiteral(": ") + file.path);
            continue;
        }
        // What is already on disk is left alone, so a repeated run requests only the files still
        // absent.
        if (exists(*destination))
            continue;
        const QString parent = QFileInfo(*destination).absolutePath();
        createFolder(parent);

        if (file.size == 0) {
            QFile empty(*destination);
            (void)empty.open(QIODevice::WriteOnly);
            continue;
        }

        const QUrl url = ModelRegistry::resolveModelURL(remotePath, encodePath(file.path));
        const HubSession::Response response = co_await sharedSession().get(url, authToken(), parent);
        if (!response.isHttp)
            throw HuggingFaceDownloadError::invalidResponse();
        if (response.statusCode == 429 || response.statusCode == 503)
            throw HuggingFaceDownloadError::rateLimited(
                response.statusCode, QStringLiteral("Rate limited while downloading ") + file.path);
        // 429 and 503 were handled above and reach the caller as rate limiting; what is left
        // outside 200 to 299 is a failed download carrying the status code.
        if (response.statusCode < 200 || response.statusCode > 299)
            throw HuggingFaceDownloadError::downloadFailed(file.path,
                std::make_exception_ptr(PlatformError(PlatformError::httpDomain, response.statusCode)));
        // A body of the wrong length is caught before it gets its final name, where the next run
        // would take it for complete.
        if (file.size >= 0 && response.bytesReceived != file.size)
            throw HuggingFaceDownloadError::downloadFailed(file.path,
                std::make_exception_ptr(PlatformError(PlatformError::httpDomain, response.statusCode,
                    QStringLiteral("Received %1 bytes, the listing gives %2")
                        .arg(response.bytesReceived)
                        .arg(file.size))));

        std::error_code ignored;
        // The destination may have appeared during the await, and a link without a target is
        // missed by exists(), hence the second test. A failed removal is not reported by itself:
        // if it stands in the way, the rename below fails and carries the error.
        if (exists(*destination) || QFileInfo(*destination).isSymLink())
            std::filesystem::remove_all(fsPath(*destination), ignored);
        std::error_code error;
        // Within one file system a rename puts the whole file in place in one step, so no partly
        // written file appears under the final name.
        std::filesystem::rename(fsPath(response.file->path()), fsPath(*destination), error);
        if (error)
            throw PlatformError::fromErrno(error.value(),
                QStringLiteral("Could not move the download to ") + *destination, *destination);
        response.file->release();

        // Logs each tenth file and the last: 25 files give lines at 10, 20 and 25. Files skipped
        // by a continue do not get here, so a line can be missing.
        if ((i + 1) % 10 == 0 || i + 1 == files.size())
            logger().info(QStringLiteral("Downloaded %1/%2 files").arg(i + 1).arg(files.size()));
    }

    // The listing may have lacked a model altogether, which no step above notices; the first
    // missing name in sorted order is reported.
    for (const QString &name : sortedRequiredModels(repository)) {
        if (!exists(QDir(repoFolder).filePath(name)))
            throw HuggingFaceDownloadError::modelNotFound(name);
    }
    logger().info(QStringLiteral("Downloaded all required models for ") + folderName);
}

// --- loading ---

QCoro::Task<QHash<QString, std::shared_ptr<Model>>> DownloadUtils::loadModels(
    Repo repository, QStringList modelNames, QString directory, ComputeUnits computeUnits)
{
    SystemInfo::logHostEnvironmentOnce(logger());
    createFolder(directory);

    const QString folderName = RepoInfo::folderName(repository);
    const QString repoFolder = QDir(directory).filePath(folderName);
    const QStringList required = sortedRequiredModels(repository);
    const bool complete = std::all_of(required.cbegin(), required.cend(),
        [&](const QString &name) { return exists(QDir(repoFolder).filePath(name)); });
    if (complete) {
        logger().info(QStringLiteral("Found ") + folderName + QStringLiteral(" locally, no download needed"));
    } else {
        logger().info(QStringLiteral("Models not found in cache at ") + repoFolder);
        co_await downloadRepo(repository, directory);
    }

    ModelConfiguration configuration;
    configuration.computeUnits = computeUnits;
    configuration.allowLowPrecisionAccumulationOnGPU = true;

    QHash<QString, std::shared_ptr<Model>> models;
    // modelNames may differ from the required set, so each name is checked here on its own, from
    // general to specific, to give an error that names the cause. The first failure ends the call
    // and no partial result is returned.
    for (const QString &name : modelNames) {
        const QString modelPath = QDir(repoFolder).filePath(name);
        const QFileInfo info(modelPath);
        if (!info.exists())
            throw PlatformError(PlatformError::fileDomain, PlatformError::fileNoSuchFile,
                QStringLiteral("Model file not found: ") + name, modelPath);
        if (!info.isDir())
            throw PlatformError(PlatformError::fileDomain, PlatformError::fileReadCorruptFile,
                QStringLiteral("Model path is not a directory: ") + name, modelPath);
        if (!exists(QDir(modelPath).filePath(QStringLiteral("coremldata.bin")))) {
            logger().error(QStringLiteral("Missing coremldata.bin in ") + name);
            throw PlatformError(PlatformError::fileDomain, PlatformError::fileReadCorruptFile,
                QStringLiteral("Missing coremldata.bin in model: ") + name, modelPath);
        }

        // The time runs from before the job is handed over until this coroutine resumes, so any
        // wait for the worker is included; 1500000 ns are logged as 1.50 ms.
        QElapsedTimer timer;
        timer.start();
        // The job is a named object: a lambda made inside a co_await expression
        // is destroyed twice by g++ 12.
        auto job = [modelPath, configuration] { return Model::load(modelPath, configuration); };
        std::shared_ptr<Model> model = co_await tovella::ml::runOnWorker(std::move(job));
        const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
        models.insert(name, std::move(model));
        logger().info(QStringLiteral("Compiled model ") + name + QStringLiteral(" in ")
            + QString::asprintf("%.2f", milliseconds) + QStringLiteral(" ms :: ") + SystemInfo::summary());
    }
    co_return models;
}

} // namespace voxtide
