/*
 * Splits long audio into overlapping chunks that start on encoder frames, decodes them one after
 * another and stitches their tokens into a single result. process runs decodeAll on a worker, then
 * folds each chunk's list into the merged one through mergeInto, which hands mergeChunks just the
 * tail that can change. mergeChunks pairs the words that both chunks heard and joins the lists at
 * those matches, or cuts at the midpoint of the overlap when nothing lines up. Timestamps are
 * frames counted from the start of the recording, which makes tokens of different chunks
 * comparable.
 */
#include "ChunkProcessor.h"

#include "ASRError.h"
#include "AsrManager.h"
#include "MLArrayCache.h"

#include "platform/ml/Worker.h"

#include <algorithm>
#include <cmath>
#include <vector>

using tovella::ml::DataType;
using tovella::ml::MultiArray;

namespace voxtide {

namespace {

constexpr qint64 frameSamples = AsrManager::samplesPerFrame;

// Integer division drops the remainder: with a frame of 100 samples, 250 becomes 200. Chunk starts
// built from such values keep the frame offsets in decodeAll exact.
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
    // Room for the left context and 160 more samples is taken off the window, and the lower bound
    // of one frame keeps the rounded size above zero.
    layout.chunkSamples = roundDownToFrame(
        std::max<qint64>(AsrManager::windowSamples - melContextSamples - 160, frameSamples));
    // The cap at half a chunk stops a long overlapSeconds from eating up the stride.
    layout.overlapSamples
        = roundDownToFrame(std::min<qint64>(layout.chunkSamples / 2, qint64(sampleRate * overlapSeconds)));
    // A stride of at least one frame guarantees that the loop in decodeAll advances.
    layout.strideSamples
        = roundDownToFrame(std::max<qint64>(layout.chunkSamples - layout.overlapSamples, frameSamples));
    return layout;
}

QList<QList<ChunkProcessor::Token>> ChunkProcessor::decodeAll(
    const AsrManager::WindowPass &pass, TdtDecoderState &state) const
{
    const Layout layout = computeChunkLayout();
    QList<QList<Token>> chunkResults;
    std::shared_ptr<MultiArray> window;

    qint64 chunkStart = 0;
    int chunkIndex = 0;
    // With chunks of 1000 samples, a stride of 800 and 1500 samples of audio, the chunks cover 0
    // to 1000 and 800 to 1500. The second is final because its nominal end, 1800, reaches past the
    // audio.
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
        // A use count above one means that something else still holds the array, and writing to it
        // would change that holder's data, so another array is fetched instead.
        if (!window || window.use_count() > 1 || window->count() != windowLength)
            window = sharedMLArrayCache().getArray({1, windowLength}, DataType::Float32);
        auto *samples = static_cast<float *>(window->dataPointer());
        sampleSource->copySamples(samples, readStart, count);
        // What the source copied: it reads from max(readStart, 0) up to its end.
        const qint64 copied
            = std::clamp<qint64>(sampleSource->sampleCount() - std::max<qint64>(readStart, 0), 0, count);
        // A reused array still holds the previous chunk's samples, which would otherwise follow a
        // shorter last chunk as if they were audio.
        std::fill(samples + copied, samples + windowLength, 0.0f);

        // Rounds up so that a partly filled last frame counts, and leaves out the left context:
        // with frames of 100 samples, 250 samples after the context give 3.
        const int validFrames = int((count - leftContext + frameSamples - 1) / frameSamples);
        // For a chunk starting at frame 100 with one frame of context, the offset below is 99, so
        // window frame 1 is stamped 100.
        const int contextFrames = int(leftContext / frameSamples);
        // The window begins at the read start, so window frame L is that frame
        // plus L: both chunks of a seam then stamp a word with the same frame.
        const int frameOffset = int(chunkStart / frameSamples) - contextFrames;
        const AsrManager::WindowResult result
            = pass.run(AsrManager::WindowPass::audioInput(window, int(count)), count, validFrames, state,
                contextFrames, isFinal, frameOffset);

        QList<Token> tokens;
        const TdtHypothesis &hypothesis = result.hypothesis;
        if (!hypothesis.ySequence.isEmpty() && result.encoderFrameCount != 0) {
            // The three lists are read with one index below, so a shorter one would be read past
            // its end.
            if (hypothesis.timestamps.size() != hypothesis.ySequence.size()
                || hypothesis.tokenConfidences.size() != hypothesis.ySequence.size())
                throw ASRError::processingFailed(
                    QStringLiteral("Token, timestamp, and confidence arrays are misaligned"));
            tokens.reserve(hypothesis.ySequence.size());
            for (qsizetype i = 0; i < hypothesis.ySequence.size(); ++i)
                tokens.append(
                    {hypothesis.ySequence[i], hypothesis.timestamps[i], hypothesis.tokenConfidences[i]});
        }
        // A chunk without tokens still adds its empty list; merging with it leaves the other list
        // as it is.
        chunkResults.append(std::move(tokens));

        ++chunkIndex;
        if (isFinal)
            break;
        chunkStart += layout.strideSamples;
        if (chunkStart >= totalSamples)
            break;
    }
    return chunkResults;
}

// The coroutine holds this object and manager by reference, so both must outlive the task.
// startTime comes from the caller, so the reported time includes whatever passed before this call.
QCoro::Task<ASRResult> ChunkProcessor::process(
    AsrManager &manager, std::chrono::steady_clock::time_point startTime) const
{
    TdtDecoderState state = TdtDecoderState::makeOrFail();
    QList<QList<Token>> chunkResults;
    if (totalSamples >= 1) {
        // Every window runs on one worker, one after another: the caller's
        // thread stays free, and a recording costs one hand-over, not one a window.
        const AsrManager::WindowPass pass = manager.windowPass();
        // The lambda refers to pass and state in this coroutine's frame, which stays alive while
        // the result is awaited.
        auto decodeChunks = [&] { return decodeAll(pass, state); };
        chunkResults = co_await tovella::ml::runOnWorker(std::move(decodeChunks));
    }

    QList<Token> merged;
    if (!chunkResults.isEmpty()) {
        merged = chunkResults.first();
        MergedPrefix prefix;
        for (qsizetype i = 1; i < chunkResults.size(); ++i)
            mergeInto(merged, chunkResults[i], prefix);
        // A merge can leave stamps out of order, because a matched word keeps its left stamp: a
        // left match at frame 50 may be followed by a right token at 49. The stable sort restores
        // time order and keeps tokens of one frame in merge order.
        if (merged.size() >= 2)
            std::stable_sort(merged.begin(), merged.end(),
                [](const Token &a, const Token &b) { return a.timestamp < b.timestamp; });
    }
    // Taken before the text and timings are built, so their cost is not included.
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
    // The confidence is calculated from the text, which therefore has to be set first.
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
    // A left list whose last token is at frame 49 has the end frame 50: a right list starting at
    // 50 is simply appended, while one starting at 49 overlaps.
    if (rightStartFrame >= leftEndFrame)
        return left + right;
    const double leftEnd = leftEndFrame * f;
    const double rightStart = rightStartFrame * f;

    // Both selections reach overlapSeconds beyond the shared stretch, so that words stamped
    // somewhat differently by the two chunks can still be paired. The index records the place in
    // the full list, where mergeUsingMatches makes its cuts.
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
    // An unbroken run is accepted when it covers half of the left overlap, rounded down: 2 matches
    // are enough for 5 tokens. With at least two tokens here the threshold is 1 or more, so an
    // empty run goes on to the subsequence search.
    if (contiguous.size() >= leftOverlap.size() / 2)
        return mergeUsingMatches(contiguous, leftOverlap, rightOverlap, left, right);
    const QList<Match> subsequence = findCommonSubsequenceMatches(leftOverlap, rightOverlap, tolerance);
    // Empty means that not a single pair matched, which leaves time as the only guide.
    if (subsequence.isEmpty())
        return midpointSplit(left, right, leftEndFrame, rightStartFrame);
    return mergeUsingMatches(subsequence, leftOverlap, rightOverlap, left, right);
}

void ChunkProcessor::mergeInto(QList<Token> &merged, const QList<Token> &right, MergedPrefix &prefix) const
{
    // The shortcut below needs an overlap that is not negative or NaN. Only then do the skipped
    // tokens end no later than the right list starts, and so lie before the midpoint, where
    // midpointSplit would keep them too.
    if (merged.isEmpty() || right.isEmpty() || !(overlapSeconds >= 0)) {
        merged = mergeChunks(merged, right);
        prefix = {};
        return;
    }
    // A merge reads only the tokens that reach into the right list's overlap
    // and keeps every token before the first of them as it is: only the tail
    // from there on is merged, and the list is not copied whole each time.
    // Tokens before the prefix found for an earlier right list that began no
    // later are still before this one's overlap.
    const double f = frameTime();
    const qint64 rightStartFrame = right.first().timestamp;
    const double rightStart = rightStartFrame * f;
    if (rightStartFrame < prefix.rightStartFrame)
        prefix = {};
    // The last token stays in the tail, since mergeChunks takes the end of the left list from it.
    // The loop's test is the reverse of the one that fills leftOverlap, so the two must change
    // together. With a right start of 30 s and an overlap of 2 s, tokens ending by 28 s are
    // skipped.
    qsizetype keep = std::min(prefix.length, merged.size() - 1);
    while (keep < merged.size() - 1 && !(merged[keep].timestamp * f + f > rightStart - overlapSeconds))
        ++keep;
    prefix = {keep, rightStartFrame};
    if (keep == 0) {
        merged = mergeChunks(merged, right);
        return;
    }
    // The tail is copied out and merged before resize cuts it off the list.
    const QList<Token> tail = mergeChunks(merged.mid(keep), right);
    merged.resize(keep);
    merged.append(tail);
}

QList<ChunkProcessor::Token> ChunkProcessor::midpointSplit(
    const QList<Token> &left, const QList<Token> &right, qint64 leftEndFrame, qint64 rightStartFrame) const
{
    // Twice the midpoint, in frames: exact, so that a token at the midpoint is
    // recognised as such. The left list keeps its tokens up to the midpoint; a
    // right token at the midpoint is dropped only when the left list already
    // has a word at that frame, and kept otherwise.
    const qint64 twiceMidpoint = leftEndFrame + rightStartFrame;
    // With a left end frame of 51 and a right start of 48 the doubled midpoint is 99: left gives
    // its tokens up to frame 49, right those from 50. With 50 and 48 it is 98, and both lists may
    // have a token at the midpoint, frame 49.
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

// The overlap's tokens as plain arrays of ids and start times: the match
// scans below read them once for every pair.
class OverlapPairs
{
public:
    OverlapPairs(const QList<ChunkProcessor::IndexedToken> &left,
        const QList<ChunkProcessor::IndexedToken> &right, double tolerance)
        : m_tolerance(tolerance)
    {
        m_leftIds.reserve(size_t(left.size()));
        m_leftStarts.reserve(size_t(left.size()));
        for (const auto &token : left) {
            m_leftIds.push_back(token.token.token);
            m_leftStarts.push_back(token.start);
        }
        m_rightIds.reserve(size_t(right.size()));
        m_rightStarts.reserve(size_t(right.size()));
        for (const auto &token : right) {
            m_rightIds.push_back(token.token.token);
            m_rightStarts.push_back(token.start);
        }
    }

    qsizetype leftSize() const { return qsizetype(m_leftIds.size()); }
    qsizetype rightSize() const { return qsizetype(m_rightIds.size()); }
    // The same word at about the same time.
    bool matches(qsizetype i, qsizetype j) const
    {
        // The bound is strict: with the default overlap of 2 s the tolerance is 1 s, and starts
        // exactly 1 s apart do not match.
        return m_leftIds[size_t(i)] == m_rightIds[size_t(j)]
            && std::abs(m_leftStarts[size_t(i)] - m_rightStarts[size_t(j)]) < m_tolerance;
    }

private:
    double m_tolerance;
    std::vector<int> m_leftIds;
    std::vector<double> m_leftStarts;
    std::vector<int> m_rightIds;
    std::vector<double> m_rightStarts;
};

} // namespace

// Each run is measured once, from its first pair, and only a strictly longer one replaces the
// best, so a tie goes to the earliest left position. For left A B C and right X B C, all close in
// time, the result is (1, 1), (2, 2).
QList<ChunkProcessor::Match> ChunkProcessor::findContiguousMatches(
    const QList<IndexedToken> &left, const QList<IndexedToken> &right, double tolerance) const
{
    const OverlapPairs pairs(left, right, tolerance);
    const qsizetype l = pairs.leftSize();
    const qsizetype r = pairs.rightSize();
    qsizetype bestLength = 0;
    qsizetype bestLeft = 0;
    qsizetype bestRight = 0;
    for (qsizetype i = 0; i < l; ++i) {
        for (qsizetype j = 0; j < r; ++j) {
            if (!pairs.matches(i, j))
                continue;
            // A run whose predecessor pair matches lies inside a longer run found before.
            if (i > 0 && j > 0 && pairs.matches(i - 1, j - 1))
                continue;
            qsizetype length = 0;
            while (i + length < l && j + length < r && pairs.matches(i + length, j + length))
                ++length;
            if (length > bestLength) {
                bestLength = length;
                bestLeft = i;
                bestRight = j;
            }
        }
    }
    QList<Match> best;
    best.reserve(bestLength);
    for (qsizetype k = 0; k < bestLength; ++k)
        best.append({int(bestLeft + k), int(bestRight + k)});
    return best;
}

QList<ChunkProcessor::Match> ChunkProcessor::findCommonSubsequenceMatches(
    const QList<IndexedToken> &left, const QList<IndexedToken> &right, double tolerance) const
{
    const OverlapPairs pairs(left, right, tolerance);
    const qsizetype rows = pairs.leftSize() + 1;
    const qsizetype columns = pairs.rightSize() + 1;
    // cell(i, j) is the largest number of pairs, in order in both lists, among the first i left
    // and the first j right tokens. Row and column 0 stand for an empty list and stay 0.
    std::vector<int> table(size_t(rows * columns), 0);
    auto cell = [&](qsizetype i, qsizetype j) -> int & { return table[size_t(i * columns + j)]; };
    for (qsizetype i = 1; i < rows; ++i)
        for (qsizetype j = 1; j < columns; ++j)
            cell(i, j) = pairs.matches(i - 1, j - 1) ? cell(i - 1, j - 1) + 1
                                                     : std::max(cell(i - 1, j), cell(i, j - 1));
    QList<Match> matched;
    qsizetype i = rows - 1;
    qsizetype j = columns - 1;
    // Walks back from the full lists, taking matching pairs and otherwise moving towards the
    // larger count; a tie drops the right token. For left A B C and right A X C it takes C, passes
    // X and B, then takes A, giving (0, 0), (2, 2).
    while (i > 0 && j > 0) {
        if (pairs.matches(i - 1, j - 1)) {
            matched.append({int(i - 1), int(j - 1)});
            --i;
            --j;
        } else if (cell(i, j - 1) >= cell(i - 1, j)) {
            --j;
        } else {
            --i;
        }
    }
    // The walk finds the last pair first, but mergeUsingMatches needs ascending positions.
    std::reverse(matched.begin(), matched.end());
    return matched;
}

QList<ChunkProcessor::Token> ChunkProcessor::mergeUsingMatches(const QList<Match> &matchList,
    const QList<IndexedToken> &leftOverlap, const QList<IndexedToken> &rightOverlap, const QList<Token> &left,
    const QList<Token> &right) const
{
    QList<Token> result;
    if (matchList.isEmpty())
        return result;
    // Matched positions in the full lists. They must rise from one match to the next, or the gap
    // sizes below would turn negative.
    QList<int> a;
    QList<int> b;
    for (const Match &match : matchList) {
        a.append(leftOverlap[match.first].index);
        b.append(rightOverlap[match.second].index);
    }
    // Before the first match only left's tokens are kept, and after the last match only right's.
    result.append(left.mid(0, a.first()));
    for (qsizetype m = 0; m < a.size(); ++m) {
        result.append(left[a[m]]);
        if (m + 1 < a.size()) {
            const qsizetype leftGap = a[m + 1] - a[m] - 1;
            const qsizetype rightGap = b[m + 1] - b[m] - 1;
            // Between two matches the side with more tokens is taken whole, and a tie goes to
            // left. With matches at left 10 and 12 and at right 3 and 6 the gaps are 1 and 2, so
            // right's tokens 4 and 5 are used.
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
