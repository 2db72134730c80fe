/*
 * Out-of-line destructors, which give the engine interfaces' vtables one home.
 */
#include "SpeechEngine.h"

namespace tovella {

SpeechModels::~SpeechModels() = default;
SpeechRecognizer::~SpeechRecognizer() = default;
SpeechEngine::~SpeechEngine() = default;

} // namespace tovella
