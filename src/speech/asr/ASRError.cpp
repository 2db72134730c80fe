/*
 * Turns the error's kind into readable text; only a processing failure adds the stored message.
 */
#include "ASRError.h"

namespace voxtide {

QString ASRError::errorDescription() const
{
    switch (m_kind) {
    case Kind::processingFailed:
        return QStringLiteral("ASR processing failed: ") + m_message;
    case Kind::notInitialized:
        return QStringLiteral("AsrManager not initialized. Call initialize() first.");
    case Kind::invalidAudioData:
        break;
    }
    // Placed after the switch so that every path returns; invalidAudioData arrives here by its
    // break.
    return QStringLiteral("Invalid audio data provided. Must be at least 1 second of 16kHz audio.");
}

} // namespace voxtide
