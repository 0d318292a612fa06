#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/guide/GuideObservationSource.h"
#include "coach-agent/CoachAgentTrace.h"
#include "coach/core/CoachLocalActionResult.h"
#include "models/keys/HotkeyRecordingState.h"
#include "platform/keyboard/EventTap.h"
#include "platform/settings/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/MainQueue.h"

namespace qivra::app {

// Super+Alt+E, pressed in any application, explains the element under the
// pointer aloud: a local answer when the coach's resident provider has one,
// else the coach's reply. The key is observed, never grabbed: the
// controller's own tap claims no key, so on X11 it reads the raw input
// events of every window (ours too) once, and the press still reaches the
// focused window. Operations on the main thread; the tap's handler runs
// where the tap says and only posts.
class ExplainViaQivraController {
public:
    struct Services {
        platform::MainQueue& queue;
        const platform::Clock& clock;
        platform::UserDefaults& defaults;
        // A tap of the controller's own, shared with nothing else.
        platform::EventTap& tap;
        const HotkeyRecordingState& recording;
        GuideObservationSource& observation;
        GuideVoice voice;
        CoachAgentTraceRecorder& trace;
        // The resident provider's local answer to a request.
        std::function<std::optional<tovira::CoachLocalActionResult>(const std::string&)>
            localAnswer;
        // Asks the coach; the reply, or none, on the main thread.
        std::function<void(const std::string&, std::function<void(std::optional<std::string>)>)>
            askCoach;
        // A line for the debug log, one per explanation.
        std::function<void(const std::string&)> log = [](const std::string&) {};
    };
    static constexpr const char* explainingLine =
        "Explain hotkey: explaining the element under the pointer";
    static constexpr std::int64_t keyCode = 14;  // E
    static constexpr std::uint64_t superFlag = 0x40000;
    static constexpr std::uint64_t altFlag = 0x80000;
    static constexpr const char* request = "Help me with this";

    explicit ExplainViaQivraController(Services services);
    ~ExplainViaQivraController();
    ExplainViaQivraController(const ExplainViaQivraController&) = delete;
    ExplainViaQivraController& operator=(const ExplainViaQivraController&) = delete;

    // The stored switch; on when absent or not a Boolean.
    static bool isHotkeyEnabled(const platform::UserDefaults& defaults);
    // Super and Alt held (others may be too) with E going down.
    static bool matches(const platform::KeyEvent& event);

    // Stops any listener first, so there is never more than one.
    void installMonitors();
    void removeMonitors();
    bool isListening() const { return listening_; }
    // Stores the switch read now and installs or removes the listener.
    void applyStoredSwitch();

    void explainElementUnderPointer();

private:
    void explainObserved();

    Services s_;
    bool listening_ = false;
    // Set by the tap's handler, taken when the tap has answered the event.
    std::atomic<bool> pressed_{false};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace qivra::app
