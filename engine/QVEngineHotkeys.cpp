#include "engine/QVEngine.h"

#include "models/store/HotkeyActivation.h"

namespace qivra {

bool QVEngine::handleHotkey(std::int64_t keycode, std::uint64_t modifiers, bool isKeyUp) {
    const bool swallowed = hotkeyMatcher_.handleHotkey(keycode, modifiers, isKeyUp);
    hotkeyMatcher_.postStarted();
    return swallowed;
}

bool QVEngine::installHotkeyMonitoring() {
    // A tap that claims keys in advance must know them before it starts.
    d_.eventTap.setInterceptedKeys(hotkeyMatcher_.index().interceptedKeys());
    // The tap answers the key before the work it starts is posted.
    return hotkeyManager_.start(
        [weak = weak_from_this()](std::int64_t keycode, std::uint64_t modifiers, bool isKeyUp) {
            auto engine = weak.lock();
            return engine && engine->hotkeyMatcher_.handleHotkey(keycode, modifiers, isKeyUp);
        },
        [weak = weak_from_this()] {
            if (auto engine = weak.lock()) engine->hotkeyMatcher_.postStarted();
        });
}

void QVEngine::noteHotkeyLaunchers(const DataStore& previous, const DataStore& store) {
    const bool reindexed = hotkeyMatcher_.updateLaunchers(store.launchers, [&] {
        return HotkeyActivation::targetsMayDiffer(previous, store, [this](EntityID launcher) {
            return hotkeyMatcher_.indexes(launcher);
        });
    });
    if (reindexed) d_.eventTap.setInterceptedKeys(hotkeyMatcher_.index().interceptedKeys());
}

EntityIDSet QVEngine::activeContextSet() const {
    return {activeContextIDs_.begin(), activeContextIDs_.end()};
}

}  // namespace qivra
