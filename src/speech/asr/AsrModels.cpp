/*
 * Finds, fetches and loads the four speech models and their vocabulary. Both download and load
 * turn the caller's folder into a cache root and a repository folder, then load through
 * guardedLoad, which clears the repository folder and tries once more after most failures. The
 * download discards the loaded models and returns the folder; load keeps them and reads the
 * vocabulary last, since that file has to be on disk by then. Nothing is handed out half filled: a
 * missing model or vocabulary file ends load with an error.
 */
#include "AsrModels.h"

#include "speech/models/DownloadUtils.h"
#include "speech/models/ModelNames.h"
#include "speech/models/SystemInfo.h"

#include "platform/ml/ModelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace voxtide {

using tovella::ml::ComputeUnits;
using tovella::ml::Model;
using tovella::ml::ModelConfiguration;

namespace {

bool removeFolder(const QString &path)
{
    // A folder that does not exist counts as removed.
    QDir dir(path);
    return !dir.exists() ? true : dir.removeRecursively();
}

// A decimal integer key: optional sign, digits, nothing else, within 64 bits.
std::optional<qint64> parseTokenId(const QString &key)
{
    // The pattern is needed because toLongLong on its own accepts white space around the number.
    // It is static so that it is compiled once, not for each vocabulary key.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(key).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = key.toLongLong(&ok);
    // Digits alone do not guarantee a fit: a number of twenty nines passes the pattern but
    // overflows 64 bits and is refused here.
    if (!ok)
        return std::nullopt;
    return value;
}

// Reading or parsing the vocabulary failed.
class VocabularyReadError : public Error
{
public:
    // Used only within loadVocabulary, which logs this text and throws a more general error in its
    // place.
    explicit VocabularyReadError(QString text)
        : m_text(std::move(text))
    { }
    QString localizedDescription() const override { return m_text; }

private:
    QString m_text;
};

// The four models in the order they are fetched and loaded, with their compute
// units: the preprocessor always on the CPU, the others as configured.
QList<AsrModels::ModelSpec> downloadSpecs(const ModelConfiguration &configuration)
{
    QList<AsrModels::ModelSpec> specs;
    // The order matters to load, which takes the first two entries as preprocessor and encoder.
    specs.append({ModelNames::ASR::preprocessorFile, ComputeUnits::cpuOnly});
    specs.append({ModelNames::ASR::encoderFile, configuration.computeUnits});
    specs.append({ModelNames::ASR::decoderFile, configuration.computeUnits});
    specs.append({ModelNames::ASR::jointFile, configuration.computeUnits});
    return specs;
}

} // namespace

AsrModelsError AsrModelsError::modelNotFound(QString name, QString location)
{
    AsrModelsError e(Kind::modelNotFound);
    e.m_name = std::move(name);
    e.m_location = std::move(location);
    return e;
}

AsrModelsError AsrModelsError::loadingFailed(QString message)
{
    AsrModelsError e(Kind::loadingFailed);
    e.m_message = std::move(message);
    return e;
}

QString AsrModelsError::localizedDescription() const
{
    // A missing model is described by name and location, a failed load by its message; each
    // factory fills only the fields its own text needs.
    if (m_kind == Kind::modelNotFound)
        return QStringLiteral("ASR model '") + m_name + QStringLiteral("' not found at: ") + m_location;
    return QStringLiteral("Failed to load ASR models: ") + m_message;
}

const AppLogger &AsrModels::logger()
{
    static const AppLogger logger(QStringLiteral("AsrModels"));
    return logger;
}

Repo AsrModels::repository(AsrModelVersion version)
{
    return version == AsrModelVersion::v2 ? Repo::parakeetV2 : Repo::parakeet;
}

QString AsrModels::computeUnitsName(ComputeUnits units)
{
    switch (units) {
    case ComputeUnits::cpuOnly:
        return QStringLiteral("cpuOnly");
    case ComputeUnits::cpuAndGPU:
        return QStringLiteral("cpuAndGPU");
    case ComputeUnits::all:
        return QStringLiteral("all");
    case ComputeUnits::cpuAndNeuralEngine:
        return QStringLiteral("cpuAndNeuralEngine");
    }
    // Reached only by a value outside the four named ones, which is then shown as its number.
    return QStringLiteral("unknown(%1)").arg(int(units));
}

ModelConfiguration AsrModels::defaultConfiguration()
{
    ModelConfiguration configuration;
    configuration.allowLowPrecisionAccumulationOnGPU = true;
    configuration.computeUnits = ComputeUnits::cpuAndNeuralEngine;
    return configuration;
}

// Only works out the path; nothing is created on disk here.
QString AsrModels::defaultCacheDirectory(AsrModelVersion version)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(dataHome).filePath(
        QStringLiteral("Voxtide/Models/") + RepoInfo::folderName(repository(version)));
}

// Gives the parent of the model folder: "/data/Models/a" leads to "/data/Models". cleanPath first
// drops a trailing slash, since with "/data/Models/a/" absolutePath would otherwise return the
// folder itself.
QString AsrModels::cacheRoot(const QString &folder)
{
    return QFileInfo(QDir::cleanPath(folder)).absolutePath();
}

// Keeps just the parent of the given folder and adds the repository's own folder name. The last
// part of the caller's path therefore has no effect on where models are looked for.
QString AsrModels::repositoryFolder(const QString &folder, AsrModelVersion version)
{
    return QDir(cacheRoot(folder)).filePath(RepoInfo::folderName(repository(version)));
}

// Tests presence only, for each required model and the vocabulary; a damaged file still counts as
// there and shows up when it is loaded.
bool AsrModels::modelsExist(const QString &folder, AsrModelVersion version)
{
    const QDir repo(repositoryFolder(folder, version));
    const auto &required = ModelNames::ASR::requiredModels();
    return std::all_of(required.cbegin(), required.cend(), [&](const QString &name) {
        return QFileInfo::exists(repo.filePath(name));
    }) && QFileInfo::exists(repo.filePath(ModelNames::ASR::vocabularyFile));
}

// Loads the named models and, if that fails, deletes the repository's cache and tries a second
// time. An error from the second attempt goes to the caller.
QCoro::Task<QHash<QString, std::shared_ptr<Model>>> AsrModels::guardedLoad(
    Repo repository, QStringList names, QString cacheRoot, ComputeUnits units)
{
    const AppLogger &hubLogger = DownloadUtils::logger();
    SystemInfo::logHostEnvironmentOnce(hubLogger);
    // C++ does not allow co_await inside a catch handler, so the handlers only store the exception
    // and the retry stands after them.
    std::exception_ptr firstError;
    try {
        co_return co_await DownloadUtils::loadModels(repository, names, cacheRoot, units);
    } catch (const tovella::ml::ModelError &error) {
        // Without a runtime for compiled models a fresh download cannot load
        // either: keep the cache rather than fetch it again for nothing.
        if (error.code() == tovella::ml::ModelError::Code::noRuntime)
            throw;
        firstError = std::current_exception();
    } catch (...) {
        firstError = std::current_exception();
    }
    hubLogger.warning(QStringLiteral("First load failed: ") + localizedDescription(firstError));
    hubLogger.info(QStringLiteral("Deleting cache and re-downloading…"));
    // Removes the whole repository folder, not just the files of the models asked for, so what
    // earlier calls fetched into it goes too.
    removeFolder(QDir(cacheRoot).filePath(RepoInfo::folderName(repository)));
    co_return co_await DownloadUtils::loadModels(repository, names, cacheRoot, units);
}

QCoro::Task<QString> AsrModels::download(std::optional<QString> folder, bool force, AsrModelVersion version)
{
    const QString modelFolder = folder.value_or(defaultCacheDirectory(version));
    logger().info(QStringLiteral("Downloading ASR models to: ") + modelFolder);

    // With force the folder is cleared without asking whether its contents are complete; without
    // it, a complete set ends the call here and no model is loaded.
    if (force) {
        // exists follows links and is false for one whose target is gone, so links are tested
        // separately.
        if (QFileInfo::exists(modelFolder) || QFileInfo(modelFolder).isSymLink()) {
            const QFileInfo info(modelFolder);
            // Only a real directory is emptied recursively. A link, even to a directory, is
            // removed as a link, and its target stays.
            const bool removed = info.isDir() && !info.isSymLink() ? QDir(modelFolder).removeRecursively()
                                                                   : QFile::remove(modelFolder);
            if (!removed)
                throw PlatformError(PlatformError::fileDomain, PlatformError::fileWriteUnknown,
                    QStringLiteral("Could not remove ") + modelFolder, modelFolder);
        }
    } else if (modelsExist(modelFolder, version)) {
        logger().info(QStringLiteral("ASR models already present at: ") + modelFolder);
        co_return modelFolder;
    }

    const QString root = cacheRoot(modelFolder);
    const Repo repo = repository(version);
    const QList<DownloadSpec> specs = downloadSpecs(defaultConfiguration());
    // Loading is what fetches the files here, and the result is dropped at once, so the models are
    // not all held in memory together.
    for (const DownloadSpec &spec : specs)
        (void)co_await guardedLoad(repo, QStringList(spec.fileName), root, spec.computeUnits);

    // The hub client counts a repository as complete once its compiled models
    // are there; a vocabulary lost on its own would otherwise fail every load.
    const QString repoFolder = repositoryFolder(modelFolder, version);
    if (!QFileInfo::exists(QDir(repoFolder).filePath(ModelNames::ASR::vocabularyFile))) {
        logger().info(
            QStringLiteral("Vocabulary missing at ") + repoFolder + QStringLiteral(", fetching it"));
        co_await DownloadUtils::downloadRepo(repo, root);
    }

    logger().info(QStringLiteral("Successfully downloaded ASR models"));
    co_return modelFolder;
}

// Works in two phases: preprocessor and encoder are loaded one by one, as their compute units can
// differ, then decoder and joint in one call with the configured units. A configuration passed by
// the caller replaces the default as a whole, but the preprocessor stays on the CPU.
QCoro::Task<AsrModels> AsrModels::load(
    QString folder, std::optional<ModelConfiguration> configuration, AsrModelVersion version)
{
    logger().info(QStringLiteral("Loading ASR models from: ") + folder);
    const ModelConfiguration config = configuration.value_or(defaultConfiguration());
    const QString root = cacheRoot(folder);
    const Repo repo = repository(version);

    std::shared_ptr<Model> preprocessor;
    std::shared_ptr<Model> encoder;
    const QList<ModelSpec> firstPhase = downloadSpecs(config).mid(0, 2);
    for (int i = 0; i < firstPhase.size(); ++i) {
        const ModelSpec &spec = firstPhase[i];
        const auto models = co_await guardedLoad(repo, QStringList(spec.fileName), root, spec.computeUnits);
        // A model that is absent or null is passed over here without an error; the check after the
        // loop catches it for both.
        if (models.contains(spec.fileName) && models.value(spec.fileName)) {
            (i == 0 ? preprocessor : encoder) = models.value(spec.fileName);
            logger().info(QStringLiteral("Loaded ") + spec.fileName + QStringLiteral(" with compute units: ")
                + computeUnitsName(spec.computeUnits));
        }
    }
    if (!preprocessor || !encoder)
        throw AsrModelsError::loadingFailed(QStringLiteral("Failed to load preprocessor or encoder model"));

    const QStringList secondPhase = QStringList(ModelNames::ASR::decoderFile) << ModelNames::ASR::jointFile;
    const auto decoding = co_await guardedLoad(repo, secondPhase, root, config.computeUnits);
    // value gives a null pointer for a name that is not in the map, so one test covers both absent
    // and null.
    if (!decoding.value(ModelNames::ASR::decoderFile) || !decoding.value(ModelNames::ASR::jointFile))
        throw AsrModelsError::loadingFailed(QStringLiteral("Failed to load decoder or joint model"));

    AsrModels set;
    set.preprocessor = preprocessor;
    set.encoder = encoder;
    set.decoder = decoding.value(ModelNames::ASR::decoderFile);
    set.joint = decoding.value(ModelNames::ASR::jointFile);
    set.configuration = config;
    // Read after the models, because loading them may have replaced the repository folder. If this
    // throws, the models loaded so far are released with the set.
    set.vocabulary = loadVocabulary(folder, version);
    set.version = version;
    logger().info(QStringLiteral("Successfully loaded all ASR models with optimized compute units"));
    co_return set;
}

// Reads a JSON object whose keys are token ids and whose values are the pieces. A missing file
// gives modelNotFound, while an unreadable one or broken JSON gives loadingFailed.
QHash<qint64, QString> AsrModels::loadVocabulary(const QString &folder, AsrModelVersion version)
{
    const QString path = QDir(repositoryFolder(folder, version)).filePath(ModelNames::ASR::vocabularyFile);
    if (!QFileInfo::exists(path)) {
        logger().warning(QStringLiteral("Vocabulary file not found at ") + path
            + QStringLiteral(". Please ensure the vocab file is downloaded with the models."));
        throw AsrModelsError::modelNotFound(ModelNames::ASR::vocabularyFile, path);
    }
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw VocabularyReadError(QStringLiteral("Could not read the file: ") + file.errorString());
        QJsonParseError parseError {};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError)
            throw VocabularyReadError(QStringLiteral("Invalid JSON (%1 at offset %2)")
                                          .arg(parseError.errorString())
                                          .arg(parseError.offset));
        QHash<qint64, QString> vocabulary;
        const QJsonObject object = document.object();
        // All or nothing: a document that is not an object, or a single value that is not a
        // string, leaves the vocabulary empty without an error. {"0": "a", "1": 2} thus yields no
        // tokens at all.
        const bool allText = document.isObject()
            && std::all_of(
                object.constBegin(), object.constEnd(), [](const auto &v) { return v.isString(); });
        if (allText) {
            for (auto it = object.begin(); it != object.end(); ++it) {
                const auto id = parseTokenId(it.key());
                // A key that is not a number is skipped by itself, and the other entries are kept.
                if (id)
                    vocabulary.insert(*id, it.value().toString());
            }
        }
        logger().info(QStringLiteral("Loaded vocabulary with %1 tokens from ").arg(vocabulary.size()) + path);
        return vocabulary;
    } catch (const VocabularyReadError &error) {
        // The exact cause goes to the log only; the caller receives the general message below.
        logger().error(QStringLiteral("Failed to load or parse vocabulary file at ") + path
            + QStringLiteral(": ") + error.localizedDescription());
        throw AsrModelsError::loadingFailed(QStringLiteral("Vocabulary parsing failed"));
    }
}

} // namespace voxtide
