#include "platform/linux/SoundPlayerFactory.h"

#include "platform/linux/AlsaSoundPlayer.h"
#include "platform/sim/SimSoundPlayer.h"

namespace qivra::platform {

std::unique_ptr<SoundPlayer> makeSoundPlayer(Backend backend) {
    if (backend == Backend::Simulated) return std::make_unique<SimSoundPlayer>();
    return std::make_unique<AlsaSoundPlayer>();
}

}  // namespace qivra::platform
