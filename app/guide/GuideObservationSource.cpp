#include "app/guide/GuideObservationSource.h"

#include "engine/GlobalUIObservationCenter.h"

namespace qivra::app {

CentreGuideObservation::CentreGuideObservation(GlobalUIObservationCenter& centre)
    : centre_(centre) {
    // The observation is the last value each poll publishes.
    subscription_ = centre_.observation.stream().subscribe([this](const auto&) {
        if (changed_) changed_();
    });
}

CentreGuideObservation::~CentreGuideObservation() {
    centre_.observation.stream().unsubscribe(subscription_);
}

void CentreGuideObservation::start() {
    centre_.start();
}
void CentreGuideObservation::stop() {
    centre_.stop();
}

void CentreGuideObservation::refresh(std::function<void()> then) {
    centre_.refresh(std::move(then));
}

void CentreGuideObservation::requestAccessibilityPermission() {
    centre_.requestAccessibilityPermission();
}
bool CentreGuideObservation::accessibilityGranted() const {
    return *centre_.accessibilityGranted;
}
bool CentreGuideObservation::screenRecordingGranted() const {
    return *centre_.screenRecordingGranted;
}
std::optional<GlobalUIObservation> CentreGuideObservation::observation() const {
    return *centre_.observation;
}
void CentreGuideObservation::onChange(std::function<void()> changed) {
    changed_ = std::move(changed);
}

}  // namespace qivra::app
