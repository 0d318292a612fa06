#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/guide/ExplainViaQivraController.h"
#include "app/guide/GuideOverlayManager.h"
#include "app/guide/VerbalGuideNarrator.h"
#include "platform/notifications/NotificationCenter.h"

namespace qivra::app {

// The live guide as the application runs it: the overlay, the spoken guide
// and the explain hotkey, switched by the preferences' guide notices.
// "qvGuidePreferenceDidChange" names the changed key as the text "key";
// "qvGuideSetupRequested" speaks what is missing and asks for
// accessibility when it is. Main thread only.
class LiveGuide {
public:
    struct Services {
        platform::MainQueue& queue;
        const platform::Clock& clock;
        platform::UserDefaults& defaults;
        platform::NotificationCenter& notifications;
        GuideObservationSource& observation;
        const platform::Screen& screens;
        GuideVoice voice;
        platform::EventTap& explainTap;
        const HotkeyRecordingState& recording;
        CoachAgentTraceRecorder& trace;
        decltype(ExplainViaQivraController::Services::localAnswer) localAnswer;
        decltype(ExplainViaQivraController::Services::askCoach) askCoach;
        std::function<std::unique_ptr<GuideOverlayWindow>()> makeWindow;
        std::function<void(const std::string&)> log = [](const std::string&) {};
    };

    explicit LiveGuide(Services services);

    // The launch steps, in their order.
    void observePreferences();
    void observeSetupRequests();
    // Shows the overlay when its switch is on, and starts the narrator.
    void startOverlay();
    void applyExplainSwitch() { explain_.applyStoredSwitch(); }
    // At termination: the window goes down, the switches stay.
    void orderOut() { overlay_.orderOut(); }

    GuideOverlayManager& overlay() { return overlay_; }
    VerbalGuideNarrator& narrator() { return narrator_; }
    ExplainViaQivraController& explain() { return explain_; }

private:
    void preferenceChanged(const platform::UserInfo& info);
    void setupRequested();

    Services s_;
    GuideOverlayManager overlay_;
    VerbalGuideNarrator narrator_;
    ExplainViaQivraController explain_;
    std::optional<platform::NotificationCenter::Registration> preferenceObserver_;
    std::optional<platform::NotificationCenter::Registration> setupObserver_;
};

}  // namespace qivra::app
