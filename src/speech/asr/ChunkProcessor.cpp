#include "ChunkProcessor.h"

#include "ASRError.h"
#include "AsrManager.h"
#include "MLArrayCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

using tovella::ml::DataType;
using tovella::ml::MultiArray;

namespace voxtide {

namespace {

constexpr qint64 frameSamples = AsrManager::samplesPerFrame;

qint64 roundDownToFrame(qint64 samples)
{
    return samples / frameSamples * frameSamples;
}

} // namespace

double ChunkProcessor::frameTime() const
{
    return double(frameSamples) / sampleRate;
}

ChunkProcessor::Layout ChunkProcessor::computeChunkLayout() const
{
    Layout layout;
    layout.chunkSamples = roundDownToFrame(
        std::max<qint64>(AsrManager::windowSamples - melContextSamples - 160, frameSamples));
    layout.overlapSamples
        = roundDownToFrame(std::min<qint64>(layout.chunkSamples / 2, qint64(sampleRate * overlapSeconds)));
    layout.strideSamples
        = roundDownToFrame(std::max<qint64>(layout.chunkSamples - layout.overlapSamples, frameSamples));
    return layout;
}

QCoro::Task<ASRResult> ChunkProcessor::process(
    AsrManager &manager, std::chrono::steady_clock::time_point startTime) const
{
    TdtDecoderState state = TdtDecoderState::makeOrFail();
    const Layout layout = computeChunkLayout();
    QList<QList<Token>> chunkResults;
    std::shared_ptr<MultiArray> window;

    qint64 chunkStart = 0;
    int chunkIndex = 0;
    while (totalSamples >= 1) {
        const qint64 nominalEnd = chunkStart + layout.chunkSamples;
        const qint64 end = std::min(nominalEnd, totalSamples);
        if (chunkStart >= end)
            break;
        const qint64 leftContext = chunkIndex == 0 ? 0 : melContextSamples;
        const qint64 readStart = chunkStart - leftContext;
        const qint64 count = end - readStart;
        const bool isFinal = nominalEnd >= totalSamples;

        state.reset();
        // The window is read straight into the model's input array, kept from
        // one chunk to the next once the models are done with it; only the
        // part past the audio is zeroed.
        const qint64 windowLength = std::max<qint64>(count, AsrManager::windowSamples);
        if (!window || window.use_count() > 1 || window->count() != windowLength)
            window = sharedMLArrayCache().getArray({1, windowLength}, DataType::Float32);
        auto *samples = static_cast<float *>(window->dataPointer());
        sampleSource->copySamples(samples, readStart, count);
        // What the source copied: it reads from max(readStart, 0) up to its end.
        const qint64 copied
            = std::clamp<qint64>(sampleSource->sampleCount() - std::max<qint64>(readStart, 0), 0, count);
        std::fill(samples + copied, samples + windowLength, 0.0f);

        const int validFrames = int((count - leftContext + frameSamples - 1) / frameSamples);
        const int contextFrames = int(leftContext / frameSamples);
        // The window begins at the read start, so window frame L is that frame
        // plus L: both chunks of a seam then stamp a word with the same frame.
        const int frameOffset = int(chunkStart / frameSamples) - contextFrames;
        auto result = co_await manager.runWindow(
            window, int(count), validFrames, state, contextFrames, isFinal, frameOffset);

        QList<Token> tokens;
        const TdtHypothesis &hypothesis = result.hypothesis;
        if (!hypothesis.ySequence.isEmpty() && result.encoderFrameCount != 0) {
            if (hypothesis.timestamps.size() != hypothesis.ySequence.size()
                || hypothesis.tokenConfidences.size() != hypothesis.ySequence.size())
                throw ASRError::processingFailed(
                    QStringLiteral("Token, timestamp, and confidence arrays are misaligned"));
            tokens.reserve(hypothesis.ySequence.size());
            for (qsizetype i = 0; i < hypothesis.ySequence.size(); ++i)
                tokens.append(
                    {hypothesis.ySequence[i], hypothesis.timestamps[i], hypothesis.tokenConfidences[i]});
        }
        chunkResults.append(std::move(tokens));

        ++chunkIndex;
        if (isFinal)
            break;
        chunkStart += layout.strideSamples;
        if (chunkStart >= totalSamples)
            break;
    }

    QList<Token> merged;
    if (!chunkResults.isEmpty()) {
        merged = chunkResults.first();
        for (qsizetype i = 1; i < chunkResults.size(); ++i)
            merged = mergeChunks(merged, chunkResults[i]);
        if (merged.size() >= 2)
            std::stable_sort(merged.begin(), merged.end(),
                [](const Token &a, const Token &b) { return a.timestamp < b.timestamp; });
    }
    const double processingTime
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();

    QList<int> ids;
    QList<int> timestamps;
    QList<float> confidences;
    ids.reserve(merged.size());
    timestamps.reserve(merged.size());
    confidences.reserve(merged.size());
    for (const Token &token : merged) {
        ids.append(token.token);
        timestamps.append(token.timestamp);
        confidences.append(token.confidence);
    }
    ASRResult asr;
    asr.text = manager.tokensToText(ids, {}).first;
    asr.tokenTimings = manager.makeTokenTimings(ids, timestamps, confidences);
    asr.confidence = manager.calculateConfidence(asr.text, int(ids.size()), confidences);
    asr.duration = double(totalSamples) / manager.config().sampleRate;
    asr.processingTime = processingTime;
    co_return asr;
}

QList<ChunkProcessor::Token> ChunkProcessor::mergeChunks(
    const QList<Token> &left, const QList<Token> &right) const
{
    if (left.isEmpty())
        return right;
    if (right.isEmpty())
        return left;
    const double f = frameTime();
    // Frame positions are compared as whole frames, times as seconds.
    const qint64 leftEndFrame = qint64(left.last().timestamp) + 1;
    const qint64 rightStartFrame = right.first().timestamp;
    if (rightStartFrame >= leftEndFrame)
        return left + right;
    const double leftEnd = leftEndFrame * f;
    const double rightStart = rightStartFrame * f;

    QList<IndexedToken> leftOverlap;
    for (qsizetype i = 0; i < left.size(); ++i) {
        const double start = left[i].timestamp * f;
        if (start + f > rightStart - overlapSeconds)
            leftOverlap.append({int(i), left[i], start, start + f});
    }
    QList<IndexedToken> rightOverlap;
    for (qsizetype j = 0; j < right.size(); ++j) {
        const double start = right[j].timestamp * f;
        if (start < leftEnd + overlapSeconds)
            rightOverlap.append({int(j), right[j], start, start + f});
    }
    if (leftOverlap.size() < 2 || rightOverlap.size() < 2)
        return midpointSplit(left, right, leftEndFrame, rightStartFrame);

    const double tolerance = overlapSeconds / 2;
    const QList<Match> contiguous = findContiguousMatches(leftOverlap, rightOverlap, tolerance);
    if (contiguous.size() >= leftOverlap.size() / 2)
        return mergeUsingMatches(contiguous, leftOverlap, rightOverlap, left, right);
    const QList<Match> subsequence = findCommonSubsequenceMatches(leftOverlap, rightOverlap, tolerance);
    if (subsequence.isEmpty())
        return midpointSplit(left, right, leftEndFrame, rightStartFrame);
    return mergeUsingMatches(subsequence, leftOverlap, rightOverlap, left, right);
}

QList<ChunkProcessor::Token> ChunkProcessor::midpointSplit(
    const QList<Token> &left, const QList<Token> &right, qint64 leftEndFrame, qint64 rightStartFrame) const
{
    // Twice the midpoint, in frames: exact, so that a token at the midpoint is
    // recognised as such. The left list keeps its tokens up to the midpoint; a
    // right token at the midpoint is dropped only when the left list already
    // has a word at that frame, and kept otherwise.
    const qint64 twiceMidpoint = leftEndFrame + rightStartFrame;
    QList<Token> result;
    bool leftHasMidpoint = false;
    for (const Token &token : left) {
        const qint64 twiceStart = 2 * qint64(token.timestamp);
        if (twiceStart <= twiceMidpoint)
            result.append(token);
        leftHasMidpoint = leftHasMidpoint || twiceStart == twiceMidpoint;
    }
    for (const Token &token : right) {
        const qint64 twiceStart = 2 * qint64(token.timestamp);
        if (twiceStart > twiceMidpoint || (twiceStart == twiceMidpoint && !leftHasMidpoint))
            result.append(token);
    }
    return result;
}

namespace {

bool matches(const ChunkProcessor::IndexedToken &a, const ChunkProcessor::IndexedToken &b, double tolerance)
{
    return a.token.token == b.token.token && std::abs(a.start - b.start) < tolerance;
}

} // namespace

QList<ChunkProcessor::Match> ChunkProcessor::findContiguousMatches(
    const QList<IndexedToken> &left, const QList<IndexedToken> &right, double tolerance) const
{
    QList<Match> best;
    for (qsizetype i = 0; i < left.size(); ++i) {
        for (qsizetype j = 0; j < right.size(); ++j) {
            if (!matches(left[i], right[j], tolerance))
                continue;
            // A run whose predecessor pair matches lies inside a longer run found before.
            if (i > 0 && j > 0 && matches(left[i - 1], right[j - 1], tolerance))
                continue;
            qsizetype length = 0;
            while (i + length < left.size() && j + length < right.size()
                && matches(left[i + length], right[j + length], tolerance))
                ++length;
            if (length > best.size()) {
                best.clear();
                for (qsizetype k = 0; k < length; ++k)
                    best.append({int(i + k), int(j + k)});
            }
        }
    }
    return best;
}

QList<ChunkProcessor::Match> ChunkProcessor::findCommonSubsequenceMatches(
    const QList<IndexedToken> &left, const QList<IndexedToken> &right, double tolerance) const
{
    const qsizetype rows = left.size() + 1;
    const qsizetype columns = right.size() + 1;
    std::vector<int> table(size_t(rows * columns), 0);
    auto cell = [&](qsizetype i, qsizetype j) -> int & { return table[size_t(i * columns + j)]; };
    for (qsizetype i = 1; i < rows; ++i)
        for (qsizetype j = 1; j < columns; ++j)
            cell(i, j) = matches(left[i - 1], right[j - 1], tolerance)
                ? cell(i - 1, j - 1) + 1
                : std::max(cell(i - 1, j), cell(i, j - 1));
    QList<Match> pairs;
    qsizetype i = left.size();
    qsizetype j = right.size();
    while (i > 0 && j > 0) {
        if (matches(left[i - 1], right[j - 1], tolerance)) {
            pairs.append({int(i - 1), int(j - 1)});
            --i;
            --j;
        } else if (cell(i, j - 1) >= cell(i - 1, j)) {
            --j;
        } else {
            --i;
        }
    }
    std::reverse(pairs.begin(), pairs.end());
    return pairs;
}

QList<ChunkProcessor::Token> ChunkProcessor::mergeUsingMatches(const QList<Match> &matchList,
    const QList<IndexedToken> &leftOverlap, const QList<IndexedToken> &rightOverlap, const QList<Token> &left,
    const QList<Token> &right) const
{
    QList<Token> result;
    if (matchList.isEmpty())
        return result;
    QList<int> a;
    QList<int> b;
    for (const Match &match : matchList) {
        a.append(leftOverlap[match.first].index);
        b.append(rightOverlap[match.second].index);
    }
    result.append(left.mid(0, a.first()));
    for (qsizetype m = 0; m < a.size(); ++m) {
        result.append(left[a[m]]);
        if (m + 1 < a.size()) {
            const qsizetype leftGap = a[m + 1] - a[m] - 1;
            const qsizetype rightGap = b[m + 1] - b[m] - 1;
            if (rightGap > leftGap)
                result.append(right.mid(b[m] + 1, rightGap));
            else if (leftGap > 0)
                result.append(left.mid(a[m] + 1, leftGap));
        }
    }
    result.append(right.mid(b.last() + 1));
    return result;
}

} // namespace voxtide
