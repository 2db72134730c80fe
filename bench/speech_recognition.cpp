// The recogniser's own work with stand-in models that cost next to nothing:
// framing, the decoding loop, chunking and merging, and text, for an hour of
// audio (target: under 1% of the audio's duration); the decoding loop's cost
// per emitted token; and the merge of two chunks whose overlaps hold 1,000
// tokens each.

#include "AwaitTask.h"

#include "speech/asr/AsrManager.h"
#include "speech/asr/ChunkProcessor.h"
#include "speech/asr/TdtDecoderV3.h"

#include "platform/ml/Model.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace tovella::ml;
using namespace voxtide;

namespace {

constexpr int blank = 8192;

std::shared_ptr<MultiArray> arrayIn(const FeatureProvider &provider, const char *name)
{
    return provider.featureValue(QString::fromLatin1(name))->multiArrayValue();
}

// Writes the outputs straight into the caller's backings where there are any.
std::shared_ptr<MultiArray> backing(
    const PredictionOptions &options, const char *name, QList<qint64> shape, DataType type)
{
    auto it = options.outputBackings.constFind(QString::fromLatin1(name));
    return it != options.outputBackings.cend() ? *it : MultiArray::create(shape, type);
}

// Stand-ins: the encoder marks each frame with the global frame number taken
// from the numbered samples; the joint emits a token on every third global
// frame (about four tokens a second) and blanks elsewhere.
class BenchEngine : public ModelEngine
{
public:
    explicit BenchEngine(QString name)
        : m_name(std::move(name))
    {
        m_encoded = MultiArray::create({1, 1024, 188}, DataType::Float32);
        m_encodedLength = MultiArray::create({1}, DataType::Int32);
        m_encodedLength->setValue(0, 188);
        m_decoded = MultiArray::create({1, 640, 1}, DataType::Float32);
    }
    QStringList inputNames() const override
    {
        if (m_name == u"Encoder")
            return {QStringLiteral("audio_signal"), QStringLiteral("audio_length")};
        return {};
    }
    QStringList outputNames() const override { return {}; }
    std::shared_ptr<FeatureProvider> predict(
        const FeatureProvider &inputs, const PredictionOptions &options) override
    {
        auto out = std::make_shared<DictionaryFeatureProvider>();
        if (m_name == u"Preprocessor") {
            out->setArray(QStringLiteral("audio_signal"), arrayIn(inputs, "audio_signal"));
        } else if (m_name == u"Encoder") {
            const auto audio = arrayIn(inputs, "audio_signal");
            const auto *samples = static_cast<const float *>(audio->dataPointer());
            auto *frames = static_cast<float *>(m_encoded->dataPointer());
            for (qint64 t = 0; t < 188; ++t)
                frames[t] = t * 1280 < audio->count() ? samples[t * 1280] / 1280.0f : -1;
            out->setArray(QStringLiteral("encoder"), m_encoded);
            out->setArray(QStringLiteral("encoder_length"), m_encodedLength);
        } else if (m_name == u"Decoder") {
            out->setArray(QStringLiteral("decoder"), m_decoded);
            out->setArray(QStringLiteral("h_out"), backing(options, "h_out", {2, 1, 640}, DataType::Float32));
            out->setArray(QStringLiteral("c_out"), backing(options, "c_out", {2, 1, 640}, DataType::Float32));
        } else {
            const auto step = arrayIn(inputs, "encoder_step");
            const int frame = int(static_cast<const float *>(step->dataPointer())[0]);
            const bool token = frame >= 0 && frame % 3 == 0;
            auto id = backing(options, "token_id", {1, 1, 1}, DataType::Int32);
            auto prob = backing(options, "token_prob", {1, 1, 1}, DataType::Float32);
            auto duration = backing(options, "duration", {1, 1, 1}, DataType::Int32);
            static_cast<qint32 *>(id->dataPointer())[0] = token ? 100 + frame % 500 : blank;
            static_cast<float *>(prob->dataPointer())[0] = 0.9f;
            static_cast<qint32 *>(duration->dataPointer())[0] = 1;
            out->setArray(QStringLiteral("token_id"), id);
            out->setArray(QStringLiteral("token_prob"), prob);
            out->setArray(QStringLiteral("duration"), duration);
        }
        return out;
    }

private:
    QString m_name;
    std::shared_ptr<MultiArray> m_encoded;
    std::shared_ptr<MultiArray> m_encodedLength;
    std::shared_ptr<MultiArray> m_decoded;
};

class BenchBackend : public ModelBackend
{
public:
    bool canLoad(const QString &folder) const override
    {
        return folder.endsWith(QStringLiteral(".mlmodelc"));
    }
    std::unique_ptr<ModelEngine> load(const QString &folder, const ModelConfiguration &) const override
    {
        return std::make_unique<BenchEngine>(QFileInfo(folder).completeBaseName());
    }
};

AsrModels &benchModels()
{
    static QTemporaryDir folder;
    static AsrModels models = [] {
        ModelRuntime::registerBackend(std::make_shared<BenchBackend>());
        AsrModels set;
        auto load = [](const char *name) {
            const QString path
                = QDir(folder.path()).filePath(QString::fromLatin1(name) + QStringLiteral(".mlmodelc"));
            QDir().mkpath(path);
            return Model::load(path, {});
        };
        set.preprocessor = load("Preprocessor");
        set.encoder = load("Encoder");
        set.decoder = load("Decoder");
        set.joint = load("JointDecision");
        for (int id = 100; id < 600; ++id)
            set.vocabulary.insert(id, QStringLiteral("\u2581w%1").arg(id));
        return set;
    }();
    return models;
}

void BM_HourOfAudio(benchmark::State &state)
{
    const qint64 seconds = state.range(0);
    std::vector<float> audio(static_cast<size_t>(seconds * 16000));
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = float(i);
    AsrManager manager;
    tovella::test::awaitTask(manager.initialize(benchModels()));
    qsizetype words = 0;
    for (auto _ : state) {
        std::vector<float> samples = audio;
        const auto start = std::chrono::steady_clock::now();
        const ASRResult result
            = tovella::test::awaitTask(manager.transcribeSamples(std::move(samples)), 3'600'000);
        const double elapsed
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        words = result.tokenTimings->size();
        state.counters["percent_of_audio"] = elapsed / double(seconds) * 100;
    }
    state.counters["audio_s"] = double(seconds);
    state.counters["tokens"] = double(words);
}
BENCHMARK(BM_HourOfAudio)->Arg(3600)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(2);

void BM_DecodingLoopPerToken(benchmark::State &state)
{
    // A window in which the joint answers a token on every frame: 150 tokens
    // (the per-call cap) and their 150 prediction-network steps.
    AsrModels &models = benchModels();
    auto encoded = MultiArray::create({1, 1024, 188}, DataType::Float32);
    TdtDecoderV3 decoder(AppLogger(QStringLiteral("TDT")), ASRConfig::default_());
    auto decoderState = TdtDecoderState::make();
    qint64 tokens = 0;
    for (auto _ : state) {
        decoderState.reset();
        const auto hypothesis
            = decoder.decode(encoded, 188, 188, *models.decoder, *models.joint, decoderState, 0, false, 0);
        tokens += hypothesis.ySequence.size();
    }
    state.counters["ns_per_token"] = benchmark::Counter(
        double(tokens) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodingLoopPerToken)->Unit(benchmark::kMicrosecond);

void BM_MergeOverlap(benchmark::State &state)
{
    // 1,000 tokens on each side of one wide overlap. Identical lists merge on
    // one contiguous run; lists that agree only on every other token fall back
    // to the common-subsequence table.
    const bool interleaved = state.range(0) == 1;
    ChunkProcessor processor;
    processor.overlapSeconds = 200;
    QList<ChunkProcessor::Token> left;
    QList<ChunkProcessor::Token> right;
    for (int i = 0; i < 1000; ++i) {
        left.append({100 + i % 7, 1000 + i, 0.9f});
        right.append({interleaved && i % 2 ? 900 + i % 5 : 100 + i % 7, 1000 + i + 1, 0.8f});
    }
    right.append({1, 2500, 0.9f});
    qsizetype merged = 0;
    for (auto _ : state)
        merged = processor.mergeChunks(left, right).size();
    state.counters["merged_tokens"] = double(merged);
}
BENCHMARK(BM_MergeOverlap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
