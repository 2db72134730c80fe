#pragma once

#include "platform/ml/FeatureProvider.h"

#include <QHash>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <mutex>

namespace tovella::ml {

// Where a model may run. The raw values are fixed: callers store and print them.
enum class ComputeUnits : int { cpuOnly = 0, cpuAndGPU = 1, all = 2, cpuAndNeuralEngine = 3 };

struct ModelConfiguration
{
    ComputeUnits computeUnits = ComputeUnits::all;
    bool allowLowPrecisionAccumulationOnGPU = false;
};

struct PredictionOptions
{
    // Arrays the model writes the outputs of these names into, instead of new ones.
    QHash<QString, std::shared_ptr<MultiArray>> outputBackings;
};

// A model as a backend loaded it.
class ModelEngine
{
public:
    virtual ~ModelEngine();
    virtual QStringList inputNames() const = 0;
    virtual QStringList outputNames() const = 0;
    // Computes the outputs. The engine may write straight into options'
    // output backings; Model copies into them otherwise.
    virtual std::shared_ptr<FeatureProvider> predict(
        const FeatureProvider &inputs, const PredictionOptions &options)
        = 0;
};

// Knows how to load one kind of compiled model folder.
class ModelBackend
{
public:
    virtual ~ModelBackend();
    virtual bool canLoad(const QString &modelFolder) const = 0;
    // Throws (ModelError or its own error) when the folder cannot be loaded.
    virtual std::unique_ptr<ModelEngine> load(
        const QString &modelFolder, const ModelConfiguration &configuration) const = 0;
};

// The process-wide list of backends that Model::load asks, newest first.
class ModelRuntime
{
public:
    static void registerBackend(std::shared_ptr<ModelBackend> backend);
    static void unregisterBackend(const std::shared_ptr<ModelBackend> &backend);
    static QList<std::shared_ptr<ModelBackend>> backends();
};

// A compiled model loaded from its folder. Predictions on one model run one at a time.
class Model : public std::enable_shared_from_this<Model>
{
public:
    // Loads the compiled model folder through the first registered backend that
    // takes it. Throws ModelError when the folder is missing or no backend can load it.
    static std::shared_ptr<Model> load(const QString &modelFolder, const ModelConfiguration &configuration);

    QString path() const { return m_path; }
    ModelConfiguration configuration() const { return m_configuration; }
    QStringList inputNames() const;
    QStringList outputNames() const;

    // Runs the model on the calling thread.
    std::shared_ptr<FeatureProvider> prediction(
        const FeatureProvider &inputs, const PredictionOptions &options = {});
    // Runs the model on a worker thread; the coroutine resumes on the caller's thread.
    QCoro::Task<std::shared_ptr<FeatureProvider>> predictionAsync(
        std::shared_ptr<const FeatureProvider> inputs, PredictionOptions options = {});

private:
    Model(QString path, ModelConfiguration configuration, std::unique_ptr<ModelEngine> engine);

    QString m_path;
    ModelConfiguration m_configuration;
    std::unique_ptr<ModelEngine> m_engine;
    std::mutex m_mutex;
    // The last prediction's output backings, without the null ones.
    struct Backings
    {
        QHash<QString, std::shared_ptr<MultiArray>> source;
        QList<std::pair<QString, std::shared_ptr<MultiArray>>> named;
        QHash<QString, std::shared_ptr<MultiArray>> nonNull;
    } m_backings;
};

} // namespace tovella::ml
