#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "engine/ContextHotkeyPolicy.h"
#include "engine/DebugLog.h"
#include "engine/HotkeyIndex.h"
#include "engine/HotkeyManager.h"
#include "platform/time/Timer.h"

namespace qivra {

// Turns the key events the hotkey manager hands over into launcher
// firings: multi-stroke sequences (a double press is a sequence of two
// equal strokes), single strokes, holds, taps deferred to the key release,
// release-only launchers and auto-repeating launchers. The sequence typed
// so far lives in the hotkey manager; the timers and the deferred taps of
// the current press live here. Main thread only.
class HotkeyMatcher {
public:
    struct Host {
        // Whether firing the launcher would start anything now: only then is
        // its key consumed.
        std::function<bool(EntityID launcher)> hasActiveTarget;
        std::function<void(EntityID launcher)> fireLauncher;
    };

    // The interval of an auto-repeating launcher without a repeat delay.
    static constexpr double defaultRepeatInterval = 0.5;  // seconds

    HotkeyMatcher(HotkeyManager& manager, platform::MainQueue& queue, DebugLog& debugLog,
                  const ContextHotkeyPolicy& policy, Host host);
    HotkeyMatcher(const HotkeyMatcher&) = delete;
    HotkeyMatcher& operator=(const HotkeyMatcher&) = delete;

    // Re-indexes when the launchers differ from the indexed ones; answers
    // whether it did.
    bool updateLaunchers(const std::vector<Launcher>& launchers);
    const HotkeyIndex& index() const { return index_; }

    // True consumes the event.
    bool handleHotkey(std::int64_t keycode, std::uint64_t modifiers, bool isKeyUp);
    bool handleHotkeyDown(std::int64_t keycode, std::uint64_t modifiers);
    bool handleHotkeyUp(std::int64_t keycode, std::uint64_t modifiers);

    void cancelHoldTimers();
    void stopRepeatTimers(const std::vector<EntityID>& launchers);
    // Fires every `repeatDelay` seconds (0.5 s when absent) until stopped;
    // a delay of 0 or less starts nothing.
    void startRepeatTimer(EntityID launcher, std::optional<float> repeatDelay);
    // Ends every hold and repeat timer and forgets the deferred taps and the
    // holds fired: while a hotkey is recorded and when the engine stops.
    void reset();

private:
    bool matchSingleStroke(std::int64_t keycode, std::uint64_t modifiers);
    void scheduleHolds(const std::vector<HotkeyIndex::Entry>& holds);
    void deferTap(EntityID launcher, std::int64_t keycode);
    // Fires the deferred taps of `keycode`, if they are its; answers whether any fired.
    bool fireDeferredTaps(std::int64_t keycode);

    HotkeyManager& manager_;
    platform::MainQueue& queue_;
    DebugLog& debugLog_;
    const ContextHotkeyPolicy& policy_;
    Host host_;
    std::vector<Launcher> indexedLaunchers_;
    HotkeyIndex index_;

    std::map<EntityID, std::unique_ptr<platform::Timer>> holdTimers_;
    std::map<EntityID, std::unique_ptr<platform::Timer>> hotkeyRepeatTimers_;
    std::set<EntityID> holdFiredLauncherIDs_;
    // In the order they were deferred, each once.
    std::vector<EntityID> deferredTapLauncherIDs_;
    // The key code of the press whose taps wait for its release.
    std::optional<std::int64_t> deferredTapSessionKey_;
};

}  // namespace qivra
