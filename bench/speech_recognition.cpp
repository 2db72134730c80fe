// The recogniser's own work with stand-in models that cost next to nothing:
// framing, the decoding loop, chunking and merging, and text, for an hour of
// audio (target: under 1% of the audio's duration); the decoding loop's cost
// per emitted token; and the merge of two chunks whose overlaps hold 1,000
// tokens each. Beside each, in the same run, a plain reference does the same
// work with the least around it (the same model calls straight on the
// stand-ins with inputs and output buffers made once, the same result of text,
// per-token timings and confidence, the same merge over plain arrays);
// ratio_to_reference is our time over its.

#include "AwaitTask.h"

#include "speech/asr/AsrManager.h"
#include "speech/asr/ChunkProcessor.h"
#include "speech/asr/TdtDecoderV3.h"

#include "platform/ml/Model.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// The stand-ins called directly, with inputs and output buffers made once:
// what any recogniser of this audio has to spend on the models themselves.
struct ReferenceRecogniser
{
    BenchEngine preprocessor {QStringLiteral("Preprocessor")};
    BenchEngine encoder {QStringLiteral("Encoder")};
    BenchEngine decoder {QStringLiteral("Decoder")};
    BenchEngine joint {QStringLiteral("JointDecision")};
    std::shared_ptr<MultiArray> window = MultiArray::create({1, 240000}, DataType::Float32);
    std::shared_ptr<MultiArray> encoderStep = MultiArray::create({1, 1024, 1}, DataType::Float32);
    std::shared_ptr<MultiArray> decoderStep = MultiArray::create({1, 640, 1}, DataType::Float32);
    std::shared_ptr<MultiArray> tokenId = MultiArray::create({1, 1, 1}, DataType::Int32);
    std::shared_ptr<MultiArray> tokenProb = MultiArray::create({1, 1, 1}, DataType::Float32);
    DictionaryFeatureProvider windowInput;
    DictionaryFeatureProvider jointInput;
    DictionaryFeatureProvider decoderInput;
    PredictionOptions options;
    PredictionOptions jointOptions;
    PredictionOptions decoderOptions;
    const TdtConfig tdt = ASRConfig::default_().tdtConfig;

    ReferenceRecogniser()
    {
        windowInput.setArray(QStringLiteral("audio_signal"), window);
        jointInput.setArray(QStringLiteral("encoder_step"), encoderStep);
        jointInput.setArray(QStringLiteral("decoder_step"), decoderStep);
        jointOptions.outputBackings
            = {{QStringLiteral("token_id"), tokenId}, {QStringLiteral("token_prob"), tokenProb},
                {QStringLiteral("duration"), MultiArray::create({1, 1, 1}, DataType::Int32)}};
        decoderOptions.outputBackings
            = {{QStringLiteral("h_out"), MultiArray::create({2, 1, 640}, DataType::Float32)},
                {QStringLiteral("c_out"), MultiArray::create({2, 1, 640}, DataType::Float32)}};
    }

    // One prediction-network step; its output becomes the joint's decoder step.
    void predict()
    {
        const auto predicted = arrayIn(*decoder.predict(decoderInput, decoderOptions), "decoder");
        std::memcpy(decoderStep->dataPointer(), predicted->dataPointer(), 640 * sizeof(float));
    }

    // The joint's answer for one encoder frame.
    int jointAt(float frame)
    {
        static_cast<float *>(encoderStep->dataPointer())[0] = frame;
        joint.predict(jointInput, jointOptions);
        return static_cast<const qint32 *>(tokenId->dataPointer())[0];
    }
    float confidence() const { return static_cast<const float *>(tokenProb->dataPointer())[0]; }

    struct Kept
    {
        int token;
        int frame;
        float confidence;
    };

    // Frames [first, end) of the window just read, from a fresh state and its
    // opening prediction step; tokens at global frames after lastFrame are
    // kept with their frames and confidences, as a merge by time would keep
    // them. The last window ends as the recogniser's does: a few more joint
    // calls on its closing frames, up to a run of blanks.
    void decodeWindow(
        int first, int end, int frameOffset, bool last, int &lastFrame, std::vector<Kept> &tokens)
    {
        const auto encoded
            = arrayIn(*encoder.predict(*preprocessor.predict(windowInput, options), options), "encoder");
        const auto *frames = static_cast<const float *>(encoded->dataPointer());
        predict();
        for (int t = first; t < end; ++t) {
            const int token = jointAt(frames[t]);
            if (token == blank)
                continue;
            predict();
            if (t + frameOffset > lastFrame) {
                tokens.push_back({token, t + frameOffset, confidence()});
                lastFrame = t + frameOffset;
            }
        }
        if (!last)
            return;
        const int closing[3] = {end, end - 1, std::max(end - 2, 0)};
        int blanks = 0;
        for (int i = 0; i < tdt.maxSymbolsPerStep && blanks < tdt.consecutiveBlankLimit; ++i) {
            const int frame = std::min(closing[i % 3], 187);
            const int token = jointAt(frames[frame]);
            if (token == blank) {
                ++blanks;
                continue;
            }
            predict();
            tokens.push_back({token, frame + frameOffset, confidence()});
            blanks = 0;
        }
    }

    struct Result
    {
        QString text;
        std::vector<TokenTiming> timings;
        float confidence = 0;
    };

    // The same chunk walk as the recogniser: 186-frame windows every 161
    // frames, one frame of left context after the first. It takes the
    // recording as the recogniser does, by value, and lets it go at the end.
    // It answers what the recogniser answers: the text, each token's piece,
    // times and confidence, and the mean confidence.
    Result transcribe(std::vector<float> audio, const QHash<qint64, QString> &vocabulary)
    {
        const qint64 total = qint64(audio.size());
        std::vector<Kept> tokens;
        int lastFrame = -1;
        auto *buffer = static_cast<float *>(window->dataPointer());
        for (qint64 start = 0; start < total; start += 206080) {
            const qint64 context = start == 0 ? 0 : 1280;
            const qint64 readStart = start - context;
            const qint64 count = std::min<qint64>(238080 + context, total - readStart);
            const bool last = start + 238080 >= total;
            std::memcpy(buffer, audio.data() + readStart, size_t(count) * sizeof(float));
            std::memset(buffer + count, 0, size_t(240000 - count) * sizeof(float));
            decodeWindow(int(context / 1280), int((count + 1279) / 1280), int(readStart / 1280), last,
                lastFrame, tokens);
            if (last)
                break;
        }
        Result result;
        result.timings.reserve(tokens.size());
        float sum = 0;
        for (size_t i = 0; i < tokens.size(); ++i) {
            const QString piece = vocabulary.value(tokens[i].token);
            result.text += piece;
            const double start = tokens[i].frame * 0.08;
            const double end
                = i + 1 < tokens.size() ? std::max(start + 0.08, tokens[i + 1].frame * 0.08) : start + 0.08;
            result.timings.push_back({QString(piece).replace(QChar(0x2581), QLatin1Char(' ')),
                tokens[i].token, start, end, tokens[i].confidence});
            sum += tokens[i].confidence;
        }
        result.text = result.text.replace(QChar(0x2581), QLatin1Char(' ')).trimmed();
        result.confidence = tokens.empty() ? 0.1f : std::clamp(sum / float(tokens.size()), 0.1f, 1.0f);
        return result;
    }
};

void BM_HourOfAudio(benchmark::State &state)
{
    const qint64 seconds = state.range(0);
    std::vector<float> audio(static_cast<size_t>(seconds * 16000));
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = float(i);
    AsrManager manager;
    tovella::test::awaitTask(manager.initialize(benchModels()));
    ReferenceRecogniser reference;
    qsizetype words = 0;
    qsizetype referenceWords = 0;
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        // Each side gets its own copy of the recording, made before its clock
        // starts. The reference, like the recogniser, leaves the caller's
        // thread free: it walks the recording on the shared pool and hands
        // the result back once.
        std::vector<float> referenceSamples = audio;
        ReferenceRecogniser::Result referenceResult;
        QSemaphore walked;
        QElapsedTimer timer;
        timer.start();
        QThreadPool::globalInstance()->start([&] {
            referenceResult = reference.transcribe(std::move(referenceSamples), benchModels().vocabulary);
            walked.release();
        });
        walked.acquire();
        theirs += double(timer.nsecsElapsed());
        referenceWords = qsizetype(referenceResult.timings.size());
        std::vector<float> samples = audio;
        timer.restart();
        const ASRResult result
            = tovella::test::awaitTask(manager.transcribeSamples(std::move(samples)), 3'600'000);
        const double elapsed = double(timer.nsecsElapsed()) / 1e9;
        ours += elapsed * 1e9;
        state.SetIterationTime(elapsed);
        words = result.tokenTimings->size();
        state.counters["percent_of_audio"] = elapsed / double(seconds) * 100;
    }
    state.counters["audio_s"] = double(seconds);
    state.counters["tokens"] = double(words);
    state.counters["reference_tokens"] = double(referenceWords);
    state.counters["ratio_to_reference"] = ours / theirs;
}
BENCHMARK(BM_HourOfAudio)->Arg(3600)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(5);

struct Emitted
{
    int token;
    int frame;
    float confidence;
};

void BM_DecodingLoopPerToken(benchmark::State &state)
{
    // A window in which the joint answers a token on every frame: 150 tokens
    // (the per-call cap) and their 150 prediction-network steps.
    AsrModels &models = benchModels();
    auto encoded = MultiArray::create({1, 1024, 188}, DataType::Float32);
    TdtDecoderV3 decoder(AppLogger(QStringLiteral("TDT")), ASRConfig::default_());
    auto decoderState = TdtDecoderState::make();
    ReferenceRecogniser reference;
    const auto *frames = static_cast<const float *>(encoded->dataPointer());
    qint64 tokens = 0;
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        decoderState.reset();
        const auto hypothesis
            = decoder.decode(encoded, 188, 188, *models.decoder, *models.joint, decoderState, 0, false, 0);
        ours += double(timer.nsecsElapsed());
        tokens += hypothesis.ySequence.size();
        // The same calls straight on the stand-ins: the opening prediction
        // step, then a joint call per frame and, for each token kept with its
        // frame and confidence, a prediction step, until one token past the
        // per-call cap.
        state.PauseTiming();
        QList<Emitted> emitted;
        timer.restart();
        reference.predict();
        for (int t = 0; t < 188; ++t) {
            const int token = reference.jointAt(frames[t]);
            if (token == blank)
                continue;
            if (emitted.size() == reference.tdt.maxTokensPerChunk)
                break;
            emitted.append({token, t, reference.confidence()});
            reference.predict();
        }
        theirs += double(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["ns_per_token"] = benchmark::Counter(
        double(tokens) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ratio_to_reference"] = ours / theirs;
}
BENCHMARK(BM_DecodingLoopPerToken)->Unit(benchmark::kMicrosecond);

// The same merge written plainly over arrays of ids and frames: the scan for
// the longest run of pairs matching by id within the tolerance, the
// common-subsequence table when the run covers less than half the left list,
// then the spliced list (matched tokens from the left, the right's tail).
std::vector<ChunkProcessor::Token> referenceMerge(
    const QList<ChunkProcessor::Token> &left, const QList<ChunkProcessor::Token> &right, int toleranceFrames)
{
    const size_t l = size_t(left.size());
    const size_t r = size_t(right.size());
    std::vector<int> leftIds(l), leftFrames(l), rightIds(r), rightFrames(r);
    for (size_t i = 0; i < l; ++i) {
        leftIds[i] = left[qsizetype(i)].token;
        leftFrames[i] = left[qsizetype(i)].timestamp;
    }
    for (size_t j = 0; j < r; ++j) {
        rightIds[j] = right[qsizetype(j)].token;
        rightFrames[j] = right[qsizetype(j)].timestamp;
    }
    auto match = [&](size_t i, size_t j) {
        return leftIds[i] == rightIds[j] && std::abs(leftFrames[i] - rightFrames[j]) < toleranceFrames;
    };
    size_t bestLength = 0;
    size_t bestRight = 0;
    for (size_t i = 0; i < l; ++i)
        for (size_t j = 0; j < r; ++j) {
            if (!match(i, j) || (i > 0 && j > 0 && match(i - 1, j - 1)))
                continue;
            size_t length = 0;
            while (i + length < l && j + length < r && match(i + length, j + length))
                ++length;
            if (length > bestLength) {
                bestLength = length;
                bestRight = j;
            }
        }
    size_t lastRight = bestRight + bestLength - 1;
    if (bestLength < l / 2) {
        std::vector<int> cells((l + 1) * (r + 1), 0);
        for (size_t i = 1; i <= l; ++i)
            for (size_t j = 1; j <= r; ++j)
                cells[i * (r + 1) + j] = match(i - 1, j - 1)
                    ? cells[(i - 1) * (r + 1) + j - 1] + 1
                    : std::max(cells[(i - 1) * (r + 1) + j], cells[i * (r + 1) + j - 1]);
        size_t i = l;
        size_t j = r;
        while (i > 0 && j > 0 && !match(i - 1, j - 1))
            cells[i * (r + 1) + j - 1] >= cells[(i - 1) * (r + 1) + j] ? --j : --i;
        lastRight = j - 1;
    }
    std::vector<ChunkProcessor::Token> out(left.begin(), left.end());
    out.insert(out.end(), right.begin() + qsizetype(lastRight) + 1, right.end());
    return out;
}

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
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        merged = processor.mergeChunks(left, right).size();
        ours += double(timer.nsecsElapsed());
        state.PauseTiming();
        timer.restart();
        benchmark::DoNotOptimize(referenceMerge(left, right, 1250));
        theirs += double(timer.nsecsElapsed());
        state.ResumeTiming();
    }
    state.counters["merged_tokens"] = double(merged);
    state.counters["ratio_to_reference"] = ours / theirs;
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
