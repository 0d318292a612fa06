#include "platform/sim/SimSoundPlayer.h"

#include "platform/sound/SoundFile.h"

namespace qivra::platform {

SeamStatus SimSoundPlayer::status() const {
    std::lock_guard lock(mutex_);
    if (unavailable_) return {false, false, *unavailable_};
    return {true, true, {}};
}

bool SimSoundPlayer::play(std::string_view name) {
    std::lock_guard lock(mutex_);
    if (unavailable_) return false;
    if (knownNames_ && !knownNames_->contains(std::string(name))) return false;
    played_.emplace_back(name);
    return true;
}

SoundFileOutcome SimSoundPlayer::playFile(const std::string& path) {
    if (!decodedSoundFile(path)) return SoundFileOutcome::cannotLoad;
    std::lock_guard lock(mutex_);
    if (unavailable_) return SoundFileOutcome::unavailable;
    played_.push_back(path);
    return SoundFileOutcome::played;
}

void SimSoundPlayer::setKnownNames(std::set<std::string> names) {
    std::lock_guard lock(mutex_);
    knownNames_ = std::move(names);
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
