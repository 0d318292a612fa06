#include "app/guide/GuideOverlayManager.h"

#include "models/preferences/AppPreferenceKeys.h"

namespace qivra::app {

GuideOverlayManager::GuideOverlayManager(Services services)
    : s_(std::move(services)),
      enabled_(s_.defaults.boolValue(AppPreferenceKeys::guideOverlayEnabled)) {
    s_.observation.onChange([this] {
        if (shown_) refreshLayout();
    });
}

void GuideOverlayManager::show() {
    enabled_ = true;
    s_.defaults.setValue(AppPreferenceKeys::guideOverlayEnabled, true);
    s_.observation.start();
    if (!window_) {
        window_ = s_.makeWindow();
        ++windowsMade_;
    }
    shown_ = true;
    refreshLayout();
    if (narrator_ && narrator_->isEnabled()) narrator_->startNarrating();
}

void GuideOverlayManager::hide() {
    enabled_ = false;
    s_.defaults.setValue(AppPreferenceKeys::guideOverlayEnabled, false);
    orderOut();
    s_.observation.stop();
    if (narrator_) narrator_->stopNarrating();
}

void GuideOverlayManager::refreshLayout() {
    if (!window_ || !shown_) return;
    window_->present(GuideOverlayLayout::layout(
        s_.screens.screens(), s_.observation.accessibilityGranted(),
        s_.observation.screenRecordingGranted(), s_.observation.observation(),
        narrator_ && narrator_->isEnabled()));
}

void GuideOverlayManager::orderOut() {
    shown_ = false;
    if (window_) window_->orderOut();
}

}  // namespace qivra::app
