#include "app/guide/ExplainViaQivraController.h"

#include "app/guide/VerbalGuideNarrator.h"
#include "models/preferences/AppPreferenceKeys.h"
#include "platform/text/Trim.h"

namespace qivra::app {

ExplainViaQivraController::ExplainViaQivraController(Services services) : s_(std::move(services)) {}

ExplainViaQivraController::~ExplainViaQivraController() {
    *alive_ = false;
    removeMonitors();
}

bool ExplainViaQivraController::isHotkeyEnabled(const platform::UserDefaults& defaults) {
    const auto stored = defaults.value(AppPreferenceKeys::explainHotkeyEnabled);
    return !stored || !stored->is_boolean() || stored->get<bool>();
}

bool ExplainViaQivraController::matches(const platform::KeyEvent& event) {
    return event.type == platform::KeyEvent::Type::keyDown && !event.isAutoRepeat &&
           (event.flags & superFlag) && (event.flags & altFlag) && event.keyCode == keyCode;
}

void ExplainViaQivraController::installMonitors() {
    removeMonitors();
    // No key is claimed: the tap observes and hands every event on, and
    // the hotkey acts on an observed press.
    s_.tap.setInterceptedKeys({});
    s_.tap.setPromptObservation(true);
    const auto& recording = s_.recording;
    listening_ = s_.tap.start(
        [this, &recording](const platform::KeyEvent& event) {
            if (!recording.isRecording() && matches(event)) pressed_ = true;
            return false;
        },
        [this, alive = alive_] {
            if (!pressed_.exchange(false)) return;
            s_.queue.post([this, alive] {
                if (*alive) explainElementUnderPointer();
            });
        },
        [] {});
}

void ExplainViaQivraController::removeMonitors() {
    if (!listening_) return;
    s_.tap.stop();
    listening_ = false;
}

void ExplainViaQivraController::applyStoredSwitch() {
    const bool enabled = isHotkeyEnabled(s_.defaults);
    s_.defaults.setValue(AppPreferenceKeys::explainHotkeyEnabled, enabled);
    if (enabled)
        installMonitors();
    else
        removeMonitors();
}

void ExplainViaQivraController::explainElementUnderPointer() {
    s_.log(explainingLine);
    s_.observation.start();
    // Decide on what the pointer rests on now, not on the last poll.
    s_.observation.refresh([this, alive = alive_] {
        if (*alive) explainObserved();
    });
}

void ExplainViaQivraController::explainObserved() {
    if (!s_.observation.accessibilityGranted()) {
        s_.voice.speak(guideSetupNarration(false, s_.defaults));
        s_.observation.requestAccessibilityPermission();
        return;
    }
    if (auto local = s_.localAnswer(request)) {
        s_.voice.speak(local->message);
        const auto seen = s_.observation.observation();
        s_.trace.record({s_.clock.now(), CoachAgentTraceStep::Kind::explain, local->message,
                         std::nullopt,
                         seen ? std::optional<std::string>(seen->appName) : std::nullopt});
        return;
    }
    s_.askCoach(request, [this, alive = alive_](std::optional<std::string> reply) {
        if (!*alive || !reply) return;
        const auto text = platform::trimmedWhitespace(*reply);
        if (!text.empty()) s_.voice.speak(text);
    });
}

}  // namespace qivra::app
