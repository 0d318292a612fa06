#include "platform/sim/SimSoundPlayer.h"

namespace qivra::platform {

SeamStatus SimSoundPlayer::status() const {
    std::lock_guard lock(mutex_);
    if (unavailable_) return {false, false, *unavailable_};
    return {true, true, {}};
}

bool SimSoundPlayer::play(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (unavailable_) return false;
    played_.emplace_back(name);
    return true;
}

std::vector<std::string> SimSoundPlayer::played() const {
    std::lock_guard lock(mutex_);
    return played_;
}

void SimSoundPlayer::makeUnavailable(std::string reason) {
    std::lock_guard lock(mutex_);
    unavailable_ = std::move(reason);
}

void SimSoundPlayer::clear() {
    std::lock_guard lock(mutex_);
    played_.clear();
}

}  // namespace qivra::platform
