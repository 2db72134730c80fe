#pragma once

#include <QList>

namespace voxtide {

// Settings of the token-and-duration decoder.
struct TdtConfig
{
    bool includeTokenDuration = true;
    int maxSymbolsPerStep = 10;
    QList<int> durationBins {0, 1, 2, 3, 4};
    int blankId = 8192;
    int boundarySearchFrames = 20;
    int maxTokensPerChunk = 150;
    int consecutiveBlankLimit = 5;

    bool operator==(const TdtConfig &) const = default;

    static TdtConfig default_();
};

// Settings a recogniser is made with.
struct ASRConfig
{
    int sampleRate = 16000;
    TdtConfig tdtConfig = TdtConfig::default_();
    bool streamingEnabled = true;
    // Files estimated longer than this many samples at sampleRate take the
    // disk-backed chunked road (30 s at 16 kHz).
    int streamingThreshold = 480000;

    bool operator==(const ASRConfig &) const = default;

    static const ASRConfig &default_();
};

} // namespace voxtide
