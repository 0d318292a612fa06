#include "models/keys/HotkeyRecordingState.h"

namespace qivra {

bool HotkeyRecordingState::isRecording() const {
    std::lock_guard lock(mutex_);
    return recorders_ > 0;
}

void HotkeyRecordingState::begin() {
    std::lock_guard lock(mutex_);
    ++recorders_;
}

void HotkeyRecordingState::end() {
    std::lock_guard lock(mutex_);
    if (recorders_ > 0) --recorders_;
}

}  // namespace qivra
