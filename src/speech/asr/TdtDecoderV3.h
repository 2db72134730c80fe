#pragma once

#include "speech/asr/ASRConfig.h"
#include "speech/asr/TdtDecoderState.h"
#include "speech/models/AppLogger.h"

#include "platform/ml/FeatureProvider.h"
#include "platform/ml/Model.h"
#include "platform/ml/MultiArray.h"

#include <memory>

namespace voxtide {

// A read-only strided view over the encoder output, [1, 1024, T] or [1, T, 1024],
// with any strides (negative time strides included).
class EncoderFrameView
{
public:
    static constexpr qint64 expectedHiddenSize = 1024;

    // Throws ASRError.processingFailed for an output it cannot read.
    EncoderFrameView(std::shared_ptr<tovella::ml::MultiArray> array, qint64 validLength);

    qint64 hiddenSize() const { return m_hiddenSize; }
    qint64 count() const { return m_count; }
    int timeAxis() const { return m_timeAxis; }
    int hiddenAxis() const { return m_hiddenAxis; }
    qint64 timeStride() const { return m_timeStride; }
    qint64 hiddenStride() const { return m_hiddenStride; }
    qint64 timeBaseOffset() const { return m_timeBaseOffset; }

    // Copies the frame's hidden values to destination, destinationStride apart.
    void copyFrame(qint64 index, float *destination, qint64 destinationStride) const;
    // Where the frame begins, in elements from the array's data pointer.
    // Throws what copyFrame throws for a frame it cannot read.
    qint64 frameOffset(qint64 index) const;
    // A [1, hidden, 1] view of frame 0 of the array, to be moved from frame
    // to frame with MultiArray::moveView and frameOffset.
    std::shared_ptr<tovella::ml::MultiArray> frameArray() const;

private:
    std::shared_ptr<tovella::ml::MultiArray> m_array;
    qint64 m_hiddenSize = expectedHiddenSize;
    qint64 m_count = 0;
    int m_timeAxis = 2;
    int m_hiddenAxis = 1;
    qint64 m_timeStride = 0;
    qint64 m_hiddenStride = 0;
    qint64 m_timeBaseOffset = 0;
    const float *m_basePointer = nullptr;
    bool m_copyableSizes = true; // hidden size and stride fit 32 bits
};

// The joint network's input: the two step arrays, rewritten before every evaluation.
class ReusableJointInput : public tovella::ml::FeatureProvider
{
public:
    ReusableJointInput(std::shared_ptr<tovella::ml::MultiArray> encoderStep,
        std::shared_ptr<tovella::ml::MultiArray> decoderStep);

    const std::shared_ptr<tovella::ml::MultiArray> &encoderStep() const { return m_encoderStep; }
    const std::shared_ptr<tovella::ml::MultiArray> &decoderStep() const { return m_decoderStep; }

    QSet<QString> featureNames() const override;
    std::optional<tovella::ml::FeatureValue> featureValue(const QString &name) const override;

private:
    std::shared_ptr<tovella::ml::MultiArray> m_encoderStep;
    std::shared_ptr<tovella::ml::MultiArray> m_decoderStep;
};

// Greedy token-and-duration transducer decoding of one window.
class TdtDecoderV3
{
public:
    // Ids after which the cached prediction output is dropped.
    static constexpr int cacheClearingTokens[] = {7883, 7952, 7948};
    static constexpr qint64 decoderHiddenSize = 640;

    TdtDecoderV3(AppLogger logger, ASRConfig config, tovella::ml::PredictionOptions options = {});

    const AppLogger &logger() const { return m_logger; }
    const ASRConfig &config() const { return m_config; }

    // Decodes the window's frames from decoderState, which is changed in place.
    // Runs both models synchronously on the calling thread.
    TdtHypothesis decode(std::shared_ptr<tovella::ml::MultiArray> encoderOutput, int encoderSequenceLength,
        int validFrameCount, tovella::ml::Model &decoderModel, tovella::ml::Model &jointModel,
        TdtDecoderState &decoderState, int contextFrames, bool isFinalChunk, int frameOffset);

    // Copies the 640 values of the prediction network's output into the [1, 640, 1] decoder step.
    static void prepareDecoderProjection(
        const tovella::ml::MultiArray &projection, tovella::ml::MultiArray &decoderStep);
    static std::shared_ptr<tovella::ml::MultiArray> extractFeatureArray(
        const tovella::ml::FeatureProvider &provider, const QString &name, const QString &failureMessage);
    int durationFromBin(int index) const;
    // "1x640x1"
    static QString shapeDescription(const tovella::ml::MultiArray &array);
    // Confidence of a joint probability: 0 when not finite, else clamped to [0, 1].
    static float clampedConfidence(float probability);

private:
    AppLogger m_logger;
    ASRConfig m_config;
    tovella::ml::PredictionOptions m_options;
};

} // namespace voxtide
