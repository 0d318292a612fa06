#include "engine/QVEngine.h"

namespace qivra {

bool QVEngine::handleHotkey(std::int64_t keycode, std::uint64_t modifiers, bool isKeyUp) {
    return hotkeyMatcher_.handleHotkey(keycode, modifiers, isKeyUp);
}

bool QVEngine::installHotkeyMonitoring() {
    // A tap that claims keys in advance must know them before it starts.
    d_.eventTap.setInterceptedKeys(hotkeyMatcher_.index().interceptedKeys());
    return hotkeyManager_.start(
        [weak = weak_from_this()](std::int64_t keycode, std::uint64_t modifiers, bool isKeyUp) {
            auto engine = weak.lock();
            return engine && engine->handleHotkey(keycode, modifiers, isKeyUp);
        });
}

void QVEngine::noteHotkeyLaunchers(const std::vector<Launcher>& launchers) {
    if (hotkeyMatcher_.updateLaunchers(launchers))
        d_.eventTap.setInterceptedKeys(hotkeyMatcher_.index().interceptedKeys());
}

EntityIDSet QVEngine::activeContextSet() const {
    return {activeContextIDs_.begin(), activeContextIDs_.end()};
}

}  // namespace qivra
