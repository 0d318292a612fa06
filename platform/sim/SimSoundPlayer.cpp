#include "platform/sim/SimSoundPlayer.h"

namespace qivra::platform {

bool SimSoundPlayer::play(std::string_view name) {
    std::lock_guard lock(mutex_);
    played_.emplace_back(name);
    return true;
}

std::vector<std::string> SimSoundPlayer::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

void SimSoundPlayer::clear() {
    std::lock_guard lock(mutex_);
    played_.clear();
}

}  // namespace qivra::platform
