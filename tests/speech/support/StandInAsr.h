#pragma once

#include "ScriptedModelBackend.h"

#include "speech/asr/AsrModels.h"

#include "platform/ml/MultiArray.h"

#include <QList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <mutex>

namespace voxtide::test {

// Stand-in recognition models served by a scripted backend, and records of
// what the engine asked of them.
//  - Preprocessor: passes "audio_signal" on as "mel" and reports nothing else,
//    so the encoder takes "audio_length" from the preprocessor's input.
//  - Encoder: one frame per 1280 samples of the window; element 0 of frame t
//    is the window's sample at t * 1280 (tests number their samples), element
//    1 is t, the rest 0.5.
//  - Decoder: "decoder" holds the label in every element; "h_out" is "h_in"
//    plus one (so it counts steps since the state was zeroed), "c_out" = "c_in".
//  - Joint: answers from joint(query); blank with duration bin 0 by default.
class StandInAsr
{
public:
    struct JointQuery
    {
        float frameValue; // encoder element 0: the numbered sample
        int frame; // encoder element 1: the window frame
        int label; // the prediction output's element 0
    };
    struct JointAnswer
    {
        int token;
        float probability;
        int durationBin;
    };
    struct DecoderCall
    {
        int label;
        float hiddenIn; // element 0 of "h_in"
    };
    struct PreprocessorCall
    {
        qint64 audioLength;
        qint64 samples;
        float firstSample;
    };
    enum class Layout { hiddenFirst, timeFirst };

    static constexpr int blank = 8192;

    StandInAsr();
    ~StandInAsr();

    // Loads the four models through the model runtime, with a vocabulary.
    AsrModels models(QHash<qint64, QString> vocabulary = {});

    std::function<JointAnswer(const JointQuery &)> joint;
    Layout encoderLayout = Layout::hiddenFirst;
    Layout decoderLayout = Layout::timeFirst; // [1, 640, 1] on aligned (padded) memory
    int failDecoderAfter = -1; // decoder calls that succeed before one fails

    QList<PreprocessorCall> preprocessorCalls() const;
    QList<DecoderCall> decoderCalls() const;
    QList<JointQuery> jointCalls() const;
    void clearCalls();

    // An encoder output of frames frames in the given layout, with values as
    // above (element 0 = frame + 1). Padded strides, or a negative time stride.
    static std::shared_ptr<tovella::ml::MultiArray> encoderArray(
        qint64 frames, Layout layout, bool padded = false, bool reversedTime = false);

private:
    std::shared_ptr<tovella::ml::FeatureProvider> predictDecoder(const tovella::ml::FeatureProvider &inputs);
    std::shared_ptr<tovella::ml::FeatureProvider> predictJoint(const tovella::ml::FeatureProvider &inputs);

    ScopedScriptedBackend m_backend;
    QTemporaryDir m_folder;
    mutable std::mutex m_mutex;
    QList<PreprocessorCall> m_preprocessorCalls;
    QList<DecoderCall> m_decoderCalls;
    QList<JointQuery> m_jointCalls;
};

// A 16-bit mono WAV file of frames frames at rate; sample i is quiet noise.
void writeWav(const QString &path, int rate, qint64 frames);

} // namespace voxtide::test
