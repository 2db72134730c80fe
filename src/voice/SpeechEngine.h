#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace tovella {

// A loaded model set, kept alive beside the recogniser made from it.
class SpeechModels
{
public:
    virtual ~SpeechModels();
};

// One recogniser over a loaded model set; serves one transcription at a time.
class SpeechRecognizer
{
public:
    virtual ~SpeechRecognizer();
    // Readies the recogniser for the model set; reports no error.
    virtual QCoro::Task<> initialize(std::shared_ptr<SpeechModels> models) = 0;
    // The text recognised in an audio file (from the microphone); throws the
    // engine's error unchanged.
    virtual QCoro::Task<QString> transcribeFile(QString path) = 0;
};

// What the transcription service needs of the on-device speech engine.
class SpeechEngine
{
public:
    virtual ~SpeechEngine();
    // Whether any model runtime on this system can run the engine's compiled
    // models. When none can, downloading them would be of no use.
    virtual bool canRunModels() const = 0;
    // Fetches whatever the model folder lacks, then loads the model set.
    // Throws on failure.
    virtual QCoro::Task<std::shared_ptr<SpeechModels>> downloadAndLoad() = 0;
    virtual std::shared_ptr<SpeechRecognizer> makeRecognizer() = 0;
};

} // namespace tovella
