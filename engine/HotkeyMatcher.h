#pragma once

#include <atomic>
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
#include "models/keys/HotkeyRecordingState.h"
#include "models/store/RecordTable.h"
#include "platform/time/Timer.h"

namespace qivra {

// Turns the key events the hotkey manager hands over into launcher
// firings: multi-stroke sequences (a double press is a sequence of two
// equal strokes), single strokes, holds, taps deferred to the key release,
// release-only launchers and auto-repeating launchers.
//
// Threads: the key handlers run on the thread the event tap delivers on
// (an X11 tap answers its grabs from a reader thread of its own, so a busy
// main thread never holds the keyboard). They decide from memory only: an
// immutable swallow policy the main thread publishes, the sequence typed so
// far (in the hotkey manager) and the deferred taps, which only the tap's
// thread touches while the tap runs. Everything a key starts (firing, hold
// and repeat timers, the debug log) is posted to the main thread, in the
// order the keys came, by postStarted once the tap has answered the key.
// Every other operation is main thread only.
class HotkeyMatcher {
public:
    struct Host {
        // The launchers whose firing would start anything now: only their
        // keys are consumed. Asked on the main thread whenever the swallow
        // policy is published.
        std::function<std::set<EntityID>()> launchersWithActiveTarget;
        std::function<void(EntityID launcher)> fireLauncher;
    };

    // The interval of an auto-repeating launcher without a repeat delay.
    static constexpr double defaultRepeatInterval = 0.5;  // seconds

    HotkeyMatcher(HotkeyManager& manager, platform::MainQueue& queue, DebugLog& debugLog,
                  const HotkeyRecordingState& recording, Host host);
    ~HotkeyMatcher();
    HotkeyMatcher(const HotkeyMatcher&) = delete;
    HotkeyMatcher& operator=(const HotkeyMatcher&) = delete;

    // Re-indexes when the hotkey launchers differ from the indexed ones (only
    // the blocks an edit touched are compared with the list last given) and
    // answers whether it did. Publishes the swallow policy anew when it re-indexed, or else,
    // with hotkeys indexed, when `targetsMayHaveChanged` (asked only then;
    // none: always) says that which of them have a target may have changed
    // with the edit: an edit that touches no owner of a hotkey walks no
    // owners.
    bool updateLaunchers(const RecordTable<Launcher>& launchers,
                         const std::function<bool()>& targetsMayHaveChanged = {});
    // Whether `launcher` is one of the indexed hotkey launchers.
    bool indexes(EntityID launcher) const;
    // The hotkeys the active contexts silence; publishes the policy anew,
    // with the targets as the host sees them now.
    void setContextPolicy(ContextHotkeyPolicy policy);
    const HotkeyIndex& index() const { return *index_; }

    // True consumes the event. On the tap's thread (see above); what the
    // key starts waits for postStarted.
    bool handleHotkey(std::int64_t keycode, std::uint64_t modifiers, bool isKeyUp);
    // Posts what the keys handled since the last call started, in their
    // order, as one task: on the tap's thread once it has answered the key,
    // since posting may wait for the main thread's queue.
    void postStarted();

    // Ends every hold and repeat timer and forgets the deferred taps: when
    // the engine stops, after the tap has stopped.
    void reset();

private:
    // What the key handlers decide from, replaced whole and never changed.
    struct SwallowPolicy {
        std::shared_ptr<const HotkeyIndex> index;
        // The indexed launchers that would start something now.
        std::set<EntityID> withTarget;
        ContextHotkeyPolicy contexts;
    };

    void publish();
    bool handleHotkeyDown(const SwallowPolicy& policy, std::int64_t keycode,
                          std::uint64_t modifiers);
    bool handleHotkeyUp(const SwallowPolicy& policy, std::int64_t keycode, std::uint64_t modifiers);
    bool matchSingleStroke(const SwallowPolicy& policy, std::int64_t keycode,
                           std::uint64_t modifiers);
    void deferTap(EntityID launcher, std::int64_t keycode);
    // Runs `work` on the main thread unless the matcher is gone by then,
    // once postStarted posts it.
    void onMain(std::function<void(HotkeyMatcher&)> work);

    // Main thread only.
    void fire(const std::vector<EntityID>& launchers);
    void scheduleHolds(const std::vector<HotkeyIndex::Entry>& holds);
    void cancelHoldTimers();
    void stopRepeatTimers(const std::vector<EntityID>& launchers);
    // Fires every `repeatDelay` seconds (0.5 s when absent) until stopped;
    // a delay of 0 or less starts nothing.
    void startRepeatTimer(EntityID launcher, std::optional<float> repeatDelay);
    void stopTimers();

    HotkeyManager& manager_;
    platform::MainQueue& queue_;
    DebugLog& debugLog_;
    const HotkeyRecordingState& recording_;
    Host host_;
    // Lets work posted by the tap's thread find out whether the matcher still exists.
    std::shared_ptr<HotkeyMatcher*> alive_;
    // The store's launchers as last given (sharing the store's blocks), and
    // its hotkey launchers among them, in its order.
    RecordTable<Launcher> lookedAt_;
    std::vector<Launcher> indexedLaunchers_;
    // Their identifiers, sorted.
    std::vector<EntityID> indexedIDs_;
    std::shared_ptr<const HotkeyIndex> index_;
    ContextHotkeyPolicy contextPolicy_;
    std::atomic<std::shared_ptr<const SwallowPolicy>> published_;

    // Counts resets; work posted before the last one starts no timer.
    std::atomic<std::uint64_t> generation_ = 0;
    std::map<EntityID, std::unique_ptr<platform::Timer>> holdTimers_;
    std::map<EntityID, std::unique_ptr<platform::Timer>> hotkeyRepeatTimers_;

    // The tap's thread while the tap runs.
    // In the order they were deferred, each once.
    std::vector<EntityID> deferredTapLauncherIDs_;
    // The key code of the press whose taps wait for its release.
    std::optional<std::int64_t> deferredTapSessionKey_;
    // Whether holds were scheduled since a release last ended them.
    bool holdsMayRun_ = false;
    // Work for the main thread that postStarted has not posted yet.
    std::vector<std::function<void(HotkeyMatcher&)>> started_;
};

}  // namespace qivra
