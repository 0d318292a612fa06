#pragma once

#include <memory>

#include "platform/Backend.h"
#include "platform/sound/SoundPlayer.h"

namespace qivra::platform {

// The simulated sound player, or the desktop's.
std::unique_ptr<SoundPlayer> makeSoundPlayer(Backend backend);

}  // namespace qivra::platform
