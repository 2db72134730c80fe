#include "SoundPlayer.h"

namespace tovella {

SoundPlayer::~SoundPlayer() = default;

} // namespace tovella
