#pragma once

#include "speech/models/AppLogger.h"
#include "speech/models/Repo.h"
#include "speech/models/SpeechError.h"

#include "platform/ml/Model.h"

#include <QHash>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace voxtide {

enum class AsrModelVersion { v2, v3 };

class AsrModelsError : public Error
{
public:
    enum class Kind { modelNotFound, loadingFailed };

    static AsrModelsError modelNotFound(QString name, QString location);
    static AsrModelsError loadingFailed(QString message);

    Kind kind() const { return m_kind; }
    QString name() const { return m_name; }
    QString location() const { return m_location; }
    QString message() const { return m_message; }
    QString localizedDescription() const override;

private:
    explicit AsrModelsError(Kind kind)
        : m_kind(kind)
    { }
    Kind m_kind;
    QString m_name;
    QString m_location;
    QString m_message;
};

// The loaded recognition model set: preprocessor, encoder, decoder and joint
// network, the configuration they were loaded with, the vocabulary and the
// model version. Type-level operations put a version's repository into the
// model cache and load a set from it.
struct AsrModels
{
    std::shared_ptr<tovella::ml::Model> encoder;
    std::shared_ptr<tovella::ml::Model> preprocessor;
    std::shared_ptr<tovella::ml::Model> decoder;
    std::shared_ptr<tovella::ml::Model> joint;
    tovella::ml::ModelConfiguration configuration;
    QHash<qint64, QString> vocabulary;
    AsrModelVersion version = AsrModelVersion::v3;

    // One model of the download and load lists.
    struct ModelSpec
    {
        QString fileName;
        tovella::ml::ComputeUnits computeUnits;
    };
    using DownloadSpec = ModelSpec;

    // Returns the model folder, complete on disk. folder defaults to defaultCacheDirectory(version).
    static QCoro::Task<QString> download(std::optional<QString> folder = std::nullopt, bool force = false,
        AsrModelVersion version = AsrModelVersion::v3);
    static QCoro::Task<AsrModels> load(QString folder,
        std::optional<tovella::ml::ModelConfiguration> configuration = std::nullopt,
        AsrModelVersion version = AsrModelVersion::v3);
    // Whether the repository folder holds the four compiled models and the vocabulary.
    static bool modelsExist(const QString &folder, AsrModelVersion version);
    static QHash<qint64, QString> loadVocabulary(const QString &folder, AsrModelVersion version);
    // $XDG_DATA_HOME (or ~/.local/share)/Voxtide/Models/<repository folder>
    static QString defaultCacheDirectory(AsrModelVersion version);
    // CPU and the neural accelerator, low-precision accumulation allowed.
    static tovella::ml::ModelConfiguration defaultConfiguration();

    static Repo repository(AsrModelVersion version);
    // "cpuOnly", "cpuAndGPU", "all", "cpuAndNeuralEngine", or "unknown(n)".
    static QString computeUnitsName(tovella::ml::ComputeUnits units);
    // The model folder's parent, which the hub client calls the cache directory.
    static QString cacheRoot(const QString &folder);
    // The repository's folder next to the model folder (the model folder itself
    // in the default layout).
    static QString repositoryFolder(const QString &folder, AsrModelVersion version);

    static const AppLogger &logger();

private:
    static QCoro::Task<QHash<QString, std::shared_ptr<tovella::ml::Model>>> guardedLoad(
        Repo repository, QStringList names, QString cacheRoot, tovella::ml::ComputeUnits units);
};

} // namespace voxtide
