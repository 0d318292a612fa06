#pragma once

#include <functional>
#include <string>

#include "app/guide/GuideObservationSource.h"
#include "coach-agent/VerbalGuideDwellState.h"
#include "platform/settings/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Timer.h"

namespace qivra::app {

// The spoken guide's setup narration for the permission and switches now.
std::string guideSetupNarration(bool accessibilityGranted, const platform::UserDefaults& defaults);

// Speaks the element under the pointer once the pointer has rested on it
// for the dwell interval, once per visit, while both its own switch ("Speak
// Under Pointer") and the live guide overlay are on. Without accessibility
// it speaks the setup narration once per loss. Main thread only.
class VerbalGuideNarrator {
public:
    struct Services {
        platform::MainQueue& queue;
        const platform::Clock& clock;
        platform::UserDefaults& defaults;
        GuideObservationSource& observation;
        GuideVoice voice;
        // Whether the live guide overlay is switched on.
        std::function<bool()> overlayEnabled;
    };
    static constexpr platform::Duration tickInterval = std::chrono::milliseconds(250);
    static constexpr double dwellInterval = 1.0;

    // The switch as stored, off when absent or not a Boolean.
    explicit VerbalGuideNarrator(Services services);

    bool isEnabled() const { return enabled_; }
    // Stores the switch; off stops, on starts when the overlay is on.
    void setEnabled(bool enabled);
    void startIfEnabled();
    // Empties the dwell state; starts the timer unless it runs, then ticks.
    void startNarrating();
    // Cancels the timer, empties the dwell state and stops speech.
    void stopNarrating();
    bool isNarrating() const { return timer_.isActive(); }
    // Calls `changed` when `isEnabled` changes (the overlay's hint).
    void onEnabledChange(std::function<void()> changed) { enabledChanged_ = std::move(changed); }

private:
    void tick();

    Services s_;
    bool enabled_ = false;
    VerbalGuideDwellState dwell_;
    platform::Timer timer_;
    bool spokePermissionHint_ = false;
    std::function<void()> enabledChanged_;
};

}  // namespace qivra::app
