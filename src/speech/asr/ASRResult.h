#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace voxtide {

// Timing and confidence of one recognised token.
struct TokenTiming
{
    QString token; // the vocabulary piece, word markers as spaces
    int tokenId = 0;
    double startTime = 0; // seconds from the start of the audio
    double endTime = 0;
    float confidence = 0;

    bool operator==(const TokenTiming &) const = default;
};

// What one transcription returns.
struct ASRResult
{
    QString text;
    float confidence = 0; // between 0.1 and 1
    double duration = 0; // seconds of audio transcribed
    double processingTime = 0; // seconds the transcription took
    std::optional<QList<TokenTiming>> tokenTimings;

    bool operator==(const ASRResult &) const = default;
};

} // namespace voxtide
