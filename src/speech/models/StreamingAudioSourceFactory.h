#pragma once

#include "AppLogger.h"
#include "AudioBuffer.h"
#include "SpeechError.h"
#include "StreamingAudioSampleSource.h"

#include <QString>

namespace voxtide {

class StreamingAudioError : public Error
{
public:
    enum class Kind { processingFailed };
    static StreamingAudioError processingFailed(QString message)
    {
        return StreamingAudioError(Kind::processingFailed, std::move(message));
    }
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    // "Processing failed: " + the message
    QString localizedDescription() const override;

private:
    StreamingAudioError(Kind kind, QString message)
        : m_kind(kind)
        , m_message(std::move(message))
    { }
    Kind m_kind;
    QString m_message;
};

// Converts an audio file block by block into mono samples at a target rate,
// written to a temporary raw file and mapped back, so that a long recording is
// never held in memory whole. Each temporary file lives in a folder of its own
// that only the user can open ("voxtide-XXXXXX" in the temporary folder), named
// "voxtide-streaming-<UUID>.raw"; a failed conversion removes both.
class StreamingAudioSourceFactory
{
public:
    static constexpr qint64 inputBlockFrames = 16384;
    static constexpr qint64 minimumOutputFrames = 1024;

    explicit StreamingAudioSourceFactory(QString temporaryFolder = QString());

    const AppLogger &logger() const { return m_logger; }

    // The caller owns the source and calls cleanup() when done. Throws StreamingAudioError.
    DiskBackedAudioSampleSource makeDiskBackedSource(const QString &audioFile, int targetSampleRate) const;

private:
    AppLogger m_logger;
    QString m_temporaryFolder;
};

} // namespace voxtide
