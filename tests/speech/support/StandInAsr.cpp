/*
 * Plays a chain of four recognition models with computed values, from which a test can tell what
 * the engine fed to each. The constructor makes a folder per model and installs its prediction;
 * models() then loads them through the model runtime. Sample values travel from the audio through
 * "mel" into element 0 of the encoder frames and on to the joint, while the label travels from
 * "targets" through the decoder's output to the joint. The preprocessor, decoder and joint record
 * their calls under m_mutex, and the accessors return copies. writeWav makes recordings for tests
 * that start from a file.
 */
#include "StandInAsr.h"

#include "speech/asr/ANEMemoryUtils.h"

#include "platform/ml/ModelError.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdlib>

namespace voxtide::test {

using namespace tovella::ml;

namespace {

// Throws instead of returning null, so callers use the result unchecked. A call whose result is
// dropped just insists that the input is there.
std::shared_ptr<MultiArray> input(const FeatureProvider &inputs, const QString &name)
{
    auto value = inputs.featureValue(name);
    if (!value || !value->multiArrayValue())
        throw ModelError(ModelError::Code::predictionFailed, QStringLiteral("Stand-in model lacks ") + name);
    return value->multiArrayValue();
}

// Goes through the strides, counted in elements, so it serves both layouts, padded rows and a
// negative time stride. For 3 packed frames, hidden first, the strides are {3072, 3, 1}, and
// element 1 of frame 2 lands at 2 * 1 + 1 * 3 = 5. The array must hold Float32.
void fillEncoderFrame(MultiArray &array, int hiddenAxis, int timeAxis, qint64 frame, float first)
{
    const auto *strides = array.strides().constData();
    auto *data = static_cast<float *>(array.dataPointer());
    for (qint64 h = 0; h < 1024; ++h) {
        const float value = h == 0 ? first : h == 1 ? float(frame) : 0.5f;
        data[frame * strides[timeAxis] + h * strides[hiddenAxis]] = value;
    }
}

} // namespace

StandInAsr::StandInAsr()
{
    // The folders stay empty: the scripted backend goes by their names.
    for (const char *name : {"Preprocessor", "Encoder", "Decoder", "JointDecision"})
        QDir(m_folder.path()).mkpath(QString::fromLatin1(name) + QStringLiteral(".mlmodelc"));

    // The predictions capture this, so a model from models() must not predict after this object is
    // gone.
    m_backend->setScript(QStringLiteral("Preprocessor.mlmodelc"),
        {{QStringLiteral("audio_signal"), QStringLiteral("audio_length")}, {QStringLiteral("mel")},
            [this](const FeatureProvider &inputs, const PredictionOptions &) {
                auto audio = input(inputs, QStringLiteral("audio_signal"));
                auto length = input(inputs, QStringLiteral("audio_length"));
                {
                    std::lock_guard lock(m_mutex);
                    m_preprocessorCalls.append(
                        {qint64(length->value(0)), audio->count(), float(audio->value(0))});
                }
                auto out = std::make_shared<DictionaryFeatureProvider>();
                // The audio array itself goes out as "mel", which lets the encoder count samples
                // and read them by position.
                out->setArray(QStringLiteral("mel"), audio);
                return out;
            }});
    m_backend->setScript(QStringLiteral("Encoder.mlmodelc"),
        {{QStringLiteral("mel"), QStringLiteral("audio_length")},
            {QStringLiteral("encoder"), QStringLiteral("encoder_length")},
            [this](const FeatureProvider &inputs, const PredictionOptions &) {
                auto mel = input(inputs, QStringLiteral("mel"));
                input(inputs, QStringLiteral("audio_length"));
                const qint64 samples = mel->count();
                // Rounds up, so a partial last frame counts: 16000 samples give 13 frames and
                // 240000 give 188. The last frame's first sample, 187 * 1280 = 239360, is still
                // inside the window.
                const qint64 frames = (samples + 1279) / 1280;
                std::shared_ptr<MultiArray> encoded;
                if (encoderLayout == Layout::hiddenFirst)
                    encoded = MultiArray::create({1, 1024, frames}, DataType::Float32);
                else
                    encoded = MultiArray::create({1, frames, 1024}, DataType::Float32);
                // Axis 0 is the batch, so hidden and time share axes 1 and 2, and 3 minus one of
                // them is the other.
                const int hiddenAxis = encoderLayout == Layout::hiddenFirst ? 1 : 2;
                for (qint64 t = 0; t < frames; ++t)
                    fillEncoderFrame(*encoded, hiddenAxis, 3 - hiddenAxis, t, float(mel->value(t * 1280)));
                auto length = MultiArray::create({1}, DataType::Int32);
                length->setValue(0, double(frames));
                auto out = std::make_shared<DictionaryFeatureProvider>();
                out->setArray(QStringLiteral("encoder"), encoded);
                out->setArray(QStringLiteral("encoder_length"), length);
                return out;
            }});
    m_backend->setScript(QStringLiteral("Decoder.mlmodelc"),
        {{QStringLiteral("targets"), QStringLiteral("target_length"), QStringLiteral("h_in"),
             QStringLiteral("c_in")},
            {QStringLiteral("decoder"), QStringLiteral("h_out"), QStringLiteral("c_out")},
            [this](const FeatureProvider &inputs, const PredictionOptions &) {
                return predictDecoder(inputs);
            }});
    m_backend->setScript(QStringLiteral("JointDecision.mlmodelc"),
        {{QStringLiteral("encoder_step"), QStringLiteral("decoder_step")},
            {QStringLiteral("token_id"), QStringLiteral("token_prob"), QStringLiteral("duration")},
            [this](
                const FeatureProvider &inputs, const PredictionOptions &) { return predictJoint(inputs); }});
}

StandInAsr::~StandInAsr() = default;

AsrModels StandInAsr::models(QHash<qint64, QString> vocabulary)
{
    AsrModels models;
    const ModelConfiguration configuration;
    auto load = [&](const char *name) {
        return Model::load(
            QDir(m_folder.path()).filePath(QString::fromLatin1(name) + QStringLiteral(".mlmodelc")),
            configuration);
    };
    models.preprocessor = load("Preprocessor");
    models.encoder = load("Encoder");
    models.decoder = load("Decoder");
    models.joint = load("JointDecision");
    models.configuration = configuration;
    models.vocabulary = std::move(vocabulary);
    // A test for another version changes this field in the returned copy before it initializes a
    // manager.
    models.version = AsrModelVersion::v3;
    return models;
}

std::shared_ptr<FeatureProvider> StandInAsr::predictDecoder(const FeatureProvider &inputs)
{
    auto targets = input(inputs, QStringLiteral("targets"));
    input(inputs, QStringLiteral("target_length"));
    auto hidden = input(inputs, QStringLiteral("h_in"));
    auto cell = input(inputs, QStringLiteral("c_in"));
    const int label = int(targets->value(0));
    {
        std::lock_guard lock(m_mutex);
        // The check comes before the record, so a failed call does not show in decoderCalls().
        // With 1, the first call passes and lowers the count to 0, and later calls throw until a
        // test sets it again. A negative value turns the countdown off.
        if (failDecoderAfter == 0)
            throw ModelError(ModelError::Code::predictionFailed, QStringLiteral("Stand-in decoder failed"));
        if (failDecoderAfter > 0)
            --failDecoderAfter;
        m_decoderCalls.append({label, float(hidden->value(0))});
    }
    auto hOut = MultiArray::create({2, 1, 640}, DataType::Float32);
    auto cOut = MultiArray::create({2, 1, 640}, DataType::Float32);
    // Reads 1280 values by flat index, so "h_in" and "c_in" must hold at least that many.
    for (qint64 i = 0; i < hOut->count(); ++i) {
        hOut->setValue(i, hidden->value(i) + 1);
        cOut->setValue(i, cell->value(i));
    }
    std::shared_ptr<MultiArray> projection;
    // Both shapes carry the same 640 values; a reader that steps through the wrong axis or into
    // padding can then show up in predictJoint as a torn step.
    if (decoderLayout == Layout::timeFirst)
        projection = ANEMemoryUtils::createAlignedArray({1, 640, 1}, DataType::Float32, true);
    else
        projection = MultiArray::create({1, 1, 640}, DataType::Float32);
    for (qint64 i = 0; i < 640; ++i)
        projection->setValue(i, label);
    auto out = std::make_shared<DictionaryFeatureProvider>();
    out->setArray(QStringLiteral("decoder"), projection);
    out->setArray(QStringLiteral("h_out"), hOut);
    out->setArray(QStringLiteral("c_out"), cOut);
    return out;
}

std::shared_ptr<FeatureProvider> StandInAsr::predictJoint(const FeatureProvider &inputs)
{
    auto encoderStep = input(inputs, QStringLiteral("encoder_step"));
    auto decoderStep = input(inputs, QStringLiteral("decoder_step"));
    // Every hidden value must have been copied, not only the first ones.
    if (encoderStep->value(1023) != 0.5 || decoderStep->value(639) != decoderStep->value(0))
        throw ModelError(
            ModelError::Code::predictionFailed, QStringLiteral("Stand-in joint got a torn step"));
    // A float holds whole numbers exactly up to 16777216, so sample numbers, frames and labels of
    // the tests' size come back unchanged.
    const JointQuery query {
        float(encoderStep->value(0)), int(encoderStep->value(1)), int(decoderStep->value(0))};
    // Called without the lock, so the test's function may itself use jointCalls() or the other
    // accessors. The current query is not in the list yet, and it stays out if the function
    // throws.
    const JointAnswer answer = joint ? joint(query) : JointAnswer {blank, 0.9f, 0};
    {
        std::lock_guard lock(m_mutex);
        m_jointCalls.append(query);
    }
    auto tokenId = MultiArray::create({1, 1, 1}, DataType::Int32);
    auto probability = MultiArray::create({1, 1, 1}, DataType::Float32);
    auto duration = MultiArray::create({1, 1, 1}, DataType::Int32);
    tokenId->setValue(0, answer.token);
    probability->setValue(0, answer.probability);
    duration->setValue(0, answer.durationBin);
    auto out = std::make_shared<DictionaryFeatureProvider>();
    out->setArray(QStringLiteral("token_id"), tokenId);
    out->setArray(QStringLiteral("token_prob"), probability);
    out->setArray(QStringLiteral("duration"), duration);
    return out;
}

QList<StandInAsr::PreprocessorCall> StandInAsr::preprocessorCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_preprocessorCalls;
}

QList<StandInAsr::DecoderCall> StandInAsr::decoderCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_decoderCalls;
}

QList<StandInAsr::JointQuery> StandInAsr::jointCalls() const
{
    std::lock_guard lock(m_mutex);
    return m_jointCalls;
}

// Empties the records but leaves joint, the layouts and failDecoderAfter as the test set them.
void StandInAsr::clearCalls()
{
    std::lock_guard lock(m_mutex);
    m_preprocessorCalls.clear();
    m_decoderCalls.clear();
    m_jointCalls.clear();
}

std::shared_ptr<MultiArray> StandInAsr::encoderArray(
    qint64 frames, Layout layout, bool padded, bool reversedTime)
{
    const int hiddenAxis = layout == Layout::hiddenFirst ? 1 : 2;
    const int timeAxis = 3 - hiddenAxis;
    QList<qint64> shape {1, 0, 0};
    shape[hiddenAxis] = 1024;
    shape[timeAxis] = frames;
    // Rounds the row up to a multiple of 16 and adds 16 more, so there is a gap even when the
    // length already fits: 5 becomes 32 and 1024 becomes 1040.
    const qint64 inner = padded ? (shape[2] + 15) / 16 * 16 + 16 : shape[2];
    QList<qint64> strides {shape[1] * inner, inner, 1};
    // The batch axis has length 1, so its stride is also the size of the whole buffer.
    const qint64 elements = strides[0];
    // Zeroed memory makes a value read from the padding differ from the 0.5 a frame holds.
    auto *buffer = static_cast<float *>(std::calloc(size_t(elements), sizeof(float)));
    float *origin = buffer;
    if (reversedTime) {
        // Frame 0 is the last row in memory.
        origin = buffer + strides[timeAxis] * (frames - 1);
        // For 3 packed frames, time first, the origin is 2048 elements into the buffer and the
        // stride is -1024, so frame 2 ends up at the start of the buffer.
        strides[timeAxis] = -strides[timeAxis];
    }
    const qint64 bytesFromOrigin = (elements - (origin - buffer)) * qint64(sizeof(float));
    // The deleter frees the captured buffer, not the wrapped pointer, because with reversed time
    // that pointer is not where the allocation starts.
    auto array = MultiArray::wrap(
        origin, shape, DataType::Float32, strides, bytesFromOrigin, [buffer](void *) { std::free(buffer); });
    for (qint64 t = 0; t < frames; ++t)
        fillEncoderFrame(*array, hiddenAxis, timeAxis, t, float(t + 1));
    return array;
}

void writeWav(const QString &path, int rate, qint64 frames)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    // One mono frame is two bytes. The RIFF size is the 44-byte header less its first 8 bytes,
    // plus the data: 480001 frames give 960002 data bytes and a size of 960038.
    const quint32 dataBytes = quint32(frames * 2);
    QByteArray header = "RIFF" + u32(36 + dataBytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1)
        + u32(quint32(rate)) + u32(quint32(rate * 2)) + u16(2) + u16(16) + "data" + u32(dataBytes);
    file.write(header);
    QByteArray block(65536 * 2, Qt::Uninitialized);
    for (qint64 written = 0; written < frames;) {
        // Writing in blocks keeps memory use constant for long files. The last block may be short:
        // 480001 frames are 7 full blocks and 21249 more.
        const qint64 n = std::min<qint64>(65536, frames - written);
        auto *samples = reinterpret_cast<qint16 *>(block.data());
        // The value depends on the position in the file, not in the block, so the pattern runs on
        // across blocks. It stays within -100 and 99: sample 0 is -100, sample 1 is -63.
        for (qint64 i = 0; i < n; ++i)
            samples[i] = qint16(((written + i) * 37) % 200 - 100);
        file.write(block.constData(), n * 2);
        written += n;
    }
}

} // namespace voxtide::test
