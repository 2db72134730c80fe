/*
 * Defines an error that can only be made through its named factories, because the constructor is
 * private. Callers read it back by kind or as text, and the base class's localizedDescription
 * gives the same text as errorDescription.
 */
#pragma once

#include "speech/models/SpeechError.h"

namespace voxtide {

// The recognition engine's own error.
class ASRError : public Error
{
public:
    enum class Kind { processingFailed, notInitialized, invalidAudioData };

    static ASRError processingFailed(QString message)
    {
        return ASRError(Kind::processingFailed, std::move(message));
    }
    // The message stays empty here, and errorDescription does not read it for this kind.
    static ASRError notInitialized() { return ASRError(Kind::notInitialized, {}); }
    static ASRError invalidAudioData() { return ASRError(Kind::invalidAudioData, {}); }

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    QString errorDescription() const;
    QString localizedDescription() const override { return errorDescription(); }

private:
    ASRError(Kind kind, QString message)
        : m_kind(kind)
        , m_message(std::move(message))
    { }
    Kind m_kind;
    QString m_message;
};

} // namespace voxtide
