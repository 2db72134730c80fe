#pragma once

#include "speech/asr/ASRConfig.h"
#include "speech/asr/ASRError.h"
#include "speech/asr/ASRResult.h"
#include "speech/asr/AsrModels.h"
#include "speech/asr/TdtDecoderState.h"
#include "speech/asr/TdtDecoderV3.h"
#include "speech/models/AppLogger.h"
#include "speech/models/AudioConverter.h"

#include "platform/ml/FeatureProvider.h"
#include "platform/ml/Model.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace voxtide {

// Which of the recogniser's decoder states an in-memory transcription uses.
enum class AudioSource { microphone, system };

// The engine's batch recogniser: adopts a loaded model set once, then turns
// recordings into text one at a time. Not thread-safe; one transcription at a
// time. Asynchronous operations resume on the caller's thread.
class AsrManager
{
public:
    using Clock = std::chrono::steady_clock;

    // Samples of one model window (15 s), the shortest input (1 s) and one encoder frame (80 ms).
    static constexpr int windowSamples = 240000;
    static constexpr int minimumSamples = 16000;
    static constexpr int samplesPerFrame = 1280;
    static constexpr double frameSeconds = 0.08;

    // Throws ASRError.processingFailed "Failed to allocate decoder state: ..."
    // when the decoder states cannot be allocated.
    explicit AsrManager(ASRConfig config = ASRConfig::default_());
    ~AsrManager();
    AsrManager(const AsrManager &) = delete;
    AsrManager &operator=(const AsrManager &) = delete;

    const ASRConfig &config() const { return m_config; }
    const AppLogger &logger() const { return m_logger; }
    const AudioConverter &audioConverter() const { return m_audioConverter; }
    const std::optional<AsrModels> &asrModels() const { return m_asrModels; }
    const QHash<qint64, QString> &vocabulary() const { return m_vocabulary; }
    TdtDecoderState &microphoneDecoderState() { return m_microphoneDecoderState; }
    TdtDecoderState &systemDecoderState() { return m_systemDecoderState; }
    TdtDecoderState &decoderState(AudioSource source);

    // Encoder, decoder and joint present, and the preprocessor too once a model set is adopted.
    bool isAvailable() const;
    // Adopts the model set (models and vocabulary). Validates nothing.
    QCoro::Task<void> initialize(AsrModels models);

    // The entry point of the application: in memory up to the streaming
    // threshold, through a disk-backed source above it.
    QCoro::Task<ASRResult> transcribeFile(QString path, AudioSource source = AudioSource::microphone);
    // 16 kHz mono samples. Re-primes both decoder states after success.
    QCoro::Task<ASRResult> transcribeSamples(
        std::vector<float> samples, AudioSource source = AudioSource::microphone);
    // The disk-backed, chunked road.
    QCoro::Task<ASRResult> transcribeLongFile(QString path);
    // One window from the given state (changed in place), or chunks for more
    // than one window (the state is then left alone).
    QCoro::Task<ASRResult> transcribeWithState(std::vector<float> samples, TdtDecoderState &state);

    struct WindowResult
    {
        TdtHypothesis hypothesis;
        int encoderFrameCount = 0;
    };
    // The window pass: preprocessor, encoder and decoder over one padded window.
    QCoro::Task<WindowResult> runWindow(std::vector<float> samples, std::optional<int> validSampleCount,
        std::optional<int> validFrameCount, TdtDecoderState &decoderState, int contextFrames,
        bool isFinalChunk, int frameOffset);
    // One window pass, run synchronously wherever its owner likes: the models
    // and settings are taken from the recogniser when the pass is made.
    class WindowPass
    {
    public:
        // The preprocessor's input for audio already in a [1, samples] array.
        static std::shared_ptr<const tovella::ml::FeatureProvider> audioInput(
            std::shared_ptr<tovella::ml::MultiArray> audio, int validSampleCount);
        // Preprocessor, encoder and decoder over one padded window.
        WindowResult run(const std::shared_ptr<const tovella::ml::FeatureProvider> &preprocessorInput,
            qint64 validSamples, std::optional<int> validFrameCount, TdtDecoderState &decoderState,
            int contextFrames, bool isFinalChunk, int frameOffset) const;

    private:
        friend class AsrManager;
        std::shared_ptr<tovella::ml::Model> m_preprocessor;
        std::shared_ptr<tovella::ml::Model> m_encoder;
        std::shared_ptr<tovella::ml::Model> m_decoder;
        std::shared_ptr<tovella::ml::Model> m_joint;
        tovella::ml::PredictionOptions m_options;
        std::shared_ptr<TdtDecoderV3> m_tdt;
    };
    // Throws ASRError.notInitialized when a model is missing.
    WindowPass windowPass();

    // Text of the known, non-empty pieces (word markers as spaces, spaces and
    // tabs trimmed) and the timings of those tokens that have one.
    std::pair<QString, QList<TokenTiming>> tokensToText(
        const QList<int> &tokenIds, const QList<TokenTiming> &timings) const;
    // Timings sorted by frame; empty when the lists differ in length.
    QList<TokenTiming> makeTokenTimings(
        const QList<int> &tokenIds, const QList<int> &frames, const QList<float> &confidences) const;
    // The result's confidence: 0.1 for an empty text, the clamped mean of the
    // token confidences, or 0.5 (with a warning) when they do not match the tokens.
    float calculateConfidence(const QString &text, int tokenCount, const QList<float> &confidences) const;

    // Resets the state and runs the decoder once from zeros.
    QCoro::Task<void> initializeDecoderState(TdtDecoderState &state);
    QCoro::Task<std::shared_ptr<tovella::ml::DictionaryFeatureProvider>> preparePreprocessorInput(
        const std::vector<float> &samples, std::optional<int> length = std::nullopt);
    std::shared_ptr<tovella::ml::DictionaryFeatureProvider> prepareDecoderInput(
        std::shared_ptr<tovella::ml::MultiArray> hiddenState,
        std::shared_ptr<tovella::ml::MultiArray> cellState) const;
    static std::shared_ptr<const tovella::ml::FeatureProvider> prepareEncoderInput(
        const tovella::ml::Model &encoder,
        std::shared_ptr<const tovella::ml::FeatureProvider> preprocessorOutput,
        std::shared_ptr<const tovella::ml::FeatureProvider> preprocessorInput);
    static std::shared_ptr<tovella::ml::DictionaryFeatureProvider> makeFeatureProvider(
        const QList<QPair<QString, std::shared_ptr<tovella::ml::MultiArray>>> &features);
    // The options of every prediction this recogniser makes (no output backings).
    const tovella::ml::PredictionOptions &predictionOptions();

private:
    QCoro::Task<ASRResult> transcribeLongSamples(std::vector<float> samples, Clock::time_point start);
    QCoro::Task<void> reprimeDecoderStates();

    AppLogger m_logger;
    ASRConfig m_config;
    AudioConverter m_audioConverter;
    std::shared_ptr<tovella::ml::Model> m_preprocessorModel;
    std::shared_ptr<tovella::ml::Model> m_encoderModel;
    std::shared_ptr<tovella::ml::Model> m_decoderModel;
    std::shared_ptr<tovella::ml::Model> m_jointModel;
    std::optional<AsrModels> m_asrModels;
    QHash<qint64, QString> m_vocabulary;
    TdtDecoderState m_microphoneDecoderState;
    TdtDecoderState m_systemDecoderState;
    std::optional<tovella::ml::PredictionOptions> m_predictionOptions;
};

} // namespace voxtide
