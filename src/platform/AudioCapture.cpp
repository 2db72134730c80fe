#include "AudioCapture.h"

namespace tovella {

AudioCapture::~AudioCapture() = default;

} // namespace tovella
