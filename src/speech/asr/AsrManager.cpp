/*
 * Turns recordings into text with four models that initialize has to supply first. A file is
 * measured, then either converted in memory or read through a disk-backed source; samples that fit
 * one window are padded and decoded here, and longer ones go to a chunk processor that is handed
 * this object. Each window passes through preprocessor, encoder and token decoder on a worker, and
 * the decoded tokens then become text, timings and a confidence. The two decoder states live
 * across calls, so successful runs through the file and sample entry points end by priming both
 * again.
 */
#include "AsrManager.h"

#include "ChunkProcessor.h"
#include "MLArrayCache.h"
#include "TdtDecoderV3.h"

#include "speech/models/AudioFile.h"
#include "speech/models/StreamingAudioSourceFactory.h"

#include "platform/ml/Worker.h"

#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

using tovella::ml::DataType;
using tovella::ml::DictionaryFeatureProvider;
using tovella::ml::FeatureProvider;
using tovella::ml::FeatureValue;
using tovella::ml::Model;
using tovella::ml::MultiArray;
using tovella::ml::PredictionOptions;

namespace voxtide {

namespace {

// U+2581, the block character that stands for a space inside vocabulary pieces.
const QChar wordMarker(0x2581);

// Writes only the first element, so the shape must hold exactly one, as {1} and {1, 1} do; the
// value is narrowed to 32 bits.
std::shared_ptr<MultiArray> int32Scalar(qint64 value, const QList<qint64> &shape)
{
    auto array = MultiArray::create(shape, DataType::Int32);
    static_cast<qint32 *>(array->dataPointer())[0] = qint32(value);
    return array;
}

// Narrower than QString::trimmed: line breaks and other white space at the ends stay. A text of
// blanks alone drives begin up to end and gives an empty string.
QString trimSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Takes the piece by value because replace works in place, and the vocabulary's own entry must
// keep its marker.
QString withSpaces(QString piece)
{
    return piece.replace(wordMarker, QLatin1Char(' '));
}

// The clock is steady, so a change of the system time during a run cannot distort the result.
double secondsSince(AsrManager::Clock::time_point start)
{
    return std::chrono::duration<double>(AsrManager::Clock::now() - start).count();
}

} // namespace

AsrManager::AsrManager(ASRConfig config)
    : m_logger(QStringLiteral("ASR"))
    , m_config(std::move(config))
    , m_microphoneDecoderState(TdtDecoderState::makeOrFail())
    , m_systemDecoderState(TdtDecoderState::makeOrFail())
{
    // Arrays of the shapes every transcription needs, made ahead of it on the
    // shared pool so that construction does not wait.
    QThreadPool::globalInstance()->start([] {
        // The task captures nothing of this object, so it may still run after the manager is
        // destroyed.
        sharedMLArrayCache().preWarm({
            {{1, windowSamples}, DataType::Float32},
            {{1}, DataType::Int32},
            {{2, 1, 640}, DataType::Float32},
        });
    });
}

AsrManager::~AsrManager() = default;

// Returns the member itself, not a copy, so decoding with the result changes what the next call
// for that source starts from.
TdtDecoderState &AsrManager::decoderState(AudioSource source)
{
    return source == AudioSource::system ? m_systemDecoderState : m_microphoneDecoderState;
}

bool AsrManager::isAvailable() const
{
    if (!m_encoderModel || !m_decoderModel || !m_jointModel)
        return false;
    // The encoder pointer is set only by initialize, which adopts a set as well, so in effect all
    // four models are needed for a true result.
    return !m_asrModels || m_preprocessorModel;
}

QCoro::Task<void> AsrManager::initialize(AsrModels models)
{
    m_logger.info(QStringLiteral("Initializing AsrManager with provided models"));
    m_preprocessorModel = models.preprocessor;
    m_encoderModel = models.encoder;
    m_decoderModel = models.decoder;
    m_jointModel = models.joint;
    m_vocabulary = models.vocabulary;
    // Moved last, because the lines above still copy from models.
    m_asrModels = std::move(models);
    m_logger.info(QStringLiteral("Token duration optimization model loaded successfully"));
    m_logger.info(QStringLiteral("AsrManager initialized successfully with provided models"));
    co_return;
}

// Made on first use and kept; callers get a reference to the member, which windowPass copies so
// that a pass does not depend on this object.
const PredictionOptions &AsrManager::predictionOptions()
{
    if (!m_predictionOptions)
        m_predictionOptions = PredictionOptions {};
    return *m_predictionOptions;
}

std::shared_ptr<DictionaryFeatureProvider> AsrManager::makeFeatureProvider(
    const QList<QPair<QString, std::shared_ptr<MultiArray>>> &features)
{
    auto provider = std::make_shared<DictionaryFeatureProvider>();
    for (const auto &[name, array] : features)
        provider->setArray(name, array);
    return provider;
}

// Describes a single step of the decoder: one target token, 0, with length 1, and the two state
// arrays passed in by shared pointer.
std::shared_ptr<DictionaryFeatureProvider> AsrManager::prepareDecoderInput(
    std::shared_ptr<MultiArray> hiddenState, std::shared_ptr<MultiArray> cellState) const
{
    return makeFeatureProvider({
        {QStringLiteral("targets"), int32Scalar(0, {1, 1})},
        {QStringLiteral("target_length"), int32Scalar(1, {1})},
        {QStringLiteral("h_in"), std::move(hiddenState)},
        {QStringLiteral("c_in"), std::move(cellState)},
    });
}

// The array takes the size of samples, while length may name a smaller part of it as real audio.
// For a padded window of 240000 samples with 32000 valid ones, the array is {1, 240000} and
// audio_length is 32000. Without a length the whole array counts.
QCoro::Task<std::shared_ptr<DictionaryFeatureProvider>> AsrManager::preparePreprocessorInput(
    const std::vector<float> &samples, std::optional<int> length)
{
    const qint64 n = qint64(samples.size());
    auto audio = sharedMLArrayCache().getArray({1, n}, DataType::Float32);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (n > 0)
        std::memcpy(audio->dataPointer(), samples.data(), size_t(n) * sizeof(float));
    auto audioLength = int32Scalar(length.value_or(int(n)), {1});
    co_return makeFeatureProvider({
        {QStringLiteral("audio_signal"), std::move(audio)},
        {QStringLiteral("audio_length"), std::move(audioLength)},
    });
}

// Matches the encoder's declared input names against what is at hand. If the preprocessor produced
// them all, its output is passed on unchanged; otherwise a new provider is put together name by
// name, and a name found in neither place ends the pass with an error.
std::shared_ptr<const FeatureProvider> AsrManager::prepareEncoderInput(const Model &encoder,
    std::shared_ptr<const FeatureProvider> preprocessorOutput,
    std::shared_ptr<const FeatureProvider> preprocessorInput)
{
    const QStringList names = encoder.inputNames();
    const QSet<QString> available = preprocessorOutput->featureNames();
    if (std::all_of(
            names.begin(), names.end(), [&](const QString &name) { return available.contains(name); }))
        return preprocessorOutput;

    // A QSet has no fixed order, so the names are sorted to keep the error text the same from run
    // to run.
    auto sortedNames = [](const QSet<QString> &set) {
        QStringList list(set.begin(), set.end());
        list.sort();
        return list.join(QStringLiteral(", "));
    };
    auto input = std::make_shared<DictionaryFeatureProvider>();
    for (const QString &name : names) {
        // The preprocessor's output wins when both sides know the name; its input only fills the
        // gaps.
        if (auto value = preprocessorOutput->featureValue(name))
            input->set(name, *value);
        else if (auto fallback = preprocessorInput->featureValue(name))
            input->set(name, *fallback);
        else
            throw ASRError::processingFailed(QStringLiteral("Missing required encoder input: ") + name
                + QStringLiteral(". Available inputs: ") + sortedNames(available) + QStringLiteral(", ")
                + QStringLiteral("fallback inputs: ") + sortedNames(preprocessorInput->featureNames()));
    }
    return input;
}

QCoro::Task<void> AsrManager::initializeDecoderState(TdtDecoderState &state)
{
    // Checked before the reset, so that a missing decoder leaves the state as it was.
    if (!m_decoderModel)
        throw ASRError::notInitialized();
    state.reset();
    auto input = prepareDecoderInput(state.hiddenState, state.cellState);
    // This local pointer keeps the model alive across the suspension, even if initialize replaces
    // the member meanwhile.
    auto decoder = m_decoderModel;
    auto output = co_await decoder->predictionAsync(input, predictionOptions());
    state.update(*output);
}

// Joins the pieces first and trims once at the end, so that markers inside the text remain as gaps
// between words: the pieces "▁he", "llo" and "▁you" give " hello you" and then "hello you". With
// an empty timings list only the text is of use, which is how transcribeWithState calls it.
std::pair<QString, QList<TokenTiming>> AsrManager::tokensToText(
    const QList<int> &tokenIds, const QList<TokenTiming> &timings) const
{
    if (tokenIds.isEmpty())
        return {};
    QString joined;
    QList<TokenTiming> emitted;
    for (qsizetype i = 0; i < tokenIds.size(); ++i) {
        // Unknown ids are skipped, but i still counts them, so each later token keeps its own
        // timing. If the second of three ids is unknown, timings 0 and 2 are returned.
        const auto piece = m_vocabulary.constFind(tokenIds[i]);
        if (piece == m_vocabulary.constEnd() || piece->isEmpty())
            continue;
        joined += *piece;
        if (i < timings.size()) {
            TokenTiming timing = timings[i];
            timing.token = withSpaces(*piece);
            timing.tokenId = tokenIds[i];
            emitted.append(std::move(timing));
        }
    }
    return {trimSpacesAndTabs(withSpaces(joined)), emitted};
}

// Gives each token the time from its own frame to the start of the next token, but at least one
// frame. Frames 10, 10 and 14 start at 0.80, 0.80 and 1.12 s and end at 0.88, 1.12 and 1.20 s. The
// last token has no follower and gets one frame.
QList<TokenTiming> AsrManager::makeTokenTimings(
    const QList<int> &tokenIds, const QList<int> &frames, const QList<float> &confidences) const
{
    if (tokenIds.isEmpty() || frames.size() != tokenIds.size() || confidences.size() != tokenIds.size())
        return {};
    // Indices are sorted instead of the lists, so that id, frame and confidence stay together. The
    // stable sort keeps tokens of the same frame in the order they were decoded.
    std::vector<qsizetype> order(size_t(tokenIds.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return frames[a] < frames[b]; });

    QList<TokenTiming> timings;
    timings.reserve(tokenIds.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const qsizetype i = order[k];
        const double start = frames[i] * frameSeconds;
        double end = start + frameSeconds;
        if (k + 1 < order.size())
            end = std::max(end, frames[order[k + 1]] * frameSeconds);
        const auto piece = m_vocabulary.constFind(tokenIds[i]);
        // An unknown id keeps its timing under a placeholder such as "token_57", whereas
        // tokensToText drops it, so the timings can hold more entries than the text has pieces.
        const QString text = piece != m_vocabulary.constEnd() ? withSpaces(*piece)
                                                              : QStringLiteral("token_%1").arg(tokenIds[i]);
        timings.append(TokenTiming {text, tokenIds[i], start, end, confidences[i]});
    }
    return timings;
}

float AsrManager::calculateConfidence(
    const QString &text, int tokenCount, const QList<float> &confidences) const
{
    if (text.trimmed().isEmpty())
        return 0.1f;
    if (!confidences.isEmpty() && confidences.size() == tokenCount) {
        float sum = 0;
        for (float confidence : confidences)
            sum += confidence;
        const float mean = sum / float(confidences.size());
        // NaN is tested by name because it compares false with 0.1 and would pass through std::min
        // unchanged. A mean of 0.05 is raised to 0.1, and the confidences 0.9 and 0.7 give 0.8.
        if (std::isnan(mean) || mean < 0.1f)
            return 0.1f;
        return std::min(mean, 1.0f);
    }
    m_logger.warning(QStringLiteral("Expected token confidences but got none - this should not happen"));
    return 0.5f;
}

// Gathers shared pointers to the models and copies of the settings, so a pass already made keeps
// its models if initialize runs again. It asks for all four models and the adopted set, since run
// uses each model without a check.
AsrManager::WindowPass AsrManager::windowPass()
{
    if (!m_preprocessorModel || !m_encoderModel || !m_decoderModel || !m_jointModel || !m_asrModels)
        throw ASRError::notInitialized();
    WindowPass pass;
    pass.m_preprocessor = m_preprocessorModel;
    pass.m_encoder = m_encoderModel;
    pass.m_decoder = m_decoderModel;
    pass.m_joint = m_jointModel;
    pass.m_options = predictionOptions();
    // A copy, so that the blank id of a v2 model goes to this decoder alone and config() still
    // reports what the caller set.
    ASRConfig decoderConfig = m_config;
    if (m_asrModels->version == AsrModelVersion::v2)
        decoderConfig.tdtConfig.blankId = 1024;
    pass.m_tdt = std::make_shared<TdtDecoderV3>(AppLogger(QStringLiteral("TDT")), decoderConfig);
    return pass;
}

// Wraps the caller's array as it is, without the copy that preparePreprocessorInput makes from a
// vector.
std::shared_ptr<const FeatureProvider> AsrManager::WindowPass::audioInput(
    std::shared_ptr<MultiArray> audio, int validSampleCount)
{
    return makeFeatureProvider({
        {QStringLiteral("audio_signal"), std::move(audio)},
        {QStringLiteral("audio_length"), int32Scalar(validSampleCount, {1})},
    });
}

// Blocks until all three stages are done, so it belongs on a worker. The pass itself is const;
// what changes is decoderState, which the decoder receives by reference.
AsrManager::WindowResult AsrManager::WindowPass::run(
    const std::shared_ptr<const FeatureProvider> &preprocessorInput, qint64 validSamples,
    std::optional<int> validFrameCount, TdtDecoderState &decoderState, int contextFrames, bool isFinalChunk,
    int frameOffset) const
{
    auto preprocessorOutput = m_preprocessor->prediction(*preprocessorInput, m_options);
    auto encoderInput = prepareEncoderInput(*m_encoder, preprocessorOutput, preprocessorInput);
    auto encoderOutput = m_encoder->prediction(*encoderInput, m_options);

    auto encoded = TdtDecoderV3::extractFeatureArray(
        *encoderOutput, QStringLiteral("encoder"), QStringLiteral("Invalid encoder output"));
    auto encodedLength = TdtDecoderV3::extractFeatureArray(
        *encoderOutput, QStringLiteral("encoder_length"), QStringLiteral("Invalid encoder output length"));
    // The length is read from element 0 below, so an empty array has to be refused first.
    if (encodedLength->count() < 1)
        throw ASRError::processingFailed(QStringLiteral("Invalid encoder output length"));
    const int encoderFrameCount = int(encodedLength->value(0));
    // Rounds up, so that a partly filled last frame is decoded too: 20000 samples give (20000 +
    // 1279) / 1280 = 16 frames. An explicit frame count from the caller takes precedence.
    const int framesToDecode
        = validFrameCount.value_or(int((validSamples + samplesPerFrame - 1) / samplesPerFrame));

    WindowResult result;
    result.hypothesis = m_tdt->decode(std::move(encoded), encoderFrameCount, framesToDecode, *m_decoder,
        *m_joint, decoderState, contextFrames, isFinalChunk, frameOffset);
    result.encoderFrameCount = encoderFrameCount;
    return result;
}

// Owns the samples, which keeps them alive while the input array is filled. The decoder state is
// only referenced and must outlive the returned task.
QCoro::Task<AsrManager::WindowResult> AsrManager::runWindow(std::vector<float> samples,
    std::optional<int> validSampleCount, std::optional<int> validFrameCount, TdtDecoderState &decoderState,
    int contextFrames, bool isFinalChunk, int frameOffset)
{
    std::shared_ptr<const FeatureProvider> preprocessorInput
        = co_await preparePreprocessorInput(samples, validSampleCount);
    const WindowPass pass = windowPass();
    const qint64 validSamples = validSampleCount.value_or(int(samples.size()));
    // The three models run one after another on one worker, so the caller's
    // thread stays free and a window costs one hand-over, not one a model.
    auto runPass = [&] {
        return pass.run(preprocessorInput, validSamples, validFrameCount, decoderState, contextFrames,
            isFinalChunk, frameOffset);
    };
    co_return co_await tovella::ml::runOnWorker(std::move(runPass));
}

QCoro::Task<ASRResult> AsrManager::transcribeWithState(std::vector<float> samples, TdtDecoderState &state)
{
    if (!isAvailable())
        throw ASRError::notInitialized();
    const qint64 n = qint64(samples.size());
    if (n < minimumSamples)
        throw ASRError::invalidAudioData();
    const auto start = Clock::now();
    // Exactly 240000 samples still fit one window; one more takes the chunked road.
    if (n > windowSamples)
        co_return co_await transcribeLongSamples(std::move(samples), start);

    qint64 validSamples = n;
    // Rounds the length up to whole encoder frames, so 20000 samples become 20480. Near the end of
    // the window this can overshoot: 239400 would become 240640, more than the window holds, and
    // the true length is kept instead.
    const qint64 aligned = (n + samplesPerFrame - 1) / samplesPerFrame * samplesPerFrame;
    if (aligned > n && aligned <= windowSamples)
        validSamples = aligned;
    // The model window has a fixed size, so the rest is filled with silence; validSamples tells
    // the models where the audio ends.
    samples.resize(size_t(windowSamples), 0.0f);

    auto window = co_await runWindow(std::move(samples), int(validSamples), std::nullopt, state, 0, false, 0);
    // Taken before the text is built, so it covers padding and the window pass but not the token
    // conversion below.
    const double processingTime = secondsSince(start);
    const TdtHypothesis &hypothesis = window.hypothesis;

    ASRResult result;
    result.text = tokensToText(hypothesis.ySequence, {}).first;
    result.tokenTimings
        = makeTokenTimings(hypothesis.ySequence, hypothesis.timestamps, hypothesis.tokenConfidences);
    result.confidence
        = calculateConfidence(result.text, int(hypothesis.ySequence.size()), hypothesis.tokenConfidences);
    // Uses the length before rounding and padding: 20000 samples at 16 kHz are 1.25 s, not the 15
    // s of the window.
    result.duration = double(n) / m_config.sampleRate;
    result.processingTime = processingTime;
    co_return result;
}

QCoro::Task<ASRResult> AsrManager::transcribeLongSamples(std::vector<float> samples, Clock::time_point start)
{
    ChunkProcessor processor;
    // The count must be read before the next line moves the samples away.
    processor.totalSamples = qint64(samples.size());
    processor.sampleSource = std::make_shared<ArrayAudioSampleSource>(std::move(samples));
    processor.sampleRate = 16000;
    processor.overlapSeconds = 2.0;
    processor.melContextSamples = 1280;
    // The caller's start time is handed on, so that the time already spent counts as well.
    co_return co_await processor.process(*this, start);
}

// Primes both states one after the other, whichever of them the last run used, so neither carries
// text over into the next recording.
QCoro::Task<void> AsrManager::reprimeDecoderStates()
{
    co_await initializeDecoderState(m_microphoneDecoderState);
    co_await initializeDecoderState(m_systemDecoderState);
}

QCoro::Task<ASRResult> AsrManager::transcribeSamples(std::vector<float> samples, AudioSource source)
{
    auto result = co_await transcribeWithState(std::move(samples), decoderState(source));
    co_await reprimeDecoderStates();
    co_return result;
}

// Reading and converting a recording takes a while (a fifth of a second for
// half a minute at 48 kHz), so the file work runs on a worker, as the models
// do, and the caller's thread stays free.
QCoro::Task<ASRResult> AsrManager::transcribeFile(QString path, AudioSource source)
{
    if (m_config.streamingEnabled) {
        // The lambda copies the path and rate, so the worker touches nothing of this object.
        // Scaling by the rates estimates the converted length without converting: 2880000 frames
        // at 48 kHz become 960000 at 16 kHz, above the default threshold of 480000, while ten
        // seconds give 160000 and stay in memory.
        auto estimateLength = [path, rate = m_config.sampleRate] {
            AudioFile file(path);
            const double ratio = double(rate) / file.processingFormat().sampleRate;
            return qint64(std::ceil(ratio * double(file.length())));
        };
        const qint64 estimate = co_await tovella::ml::runOnWorker(std::move(estimateLength));
        // A length equal to the threshold stays in memory. The source argument plays no part on
        // the long road.
        if (estimate > m_config.streamingThreshold)
            co_return co_await transcribeLongFile(path);
    }
    auto convert = [path, converter = m_audioConverter] { return converter.resampleFile(path); };
    auto samples = co_await tovella::ml::runOnWorker(std::move(convert));
    co_return co_await transcribeSamples(std::move(samples), source);
}

QCoro::Task<ASRResult> AsrManager::transcribeLongFile(QString path)
{
    // Checked before the file is touched, so missing models cost no conversion.
    if (!isAvailable())
        throw ASRError::notInitialized();
    const auto start = Clock::now();
    auto makeSource = [path, rate = m_config.sampleRate] {
        StreamingAudioSourceFactory factory;
        return std::make_shared<DiskBackedAudioSampleSource>(factory.makeDiskBackedSource(path, rate));
    };
    auto source = co_await tovella::ml::runOnWorker(std::move(makeSource));
    // From here on each way out has to call cleanup: too little audio, a failed run and a finished
    // one.
    if (source->sampleCount() < minimumSamples) {
        source->cleanup();
        throw ASRError::invalidAudioData();
    }

    ChunkProcessor processor;
    processor.sampleSource = source;
    processor.totalSamples = source->sampleCount();
    processor.sampleRate = 16000;
    processor.overlapSeconds = 2.0;
    processor.melContextSamples = 1280;
    // Declared outside the try block because it is returned only after the cleanup and the
    // priming.
    ASRResult result;
    try {
        result = co_await processor.process(*this, start);
    } catch (...) {
        // Cleans up, then passes the same exception on, so callers see the processor's own error.
        source->cleanup();
        throw;
    }
    source->cleanup();
    co_await reprimeDecoderStates();
    co_return result;
}

} // namespace voxtide
