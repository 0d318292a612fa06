#include "models/keys/HotkeyRecordingState.h"

#include <mutex>

namespace qivra {

namespace {

std::mutex mutex;
int recorders = 0;

}  // namespace

bool HotkeyRecordingState::isRecording() {
    std::lock_guard lock(mutex);
    return recorders > 0;
}

void HotkeyRecordingState::begin() {
    std::lock_guard lock(mutex);
    ++recorders;
}

void HotkeyRecordingState::end() {
    std::lock_guard lock(mutex);
    if (recorders > 0) --recorders;
}

}  // namespace qivra
