/*
 * Serves scripted engines for model folders, so that code which loads models can run without real
 * ones. A test first sets scripts, failures and required files. load() then looks up the folder's
 * last path component in those tables, records the attempt, and either throws or returns an engine
 * that holds its own copy of the script. One mutex guards the tables and the records.
 * ScopedScriptedBackend keeps a backend registered with the model runtime for as long as it lives.
 */
#include "ScriptedModelBackend.h"

#include "platform/ml/ModelError.h"

#include <QDir>
#include <QFileInfo>

namespace voxtide::test {

using namespace tovella::ml;

namespace {

class ScriptedEngine : public ModelEngine
{
public:
    explicit ScriptedEngine(ScriptedModelBackend::Script script)
        : m_script(std::move(script))
    { }
    QStringList inputNames() const override { return m_script.inputs; }
    QStringList outputNames() const override { return m_script.outputs; }
    std::shared_ptr<FeatureProvider> predict(
        const FeatureProvider &inputs, const PredictionOptions &options) override
    {
        // A script without a prediction, such as the default one load() hands out for a name that
        // was not set, reports a ModelError instead of std::bad_function_call.
        if (!m_script.predict)
            throw ModelError(
                ModelError::Code::predictionFailed, QStringLiteral("This scripted model has no prediction"));
        return m_script.predict(inputs, options);
    }

private:
    ScriptedModelBackend::Script m_script;
};

} // namespace

void ScriptedModelBackend::setScript(const QString &modelName, Script script)
{
    std::lock_guard lock(m_mutex);
    m_scripts.insert(modelName, std::move(script));
}

void ScriptedModelBackend::failLoads(const QString &modelName, int count, const QString &text)
{
    std::lock_guard lock(m_mutex);
    m_failures.insert(modelName, {count, text});
}

void ScriptedModelBackend::requireFile(const QString &modelName, const QString &relativePath)
{
    std::lock_guard lock(m_mutex);
    m_requiredFiles.insert(modelName, relativePath);
}

QList<ScriptedModelBackend::Load> ScriptedModelBackend::loads() const
{
    std::lock_guard lock(m_mutex);
    return m_loads;
}

QList<ScriptedModelBackend::Load> ScriptedModelBackend::loads(const QString &modelName) const
{
    // The lock is taken inside loads(), which returns a copy. Holding m_mutex here as well would
    // deadlock, since std::mutex is not recursive.
    QList<Load> out;
    for (const Load &load : loads())
        if (load.name == modelName)
            out << load;
    return out;
}

void ScriptedModelBackend::clearLoads()
{
    std::lock_guard lock(m_mutex);
    m_loads.clear();
}

bool ScriptedModelBackend::canLoad(const QString &modelFolder) const
{
    return modelFolder.endsWith(QLatin1String(".mlmodelc"));
}

std::unique_ptr<ModelEngine> ScriptedModelBackend::load(
    const QString &modelFolder, const ModelConfiguration &configuration) const
{
    const QString name = QFileInfo(modelFolder).fileName();
    std::lock_guard lock(m_mutex);
    Load record {modelFolder, name, configuration.computeUnits,
        configuration.allowLowPrecisionAccumulationOnGPU, false};

    // Scripted failures come before the file check. With a count of 2, two loads throw and the
    // third goes on; the entry then stays at 0 without effect.
    auto failure = m_failures.find(name);
    if (failure != m_failures.end() && failure->first > 0) {
        --failure->first;
        m_loads << record;
        throw ModelError(ModelError::Code::loadFailed, failure->second);
    }
    // Looked up afresh on each load, so a test can let a load fail, create the file and see the
    // next load succeed.
    if (auto required = m_requiredFiles.constFind(name); required != m_requiredFiles.cend()) {
        if (!QFileInfo::exists(QDir(modelFolder).filePath(*required))) {
            m_loads << record;
            throw ModelError(ModelError::Code::loadFailed,
                QStringLiteral("The model at %1 is incomplete").arg(modelFolder));
        }
    }
    // The list takes a copy, so the flag has to be set before the record is appended.
    record.succeeded = true;
    m_loads << record;
    // value() gives an empty Script for an unknown name, so that load succeeds with a model that
    // has no inputs or outputs.
    return std::make_unique<ScriptedEngine>(m_scripts.value(name));
}

ScopedScriptedBackend::ScopedScriptedBackend()
    : m_backend(std::make_shared<ScriptedModelBackend>())
{
    ModelRuntime::registerBackend(m_backend);
}

ScopedScriptedBackend::~ScopedScriptedBackend()
{
    ModelRuntime::unregisterBackend(m_backend);
}

} // namespace voxtide::test
