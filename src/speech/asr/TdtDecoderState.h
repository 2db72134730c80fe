#pragma once

#include "platform/ml/FeatureProvider.h"
#include "platform/ml/MultiArray.h"

#include <QList>

#include <memory>
#include <optional>

namespace voxtide {

// The prediction network's recurrent state carried from one decoding call to
// the next. The two arrays are shared: a copy of a state refers to the same
// arrays, and decoding rewrites their contents in place.
struct TdtDecoderState
{
    std::shared_ptr<tovella::ml::MultiArray> hiddenState; // [2, 1, 640] Float32
    std::shared_ptr<tovella::ml::MultiArray> cellState; // [2, 1, 640] Float32
    std::optional<int> lastToken;
    std::shared_ptr<tovella::ml::MultiArray> predictorOutput; // null when none is held
    std::optional<int> timeJump;

    // A zeroed state on aligned arrays. Throws the allocation's error.
    static TdtDecoderState make();
    // Like make(), but a failure is raised as ASRError.processingFailed
    // "Failed to allocate decoder state: <description>".
    static TdtDecoderState makeOrFail();

    // Zeroes both arrays in place and clears the three optional fields.
    void reset();
    // Takes "h_out" and "c_out" from a prediction's outputs, where present as arrays.
    void update(const tovella::ml::FeatureProvider &outputs);
    // Sets every element to zero, honouring the array's strides.
    static void zeroArrayContents(tovella::ml::MultiArray &array);
    static void copyArrayContents(
        const tovella::ml::MultiArray &source, tovella::ml::MultiArray &destination);

    static constexpr qint64 layers = 2;
    static constexpr qint64 hiddenSize = 640;
};

// What one decoding call found.
struct TdtHypothesis
{
    float score = 0;
    QList<int> ySequence;
    std::optional<TdtDecoderState> decState;
    QList<int> timestamps; // global encoder frame of each token
    QList<int> tokenDurations; // left empty by the decoder
    QList<float> tokenConfidences;
    std::optional<int> lastToken;

    static TdtHypothesis empty(const TdtDecoderState &state)
    {
        TdtHypothesis hypothesis;
        hypothesis.decState = state;
        return hypothesis;
    }
};

} // namespace voxtide
