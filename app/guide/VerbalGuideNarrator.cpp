#include "app/guide/VerbalGuideNarrator.h"

#include "coach-agent/MacGuidePermissionStatus.h"

namespace qivra::app {

std::string guideSetupNarration(bool accessibilityGranted, const platform::UserDefaults& defaults) {
    // The speech permissions play no part in the guide's narration.
    return MacGuidePermissionStatus::live(accessibilityGranted, nullptr, defaults)
        .verbalSetupNarration();
}

VerbalGuideNarrator::VerbalGuideNarrator(Services services)
    : s_(std::move(services)),
      enabled_(s_.defaults.boolValue(AppPreferenceKeys::speakUnderPointer)),
      timer_(s_.queue) {}

void VerbalGuideNarrator::setEnabled(bool enabled) {
    const bool changed = enabled != enabled_;
    enabled_ = enabled;
    s_.defaults.setValue(AppPreferenceKeys::speakUnderPointer, enabled);
    if (!enabled)
        stopNarrating();
    else if (s_.overlayEnabled())
        startNarrating();
    if (changed && enabledChanged_) enabledChanged_();
}

void VerbalGuideNarrator::startIfEnabled() {
    if (enabled_ && s_.overlayEnabled()) startNarrating();
}

void VerbalGuideNarrator::startNarrating() {
    dwell_.reset();
    if (timer_.isActive()) return;
    timer_.startRepeating(tickInterval, [this] { tick(); });
    tick();
}

void VerbalGuideNarrator::stopNarrating() {
    timer_.cancel();
    dwell_.reset();
    s_.voice.stop();
}

void VerbalGuideNarrator::tick() {
    if (!enabled_ || !s_.overlayEnabled()) {
        stopNarrating();
        return;
    }
    if (s_.observation.accessibilityGranted()) {
        spokePermissionHint_ = false;
        const auto action =
            dwell_.tick(s_.observation.observation(), s_.clock.now(), dwellInterval);
        if (const auto* speak = std::get_if<VerbalGuideTickAction::Speak>(&action.kind))
            s_.voice.speak(speak->text);
        else if (std::holds_alternative<VerbalGuideTickAction::InterruptSpeech>(action.kind))
            s_.voice.stop();
        return;
    }
    if (spokePermissionHint_) return;
    spokePermissionHint_ = true;
    s_.voice.speak(guideSetupNarration(false, s_.defaults));
}

}  // namespace qivra::app
