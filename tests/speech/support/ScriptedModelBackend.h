#pragma once

#include "platform/ml/Model.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

namespace voxtide::test {

// A model backend for tests: it loads any compiled model folder ("*.mlmodelc")
// as a scripted model with the inputs, outputs and prediction the test gives
// for that folder name, records every load, and fails loads when told to.
class ScriptedModelBackend : public tovella::ml::ModelBackend
{
public:
    using Predict = std::function<std::shared_ptr<tovella::ml::FeatureProvider>(
        const tovella::ml::FeatureProvider &inputs, const tovella::ml::PredictionOptions &options)>;

    struct Script
    {
        QStringList inputs;
        QStringList outputs;
        Predict predict;
    };

    struct Load
    {
        QString folder;
        QString name; // the folder's file name, e.g. "Encoder.mlmodelc"
        tovella::ml::ComputeUnits computeUnits;
        bool allowLowPrecisionAccumulationOnGPU;
        bool succeeded;
    };

    void setScript(const QString &modelName, Script script);
    // The next count loads of that model fail with a load error.
    void failLoads(
        const QString &modelName, int count, const QString &text = QStringLiteral("Scripted load failure"));
    // Loads of that model fail unless check(folder) passes (for example, a file is there).
    void requireFile(const QString &modelName, const QString &relativePath);

    QList<Load> loads() const;
    QList<Load> loads(const QString &modelName) const;
    void clearLoads();

    bool canLoad(const QString &modelFolder) const override;
    std::unique_ptr<tovella::ml::ModelEngine> load(
        const QString &modelFolder, const tovella::ml::ModelConfiguration &configuration) const override;

private:
    mutable std::mutex m_mutex;
    QHash<QString, Script> m_scripts;
    mutable QHash<QString, QPair<int, QString>> m_failures;
    QHash<QString, QString> m_requiredFiles;
    mutable QList<Load> m_loads;
};

// Registers a scripted backend with the model runtime while it lives.
class ScopedScriptedBackend
{
public:
    ScopedScriptedBackend();
    ~ScopedScriptedBackend();
    ScriptedModelBackend *operator->() const { return m_backend.get(); }
    ScriptedModelBackend &backend() const { return *m_backend; }

private:
    std::shared_ptr<ScriptedModelBackend> m_backend;
};

} // namespace voxtide::test
