#pragma once

#include "SpeechEngine.h"

namespace tovella {

// The on-device speech engine: the version-3 recognition models fetched into
// the engine's cache folder and loaded through the model runtime.
class VoxtideSpeechEngine : public SpeechEngine
{
public:
    bool canRunModels() const override;
    QCoro::Task<std::shared_ptr<SpeechModels>> downloadAndLoad() override;
    std::shared_ptr<SpeechRecognizer> makeRecognizer() override;
};

} // namespace tovella
