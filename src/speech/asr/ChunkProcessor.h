#pragma once

#include "speech/asr/ASRResult.h"
#include "speech/asr/AsrManager.h"
#include "speech/models/StreamingAudioSampleSource.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace voxtide {

// Transcribes audio longer than one window in overlapping chunks, each decoded
// from a reset state, and merges the chunks' tokens across the overlaps.
struct ChunkProcessor
{
    struct Token
    {
        int token = 0;
        int timestamp = 0; // global encoder frame
        float confidence = 0;
        bool operator==(const Token &) const = default;
    };
    struct IndexedToken
    {
        int index = 0;
        Token token;
        double start = 0;
        double end = 0;
    };
    struct Layout
    {
        qint64 chunkSamples = 0;
        qint64 overlapSamples = 0;
        qint64 strideSamples = 0;
    };
    using Match = QPair<int, int>;

    std::shared_ptr<const StreamingAudioSampleSource> sampleSource;
    qint64 totalSamples = 0;
    int sampleRate = 16000;
    double overlapSeconds = 2.0;
    qint64 melContextSamples = 1280;

    QCoro::Task<ASRResult> process(
        AsrManager &manager, std::chrono::steady_clock::time_point startTime) const;

    Layout computeChunkLayout() const;
    QList<Token> mergeChunks(const QList<Token> &left, const QList<Token> &right) const;
    QList<Match> findContiguousMatches(
        const QList<IndexedToken> &left, const QList<IndexedToken> &right, double tolerance) const;
    QList<Match> findCommonSubsequenceMatches(
        const QList<IndexedToken> &left, const QList<IndexedToken> &right, double tolerance) const;
    QList<Token> mergeUsingMatches(const QList<Match> &matches, const QList<IndexedToken> &leftOverlap,
        const QList<IndexedToken> &rightOverlap, const QList<Token> &left, const QList<Token> &right) const;

private:
    // How much of a merged list lay before the overlap of the last right list merged into it.
    struct MergedPrefix
    {
        qsizetype length = 0;
        qint64 rightStartFrame = 0;
    };
    // Reads and decodes every chunk in turn, each from a reset state; synchronous.
    QList<QList<Token>> decodeAll(const AsrManager::WindowPass &pass, TdtDecoderState &state) const;
    // merged = mergeChunks(merged, right), merging only the tail the right list can reach.
    void mergeInto(QList<Token> &merged, const QList<Token> &right, MergedPrefix &prefix) const;
    double frameTime() const;
    QList<Token> midpointSplit(const QList<Token> &left, const QList<Token> &right, qint64 leftEndFrame,
        qint64 rightStartFrame) const;
};

} // namespace voxtide

Q_DECLARE_TYPEINFO(voxtide::ChunkProcessor::Token, Q_PRIMITIVE_TYPE);
