#include "ScriptedModelBackend.h"

#include "platform/ml/Model.h"
#include "platform/ml/ModelError.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <qcoro/qcorotask.h>

using namespace tovella::ml;
using voxtide::test::ScopedScriptedBackend;
using voxtide::test::ScriptedModelBackend;

namespace {

// A model that doubles its input "x" into the output "y", a new array each time.
ScriptedModelBackend::Script doubler(QThread **ranOn = nullptr)
{
    ScriptedModelBackend::Script script;
    script.inputs = {QStringLiteral("x")};
    script.outputs = {QStringLiteral("y")};
    script.predict = [ranOn](const FeatureProvider &inputs, const PredictionOptions &) {
        if (ranOn)
            *ranOn = QThread::currentThread();
        const auto value = inputs.featureValue(QStringLiteral("x"));
        const auto x = value ? value->multiArrayValue() : nullptr;
        if (!x)
            throw ModelError(ModelError::Code::predictionFailed, QStringLiteral("x is missing"));
        auto y = MultiArray::create(x->shape(), DataType::Float32);
        for (qint64 i = 0; i < x->count(); ++i)
            y->setValue(i, 2 * x->value(i));
        auto out = std::make_shared<DictionaryFeatureProvider>();
        out->setArray(QStringLiteral("y"), y);
        return out;
    };
    return script;
}

QString makeModelFolder(const QTemporaryDir &dir, const QString &name)
{
    QDir(dir.path()).mkpath(name);
    return dir.filePath(name);
}

} // namespace

class TestMlRuntime : public QObject
{
    Q_OBJECT

private slots:
    void loadWithoutRuntimeFailsClearly();
    void loadChecksTheFolder();
    void predictsThroughTheBackend();
    void outputBackingsReceiveTheOutputs();
    void asynchronousPredictionRunsOffTheCallersThread();
    void arraysAddressElementsThroughStrides();
    void wrappedMemoryIsReleasedWithTheArray();
    void invalidShapesAreErrorsNotCrashes();
};

void TestMlRuntime::loadWithoutRuntimeFailsClearly()
{
    QTemporaryDir dir;
    const QString folder = makeModelFolder(dir, QStringLiteral("Encoder.mlmodelc"));
    try {
        Model::load(folder, ModelConfiguration {});
        QFAIL("loaded a model without a runtime");
    } catch (const ModelError &error) {
        QCOMPARE(error.code(), ModelError::Code::noRuntime);
        QVERIFY(error.localizedDescription().contains(folder));
        QCOMPARE(QString::fromUtf8(error.what()), error.localizedDescription());
    }
}

void TestMlRuntime::loadChecksTheFolder()
{
    ScopedScriptedBackend backend;
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(ModelError, Model::load(dir.filePath(QStringLiteral("Missing.mlmodelc")), {}));
    QFile plain(dir.filePath(QStringLiteral("Plain.mlmodelc")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY_THROWS_EXCEPTION(ModelError, Model::load(plain.fileName(), {}));
    QCOMPARE(backend->loads().size(), 0);
}

void TestMlRuntime::predictsThroughTheBackend()
{
    ScopedScriptedBackend backend;
    backend->setScript(QStringLiteral("Doubler.mlmodelc"), doubler());
    QTemporaryDir dir;
    ModelConfiguration configuration {ComputeUnits::cpuOnly, true};
    auto model = Model::load(makeModelFolder(dir, QStringLiteral("Doubler.mlmodelc")), configuration);

    QCOMPARE(model->inputNames(), QStringList {QStringLiteral("x")});
    QCOMPARE(backend->loads().size(), 1);
    QCOMPARE(backend->loads()[0].computeUnits, ComputeUnits::cpuOnly);
    QVERIFY(backend->loads()[0].allowLowPrecisionAccumulationOnGPU);

    auto x = MultiArray::create({1, 3}, DataType::Float32);
    for (int i = 0; i < 3; ++i)
        x->setValue(i, i + 1);
    DictionaryFeatureProvider inputs;
    inputs.setArray(QStringLiteral("x"), x);
    const auto y = model->prediction(inputs)->featureValue(QStringLiteral("y"))->multiArrayValue();
    QCOMPARE(y->value(0), 2.0);
    QCOMPARE(y->value(2), 6.0);

    QVERIFY_THROWS_EXCEPTION(ModelError, model->prediction(DictionaryFeatureProvider()));
}

void TestMlRuntime::outputBackingsReceiveTheOutputs()
{
    ScopedScriptedBackend backend;
    backend->setScript(QStringLiteral("Doubler.mlmodelc"), doubler());
    QTemporaryDir dir;
    auto model = Model::load(makeModelFolder(dir, QStringLiteral("Doubler.mlmodelc")), {});

    auto x = MultiArray::create({2, 1, 3}, DataType::Float32);
    for (int i = 0; i < 6; ++i)
        x->setValue(i, i);
    DictionaryFeatureProvider inputs;
    inputs.setArray(QStringLiteral("x"), x);

    // A padded backing: rows 16 elements apart, as aligned arrays are.
    std::vector<float> memory(2 * 16, -1.0f);
    auto backing = MultiArray::wrap(memory.data(), {2, 1, 3}, DataType::Float32, {16, 16, 1},
        qint64(memory.size() * sizeof(float)), nullptr);
    PredictionOptions options;
    options.outputBackings.insert(QStringLiteral("y"), backing);
    const auto outputs = model->prediction(inputs, options);

    QCOMPARE(outputs->featureValue(QStringLiteral("y"))->multiArrayValue(), backing);
    QCOMPARE(memory[0], 0.0f);
    QCOMPARE(memory[2], 4.0f);
    QCOMPARE(memory[3], -1.0f); // padding untouched
    QCOMPARE(memory[16], 6.0f);
    QCOMPARE(memory[18], 10.0f);

    // The same backings again, as a decoding loop passes them: written again.
    x->setValue(5, 7);
    model->prediction(inputs, options);
    QCOMPARE(memory[18], 14.0f);

    // A backing swapped in the same table is checked as the first was.
    auto wrongShape = MultiArray::create({1, 4}, DataType::Float32);
    options.outputBackings.insert(QStringLiteral("y"), wrongShape);
    QVERIFY_THROWS_EXCEPTION(ModelError, model->prediction(inputs, options));
}

void TestMlRuntime::asynchronousPredictionRunsOffTheCallersThread()
{
    ScopedScriptedBackend backend;
    QThread *ranOn = nullptr;
    backend->setScript(QStringLiteral("Doubler.mlmodelc"), doubler(&ranOn));
    QTemporaryDir dir;
    auto model = Model::load(makeModelFolder(dir, QStringLiteral("Doubler.mlmodelc")), {});

    auto inputs = std::make_shared<DictionaryFeatureProvider>();
    auto x = MultiArray::create({4}, DataType::Int32);
    x->setValue(3, 21);
    inputs->setArray(QStringLiteral("x"), x);

    QThread *resumedOn = nullptr;
    const auto outputs = QCoro::waitFor([&]() -> QCoro::Task<std::shared_ptr<FeatureProvider>> {
        auto result = co_await model->predictionAsync(inputs);
        resumedOn = QThread::currentThread();
        co_return result;
    }());
    QCOMPARE(outputs->featureValue(QStringLiteral("y"))->multiArrayValue()->value(3), 42.0);
    QVERIFY(ranOn && ranOn != QThread::currentThread());
    QCOMPARE(resumedOn, QThread::currentThread());

    bool threw = false;
    QCoro::waitFor([&]() -> QCoro::Task<> {
        try {
            co_await model->predictionAsync(std::make_shared<DictionaryFeatureProvider>());
        } catch (const ModelError &error) {
            threw = error.localizedDescription() == QStringLiteral("x is missing");
        }
    }());
    QVERIFY(threw);
}

void TestMlRuntime::arraysAddressElementsThroughStrides()
{
    auto array = MultiArray::create({2, 3}, DataType::Float16);
    QCOMPARE(array->strides(), (QList<qint64> {3, 1}));
    QCOMPARE(array->count(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(array->value(i), 0.0); // zero-filled
    array->setValue(4, 0.5);
    QCOMPARE(array->value(4), 0.5);

    // Reversed time axis: negative strides over memory laid out backwards.
    std::vector<qint32> memory {5, 4, 3, 2, 1, 0};
    auto reversed = MultiArray::wrap(memory.data() + 5, {6}, DataType::Int32, {-1}, 4, nullptr);
    QCOMPARE(reversed->value(0), 0.0);
    QCOMPARE(reversed->value(5), 5.0);

    auto copy = MultiArray::create({6}, DataType::Float64);
    copy->copyFrom(*reversed);
    QCOMPARE(copy->value(1), 1.0);
    QCOMPARE(array->shapeDescription(), QStringLiteral("[2, 3]"));
}

void TestMlRuntime::wrappedMemoryIsReleasedWithTheArray()
{
    int released = 0;
    float storage[4] = {};
    {
        auto array = MultiArray::wrap(storage, {4}, DataType::Float32, {1}, sizeof(storage), [&](void *p) {
            QCOMPARE(p, static_cast<void *>(storage));
            ++released;
        });
        auto shared = array;
        array.reset();
        QCOMPARE(released, 0);
    }
    QCOMPARE(released, 1);
}

void TestMlRuntime::invalidShapesAreErrorsNotCrashes()
{
    QVERIFY_THROWS_EXCEPTION(ModelError, MultiArray::create({2, -1}, DataType::Float32));
    try {
        MultiArray::create({qint64(1) << 40, qint64(1) << 40}, DataType::Float32);
        QFAIL("made an array of 2^80 elements");
    } catch (const ModelError &error) {
        QCOMPARE(error.code(), ModelError::Code::allocationFailed);
    }
    float storage[2] = {};
    QVERIFY_THROWS_EXCEPTION(
        ModelError, MultiArray::wrap(storage, {2}, DataType::Float32, {1, 1}, sizeof(storage), nullptr));
}

QTEST_GUILESS_MAIN(TestMlRuntime)
#include "tst_mlruntime.moc"
