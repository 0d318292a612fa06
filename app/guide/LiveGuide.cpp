#include "app/guide/LiveGuide.h"

#include "models/preferences/AppPreferenceKeys.h"

namespace qivra::app {

LiveGuide::LiveGuide(Services services)
    : s_(std::move(services)),
      overlay_({s_.defaults, s_.observation, s_.screens, s_.makeWindow}),
      narrator_({s_.queue, s_.clock, s_.defaults, s_.observation, s_.voice,
                 [this] { return overlay_.isEnabled(); }}),
      explain_({s_.queue, s_.clock, s_.defaults, s_.explainTap, s_.recording, s_.observation,
                s_.voice, s_.trace, s_.localAnswer, s_.askCoach, s_.log}) {
    overlay_.setNarrator(narrator_);
    // The panel's hint follows the narrator's switch at once.
    narrator_.onEnabledChange([this] { overlay_.refreshLayout(); });
}

void LiveGuide::observePreferences() {
    preferenceObserver_ = s_.notifications.observe(
        std::string(AppPreferenceKeys::guidePreferenceDidChange),
        [this](const platform::UserInfo& info) { preferenceChanged(info); });
}

void LiveGuide::observeSetupRequests() {
    setupObserver_ =
        s_.notifications.observe(std::string(AppPreferenceKeys::guideSetupRequested),
                                 [this](const platform::UserInfo&) { setupRequested(); });
}

void LiveGuide::startOverlay() {
    if (overlay_.isEnabled()) overlay_.show();
    narrator_.startIfEnabled();
}

void LiveGuide::preferenceChanged(const platform::UserInfo& info) {
    const auto key = platform::textValue(info, "key");
    if (!key) return;
    if (*key == AppPreferenceKeys::guideOverlayEnabled) {
        if (s_.defaults.boolValue(*key))
            overlay_.show();
        else
            overlay_.hide();
    } else if (*key == AppPreferenceKeys::speakUnderPointer) {
        narrator_.setEnabled(s_.defaults.boolValue(*key));
    } else if (*key == AppPreferenceKeys::explainHotkeyEnabled) {
        explain_.applyStoredSwitch();
    }
}

void LiveGuide::setupRequested() {
    const bool granted = s_.observation.accessibilityGranted();
    s_.voice.speak(guideSetupNarration(granted, s_.defaults));
    if (!granted) s_.observation.requestAccessibilityPermission();
}

}  // namespace qivra::app
