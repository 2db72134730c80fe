/*
 * Finds a backend for a compiled model folder, keeps the engine it returns and runs predictions
 * through it. The backend list is process-wide and guarded by one mutex; load() walks a copy of
 * it, and the first backend that accepts the folder decides the outcome. prediction() holds the
 * model's own mutex from the engine call until the outputs are copied into the caller's backings,
 * because callers share both the engine and the cached backing list. predictionAsync() runs the
 * same function on a worker, so it takes the same lock.
 */
#include "Model.h"

#include "platform/ml/ModelError.h"
#include "platform/ml/Worker.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tovella::ml {

namespace {

// A function-local static is built on first use, so a backend registered from a static initializer
// elsewhere still finds a ready mutex.
std::mutex &registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

QList<std::shared_ptr<ModelBackend>> &registry()
{
    static QList<std::shared_ptr<ModelBackend>> backends;
    return backends;
}

// Gives the caller's output backings the values the engine computed, and hands
// out the backing arrays under those names.
class BackedOutputs : public FeatureProvider
{
public:
    BackedOutputs(
        std::shared_ptr<FeatureProvider> outputs, QHash<QString, std::shared_ptr<MultiArray>> backings)
        : m_outputs(std::move(outputs))
        , m_backings(std::move(backings))
    { }
    QSet<QString> featureNames() const override
    {
        QSet<QString> names = m_outputs->featureNames();
        for (auto it = m_backings.cbegin(); it != m_backings.cend(); ++it)
            names.insert(it.key());
        return names;
    }
    std::optional<FeatureValue> featureValue(const QString &name) const override
    {
        auto it = m_backings.constFind(name);
        // A backing wins over the engine's own array of that name, so the caller reads the memory
        // it supplied.
        if (it != m_backings.cend())
            return FeatureValue::fromMultiArray(*it);
        return m_outputs->featureValue(name);
    }

private:
    std::shared_ptr<FeatureProvider> m_outputs;
    QHash<QString, std::shared_ptr<MultiArray>> m_backings;
};

} // namespace

ModelEngine::~ModelEngine() = default;
ModelBackend::~ModelBackend() = default;

void ModelRuntime::registerBackend(std::shared_ptr<ModelBackend> backend)
{
    std::lock_guard lock(registryMutex());
    registry().prepend(std::move(backend));
}

void ModelRuntime::unregisterBackend(const std::shared_ptr<ModelBackend> &backend)
{
    std::lock_guard lock(registryMutex());
    registry().removeAll(backend);
}

QList<std::shared_ptr<ModelBackend>> ModelRuntime::backends()
{
    std::lock_guard lock(registryMutex());
    // The caller gets a copy, so load() can call into backends without holding the lock, and a
    // backend unregistered meanwhile stays alive through the copied pointers.
    return registry();
}

Model::Model(QString path, ModelConfiguration configuration, std::unique_ptr<ModelEngine> engine)
    : m_path(std::move(path))
    , m_configuration(configuration)
    , m_engine(std::move(engine))
{ }

std::shared_ptr<Model> Model::load(const QString &modelFolder, const ModelConfiguration &configuration)
{
    const QFileInfo info(modelFolder);
    if (!info.exists())
        throw ModelError(ModelError::Code::invalidModel,
            QStringLiteral("No compiled model at %1").arg(QDir::toNativeSeparators(modelFolder)));
    if (!info.isDir())
        throw ModelError(ModelError::Code::invalidModel,
            QStringLiteral("%1 is not a compiled model folder").arg(QDir::toNativeSeparators(modelFolder)));

    for (const auto &backend : ModelRuntime::backends()) {
        if (!backend->canLoad(modelFolder))
            continue;
        std::unique_ptr<ModelEngine> engine = backend->load(modelFolder, configuration);
        // A backend that accepted the folder but returned null ends the search; later backends are
        // not tried.
        if (!engine)
            throw ModelError(ModelError::Code::loadFailed,
                QStringLiteral("The model at %1 could not be loaded").arg(modelFolder));
        // The constructor is private, so make_shared cannot reach it. Ownership by a shared_ptr is
        // what lets predictionAsync() call shared_from_this().
        return std::shared_ptr<Model>(new Model(modelFolder, configuration, std::move(engine)));
    }
    throw ModelError(ModelError::Code::noRuntime,
        QStringLiteral("No model runtime on this system can run the compiled model at %1")
            .arg(QDir::toNativeSeparators(modelFolder)));
}

QStringList Model::inputNames() const
{
    return m_engine->inputNames();
}

QStringList Model::outputNames() const
{
    return m_engine->outputNames();
}

std::shared_ptr<FeatureProvider> Model::prediction(
    const FeatureProvider &inputs, const PredictionOptions &options)
{
    std::lock_guard lock(m_mutex);
    std::shared_ptr<FeatureProvider> outputs = m_engine->predict(inputs, options);
    if (!outputs)
        throw ModelError(ModelError::Code::predictionFailed,
            QStringLiteral("The model at %1 produced no outputs").arg(m_path));
    if (options.outputBackings.isEmpty())
        return outputs;

    // A decoding loop passes the same backings on every call: their flat list
    // is kept while the caller's table is the one it was made from. Holding a
    // copy of that table makes any change to the caller's detach it, so a
    // changed table never matches.
    if (!options.outputBackings.isSharedWith(m_backings.source)) {
        m_backings.source = options.outputBackings;
        m_backings.named.clear();
        m_backings.nonNull.clear();
        for (auto it = options.outputBackings.cbegin(); it != options.outputBackings.cend(); ++it) {
            // A null backing is left out, so that name keeps the engine's own array. The list
            // serves the loop below, the hash goes to BackedOutputs.
            if (!it.value())
                continue;
            m_backings.named.append({it.key(), it.value()});
            m_backings.nonNull.insert(it.key(), it.value());
        }
    }

    bool writtenInPlace = true;
    for (const auto &[name, backing] : std::as_const(m_backings.named)) {
        const auto value = outputs->featureValue(name);
        const auto produced = value ? value->multiArrayValue() : nullptr;
        if (!produced)
            throw ModelError(ModelError::Code::predictionFailed,
                QStringLiteral("The model has no array output named %1").arg(name));
        // The same object means the engine wrote straight into the backing. Another array object
        // over the same memory still goes through the copy.
        if (produced == backing)
            continue;
        // Only the element counts must agree, not the shapes: a [1, 6] output fits a [2, 3]
        // backing and fills it in row-major order.
        if (produced->count() != backing->count())
            throw ModelError(ModelError::Code::predictionFailed,
                QStringLiteral("Output %1 has shape %2, its backing array %3")
                    .arg(name, produced->shapeDescription(), backing->shapeDescription()));
        backing->copyFrom(*produced);
        writtenInPlace = false;
    }
    // An engine that wrote into every backing already hands them out under their names.
    if (writtenInPlace)
        return outputs;
    // The result holds its own copy of the table, so a later prediction that clears the cache does
    // not change its names. The arrays stay shared with the caller.
    return std::make_shared<BackedOutputs>(std::move(outputs), m_backings.nonNull);
}

QCoro::Task<std::shared_ptr<FeatureProvider>> Model::predictionAsync(
    std::shared_ptr<const FeatureProvider> inputs, PredictionOptions options)
{
    // Not a coroutine itself: the worker task owns everything the prediction needs.
    auto self = shared_from_this();
    // Copying the options only shares the hash's data, so the isSharedWith() test in prediction()
    // still matches when the caller reuses its table.
    auto job = [self, inputs = std::move(inputs), options = std::move(options)] {
        return self->prediction(*inputs, options);
    };
    return runOnWorker(std::move(job));
}

} // namespace tovella::ml
