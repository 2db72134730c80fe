#include "TdtDecoderV3.h"

#include "ASRError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using tovella::ml::DataType;
using tovella::ml::DictionaryFeatureProvider;
using tovella::ml::FeatureProvider;
using tovella::ml::FeatureValue;
using tovella::ml::Model;
using tovella::ml::MultiArray;

namespace voxtide {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw ASRError::processingFailed(message);
}

bool fitsInt32(qint64 value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

// count floats from source to destination, each side with its own element stride.
void stridedCopy(
    qint64 count, const float *source, qint64 sourceStride, float *destination, qint64 destinationStride)
{
    if (sourceStride == 1 && destinationStride == 1) {
        if (source != destination)
            std::memmove(destination, source, size_t(count) * sizeof(float));
        return;
    }
    for (const float *end = source + count * sourceStride; source != end;
         source += sourceStride, destination += destinationStride)
        *destination = *source;
}

} // namespace

// ----------------------------------------------------------------------------

EncoderFrameView::EncoderFrameView(std::shared_ptr<MultiArray> array, qint64 validLength)
    : m_array(std::move(array))
{
    const QList<qint64> &shape = m_array->shape();
    if (shape.size() != 3)
        fail(QStringLiteral("Invalid encoder output shape: ") + MultiArray::describeShape(shape));
    if (shape[0] != 1)
        fail(QStringLiteral("Unsupported batch dimension: %1").arg(shape[0]));
    if (shape[1] == expectedHiddenSize) {
        m_hiddenAxis = 1;
        m_timeAxis = 2;
    } else if (shape[2] == expectedHiddenSize) {
        m_hiddenAxis = 2;
        m_timeAxis = 1;
    } else {
        fail(QStringLiteral("Encoder hidden size mismatch: ") + MultiArray::describeShape(shape));
    }
    m_hiddenStride = m_array->strides()[m_hiddenAxis];
    m_timeStride = m_array->strides()[m_timeAxis];
    m_count = std::min(shape[m_timeAxis], validLength);
    if (m_count < 1)
        fail(QStringLiteral("Encoder output has no frames"));
    if (m_array->dataType() != DataType::Float32)
        fail(QStringLiteral("Unsupported encoder output type: ")
            + tovella::ml::dataTypeName(m_array->dataType()));
    // Every axis of an array starts at its data pointer, whatever the sign of
    // its stride: frame i lies i time strides from it.
    m_timeBaseOffset = 0;
    m_basePointer = static_cast<const float *>(m_array->dataPointer());
    m_copyableSizes = fitsInt32(m_hiddenSize) && fitsInt32(m_hiddenStride);
}

qint64 EncoderFrameView::frameOffset(qint64 index) const
{
    if (index < 0 || index >= m_count)
        fail(QStringLiteral("Encoder frame index out of range: %1").arg(index));
    if (m_hiddenStride == 0)
        fail(QStringLiteral("Invalid hidden stride: 0"));
    if (!m_copyableSizes) {
        if (!fitsInt32(m_hiddenSize))
            fail(QStringLiteral("Hidden size exceeds supported range"));
        fail(QStringLiteral("Hidden stride exceeds supported range"));
    }
    return index * m_timeStride + m_timeBaseOffset;
}

void EncoderFrameView::copyFrame(qint64 index, float *destination, qint64 destinationStride) const
{
    const float *source = m_basePointer + frameOffset(index);
    if (!fitsInt32(destinationStride))
        fail(QStringLiteral("Destination stride exceeds supported range"));
    stridedCopy(m_hiddenSize, source, m_hiddenStride, destination, destinationStride);
}

std::shared_ptr<MultiArray> EncoderFrameView::frameArray() const
{
    return MultiArray::view(m_array, frameOffset(0), {1, m_hiddenSize, 1},
        {m_hiddenSize * std::abs(m_hiddenStride), m_hiddenStride, 1});
}

// ----------------------------------------------------------------------------

ReusableJointInput::ReusableJointInput(
    std::shared_ptr<MultiArray> encoderStep, std::shared_ptr<MultiArray> decoderStep)
    : m_encoderStep(std::move(encoderStep))
    , m_decoderStep(std::move(decoderStep))
{ }

QSet<QString> ReusableJointInput::featureNames() const
{
    return {QStringLiteral("encoder_step"), QStringLiteral("decoder_step")};
}

std::optional<FeatureValue> ReusableJointInput::featureValue(const QString &name) const
{
    if (name == u"encoder_step")
        return FeatureValue::fromMultiArray(m_encoderStep);
    if (name == u"decoder_step")
        return FeatureValue::fromMultiArray(m_decoderStep);
    return std::nullopt;
}

// ----------------------------------------------------------------------------

TdtDecoderV3::TdtDecoderV3(AppLogger logger, ASRConfig config, tovella::ml::PredictionOptions options)
    : m_logger(std::move(logger))
    , m_config(std::move(config))
    , m_options(std::move(options))
{ }

std::shared_ptr<MultiArray> TdtDecoderV3::extractFeatureArray(
    const FeatureProvider &provider, const QString &name, const QString &failureMessage)
{
    auto value = provider.featureValue(name);
    if (!value || !value->multiArrayValue())
        fail(failureMessage);
    return value->multiArrayValue();
}

int TdtDecoderV3::durationFromBin(int index) const
{
    const QList<int> &bins = m_config.tdtConfig.durationBins;
    if (index < 0 || index >= bins.size())
        fail(QStringLiteral("Duration bin index out of range: %1").arg(index));
    return bins[index];
}

QString TdtDecoderV3::shapeDescription(const MultiArray &array)
{
    QStringList parts;
    for (qint64 size : array.shape())
        parts.append(QString::number(size));
    return parts.join(QLatin1Char('x'));
}

float TdtDecoderV3::clampedConfidence(float probability)
{
    if (!std::isfinite(probability))
        return 0.0f;
    return std::clamp(probability, 0.0f, 1.0f);
}

void TdtDecoderV3::prepareDecoderProjection(const MultiArray &projection, MultiArray &decoderStep)
{
    const QList<qint64> &shape = projection.shape();
    if (shape.size() != 3)
        fail(QStringLiteral("Invalid decoder projection rank: ") + MultiArray::describeShape(shape));
    if (shape[0] != 1)
        fail(QStringLiteral("Unsupported decoder batch dimension: %1").arg(shape[0]));
    if (projection.dataType() != DataType::Float32)
        fail(QStringLiteral("Unsupported decoder projection type: ")
            + tovella::ml::dataTypeName(projection.dataType()));
    const QList<qint64> &stepShape = decoderStep.shape();
    if (decoderStep.dataType() != DataType::Float32 || stepShape.size() != 3 || stepShape[0] != 1
        || stepShape[1] != decoderHiddenSize || stepShape[2] != 1)
        fail(QStringLiteral("Prepared decoder step shape mismatch: ") + shapeDescription(decoderStep));
    int hiddenAxis = 0;
    int timeAxis = 0;
    if (shape[2] == decoderHiddenSize) {
        hiddenAxis = 2;
        timeAxis = 1;
    } else if (shape[1] == decoderHiddenSize) {
        hiddenAxis = 1;
        timeAxis = 2;
    } else {
        fail(QStringLiteral("Decoder projection hidden size mismatch: ") + MultiArray::describeShape(shape));
    }
    if (shape[timeAxis] != 1)
        fail(QStringLiteral("Decoder projection time axis must be 1: ") + MultiArray::describeShape(shape));
    const qint64 destinationStride = decoderStep.strides()[1];
    if (!fitsInt32(destinationStride))
        fail(QStringLiteral("Decoder destination stride exceeds supported range"));

    // Batch and time index are 0, so the first hidden value sits at the data
    // pointer; the last must stay inside the memory behind the array, which a
    // model may have made shorter than its strides claim.
    const qint64 hiddenStride = projection.strides()[hiddenAxis];
    const qint64 first = 0;
    const qint64 last = first + (decoderHiddenSize - 1) * hiddenStride;
    const qint64 backingElements = projection.backingBytes() / qint64(sizeof(float));
    if (std::min(first, last) < 0 || std::max(first, last) >= backingElements)
        fail(QStringLiteral("Decoder projection stride exceeds buffer bounds"));

    const auto *source = static_cast<const float *>(projection.dataPointer()) + first;
    auto *destination = static_cast<float *>(decoderStep.dataPointer());
    if (!(hiddenStride == 1 && destinationStride == 1) && !fitsInt32(hiddenStride))
        fail(QStringLiteral("Decoder projection stride exceeds supported range"));
    stridedCopy(decoderHiddenSize, source, hiddenStride, destination, destinationStride);
}

// ----------------------------------------------------------------------------

namespace {

// The prediction network's input: the label and the state, set before every step.
class DecoderStepInput : public FeatureProvider
{
public:
    DecoderStepInput(std::shared_ptr<MultiArray> targets, std::shared_ptr<MultiArray> targetLength)
        : m_targets(std::move(targets))
        , m_targetLength(std::move(targetLength))
    { }

    void setState(const TdtDecoderState &state)
    {
        if (m_hidden != state.hiddenState)
            m_hidden = state.hiddenState;
        if (m_cell != state.cellState)
            m_cell = state.cellState;
    }

    QSet<QString> featureNames() const override
    {
        return {QStringLiteral("targets"), QStringLiteral("target_length"), QStringLiteral("h_in"),
            QStringLiteral("c_in")};
    }
    std::optional<FeatureValue> featureValue(const QString &name) const override
    {
        const std::shared_ptr<MultiArray> *array = name == u"targets" ? &m_targets
            : name == u"target_length"                                ? &m_targetLength
            : name == u"h_in"                                         ? &m_hidden
            : name == u"c_in"                                         ? &m_cell
                                                                      : nullptr;
        // A state without arrays gives the model no such input, as a
        // dictionary without those entries would.
        if (!array || !*array)
            return std::nullopt;
        return FeatureValue::fromMultiArray(*array);
    }

private:
    std::shared_ptr<MultiArray> m_targets;
    std::shared_ptr<MultiArray> m_targetLength;
    std::shared_ptr<MultiArray> m_hidden;
    std::shared_ptr<MultiArray> m_cell;
};

// The per-call arrays and the two model steps of one decoding call. Every
// array, input and option is made once per call: a step only rewrites values.
class DecodingCall
{
public:
    struct PredictionStep
    {
        TdtDecoderState state; // the state it ran on, updated from its outputs
        std::shared_ptr<MultiArray> output; // "decoder"
    };
    struct JointAnswer
    {
        int token = 0;
        float confidence = 0;
        int duration = 0;
    };

    DecodingCall(const TdtDecoderV3 &decoder, const tovella::ml::PredictionOptions &options,
        Model &decoderModel, Model &jointModel, const EncoderFrameView &view)
        : m_decoder(decoder)
        , m_decoderOptions(options)
        , m_jointOptions(options)
        , m_decoderModel(decoderModel)
        , m_jointModel(jointModel)
        , m_view(view)
    {
        m_targets = MultiArray::create({1, 1}, DataType::Int32);
        auto targetLength = MultiArray::create({1}, DataType::Int32);
        static_cast<qint32 *>(targetLength->dataPointer())[0] = 1;
        m_decoderInput = std::make_unique<DecoderStepInput>(m_targets, std::move(targetLength));
        // The joint reads each frame where the encoder left it: the encoder
        // step is a view moved from frame to frame, not a copy of it. The
        // decoder step is contiguous: padding each value of a [1, N, 1] step
        // to a row of its own would spread it over N cache lines.
        m_encoderStep = view.frameArray();
        m_decoderStep = MultiArray::create({1, TdtDecoderV3::decoderHiddenSize, 1}, DataType::Float32);
        m_jointInput = std::make_unique<ReusableJointInput>(m_encoderStep, m_decoderStep);
        m_encoderStepLast = m_encoderStep->offsetOf(m_encoderStep->count() - 1);
        m_decoderStepLast = m_decoderStep->offsetOf(m_decoderStep->count() - 1);
        m_tokenId = MultiArray::create({1, 1, 1}, DataType::Int32);
        m_tokenProb = MultiArray::create({1, 1, 1}, DataType::Float32);
        m_duration = MultiArray::create({1, 1, 1}, DataType::Int32);
        m_jointOptions.outputBackings = {
            {QStringLiteral("token_id"), m_tokenId},
            {QStringLiteral("token_prob"), m_tokenProb},
            {QStringLiteral("duration"), m_duration},
        };
    }

    PredictionStep predict(int label, const TdtDecoderState &state)
    {
        static_cast<qint32 *>(m_targets->dataPointer())[0] = label;
        m_decoderInput->setState(state);
        // The state's arrays take the new state in place; the options change
        // only when the state's arrays do.
        if (m_backedHidden != state.hiddenState || m_backedCell != state.cellState
            || m_decoderOptions.outputBackings.isEmpty()) {
            m_backedHidden = state.hiddenState;
            m_backedCell = state.cellState;
            m_decoderOptions.outputBackings = {
                {QStringLiteral("h_out"), state.hiddenState},
                {QStringLiteral("c_out"), state.cellState},
            };
        }
        auto outputs = m_decoderModel.prediction(*m_decoderInput, m_decoderOptions);
        PredictionStep step {state, nullptr};
        // The model wrote h_out and c_out into the state's own arrays; a state
        // without arrays takes the ones it answered.
        if (!state.hiddenState || !state.cellState)
            step.state.update(*outputs);
        step.output = TdtDecoderV3::extractFeatureArray(
            *outputs, QStringLiteral("decoder"), QStringLiteral("Invalid decoder output"));
        return step;
    }

    // projection null: the decoder step still holds the current prediction output.
    JointAnswer joint(qint64 frame, const MultiArray *projection)
    {
        if (projection)
            TdtDecoderV3::prepareDecoderProjection(*projection, *m_decoderStep);
        m_encoderStep->moveView(m_view.frameOffset(frame));
        touch(*m_encoderStep, m_encoderStepLast);
        touch(*m_decoderStep, m_decoderStepLast);

        // The outputs land in the backings (the model copies them there when
        // it answers arrays of its own), so they are read from there.
        m_jointModel.prediction(*m_jointInput, m_jointOptions);
        if (m_tokenId->count() != 1 || m_tokenProb->count() != 1 || m_duration->count() != 1)
            fail(QStringLiteral("Joint decision returned unexpected tensor shapes"));
        JointAnswer answer;
        answer.token = static_cast<const qint32 *>(m_tokenId->dataPointer())[0];
        answer.confidence
            = TdtDecoderV3::clampedConfidence(static_cast<const float *>(m_tokenProb->dataPointer())[0]);
        answer.duration
            = m_decoder.durationFromBin(static_cast<const qint32 *>(m_duration->dataPointer())[0]);
        return answer;
    }

private:
    // Reads the first and last element so the step's memory is resident
    // before the joint network reads it.
    static void touch(const MultiArray &array, qint64 lastOffset)
    {
        const auto *data = static_cast<const volatile float *>(array.dataPointer());
        (void)data[0];
        (void)data[lastOffset];
    }

    const TdtDecoderV3 &m_decoder;
    tovella::ml::PredictionOptions m_decoderOptions;
    tovella::ml::PredictionOptions m_jointOptions;
    Model &m_decoderModel;
    Model &m_jointModel;
    const EncoderFrameView &m_view;
    std::shared_ptr<MultiArray> m_targets;
    std::unique_ptr<DecoderStepInput> m_decoderInput;
    std::shared_ptr<MultiArray> m_backedHidden;
    std::shared_ptr<MultiArray> m_backedCell;
    std::shared_ptr<MultiArray> m_encoderStep;
    std::shared_ptr<MultiArray> m_decoderStep;
    std::unique_ptr<ReusableJointInput> m_jointInput;
    qint64 m_encoderStepLast = 0;
    qint64 m_decoderStepLast = 0;
    std::shared_ptr<MultiArray> m_tokenId;
    std::shared_ptr<MultiArray> m_tokenProb;
    std::shared_ptr<MultiArray> m_duration;
};

} // namespace

TdtHypothesis TdtDecoderV3::decode(std::shared_ptr<MultiArray> encoderOutput, int encoderSequenceLength,
    int validFrameCount, Model &decoderModel, Model &jointModel, TdtDecoderState &decoderState,
    int contextFrames, bool isFinalChunk, int frameOffset)
{
    const TdtConfig &tdt = m_config.tdtConfig;
    if (encoderSequenceLength < 2)
        return TdtHypothesis::empty(decoderState);

    const EncoderFrameView view(std::move(encoderOutput), encoderSequenceLength);
    TdtHypothesis hypothesis = TdtHypothesis::empty(decoderState);

    int startFrame = contextFrames;
    if (decoderState.timeJump) {
        if (*decoderState.timeJump == 0 && contextFrames == 0)
            startFrame = 25;
        else
            startFrame = std::max(0, contextFrames + *decoderState.timeJump);
    }
    const int frameLimit = std::min(encoderSequenceLength, validFrameCount);
    const int lastFrame = frameLimit - 1;
    if (startFrame >= frameLimit)
        return hypothesis;

    DecodingCall call(*this, m_options, decoderModel, jointModel, view);
    hypothesis.lastToken = decoderState.lastToken;
    auto label = [&] { return hypothesis.lastToken.value_or(tdt.blankId); };

    if (!decoderState.lastToken && !decoderState.predictorOutput) {
        TdtDecoderState::zeroArrayContents(*decoderState.hiddenState);
        TdtDecoderState::zeroArrayContents(*decoderState.cellState);
        auto step = call.predict(tdt.blankId, decoderState);
        decoderState.predictorOutput = step.output;
        step.state.predictorOutput.reset();
        hypothesis.decState = std::move(step.state);
    }

    // The prediction output for the current label: the cached one, else one
    // network step whose state becomes the iteration's working state.
    auto currentPrediction = [&](std::optional<TdtDecoderState> &working) {
        if (decoderState.predictorOutput)
            return decoderState.predictorOutput;
        auto step = call.predict(label(), hypothesis.decState ? *hypothesis.decState : decoderState);
        working = std::move(step.state);
        return step.output;
    };
    auto emitToken = [&](int token, int frame, float confidence, std::optional<TdtDecoderState> &working) {
        hypothesis.ySequence.append(token);
        hypothesis.timestamps.append(frame + frameOffset);
        hypothesis.tokenConfidences.append(confidence);
        hypothesis.score += confidence;
        hypothesis.lastToken = token;
        auto step = call.predict(token, working ? *working : *hypothesis.decState);
        decoderState.predictorOutput = step.output;
        hypothesis.decState = std::move(step.state);
    };

    int timeIndex = startFrame;
    int stepFrame = startFrame;
    int lastEmissionFrame = -1;
    int emissionsAtFrame = 0;
    int tokensEmitted = 0;
    while (timeIndex < frameLimit) {
        std::optional<TdtDecoderState> working;
        const auto prediction = currentPrediction(working);
        auto answer = call.joint(std::min(stepFrame, lastFrame), prediction.get());
        if (answer.duration == 0) {
            if (answer.token == tdt.blankId)
                answer.duration = 1;
            else if (stepFrame == lastEmissionFrame && emissionsAtFrame > 0)
                answer.duration = 1;
        }
        timeIndex = stepFrame + answer.duration;
        int labelFrame = stepFrame;

        while (answer.token == tdt.blankId && timeIndex < frameLimit) {
            labelFrame = timeIndex;
            answer = call.joint(std::min(timeIndex, lastFrame), nullptr);
            if (answer.token == tdt.blankId && answer.duration == 0)
                answer.duration = 1;
            timeIndex = labelFrame + answer.duration;
        }
        if (timeIndex >= frameLimit || answer.token == tdt.blankId)
            break;

        if (++tokensEmitted > tdt.maxTokensPerChunk)
            break;
        emitToken(answer.token, labelFrame, answer.confidence, working);

        if (labelFrame == lastEmissionFrame) {
            ++emissionsAtFrame;
        } else {
            emissionsAtFrame = 1;
            lastEmissionFrame = labelFrame;
        }
        if (emissionsAtFrame >= tdt.maxSymbolsPerStep) {
            timeIndex = std::min(timeIndex + 1, lastFrame);
            emissionsAtFrame = 0;
            lastEmissionFrame = -1;
        }
        stepFrame = timeIndex;
    }

    if (isFinalChunk && tdt.maxSymbolsPerStep > 0) {
        const int viewLast = int(view.count()) - 1;
        int blanksInRow = 0;
        for (int i = 0; i < tdt.maxSymbolsPerStep; ++i) {
            if (blanksInRow >= tdt.consecutiveBlankLimit)
                break;
            const int candidates[3] = {timeIndex, lastFrame, std::max(frameLimit - 2, 0)};
            const int frame = std::min(candidates[i % 3], viewLast);
            std::optional<TdtDecoderState> working;
            const auto prediction = currentPrediction(working);
            auto answer = call.joint(frame, prediction.get());
            if (answer.token == tdt.blankId) {
                ++blanksInRow;
            } else {
                emitToken(answer.token, std::min(timeIndex, lastFrame), answer.confidence, working);
                blanksInRow = 0;
            }
            if (answer.duration <= 0)
                answer.duration = 1;
            timeIndex = std::min(timeIndex + answer.duration, frameLimit);
        }
    }
    if (isFinalChunk)
        decoderState.predictorOutput.reset();

    if (hypothesis.decState) {
        decoderState.hiddenState = hypothesis.decState->hiddenState;
        decoderState.cellState = hypothesis.decState->cellState;
    }
    decoderState.lastToken = hypothesis.lastToken;
    if (decoderState.lastToken
        && std::find(std::begin(cacheClearingTokens), std::end(cacheClearingTokens), *decoderState.lastToken)
            != std::end(cacheClearingTokens))
        decoderState.predictorOutput.reset();
    if (isFinalChunk)
        decoderState.timeJump.reset();
    else
        decoderState.timeJump = timeIndex - frameLimit;
    return hypothesis;
}

} // namespace voxtide
