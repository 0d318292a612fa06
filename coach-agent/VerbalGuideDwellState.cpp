#include "coach-agent/VerbalGuideDwellState.h"

namespace qivra {

VerbalGuideTickAction VerbalGuideDwellState::tick(
    const std::optional<GlobalUIObservation>& observation, platform::TimePoint now,
    double dwellInterval) {
    if (!observation) {
        if (!pendingFingerprint) return VerbalGuideTickAction::idle();
        pendingFingerprint.reset();
        pendingSince.reset();
        return VerbalGuideTickAction::interruptSpeech();
    }
    std::string fingerprint = observation->verbalElementFingerprint();
    if (fingerprint != pendingFingerprint) {
        pendingFingerprint = std::move(fingerprint);
        pendingSince = now;
        lastSpokenFingerprint.reset();
        return VerbalGuideTickAction::interruptSpeech();
    }
    if (lastSpokenFingerprint == fingerprint || !pendingSince) return VerbalGuideTickAction::idle();
    if (platform::toSeconds(now - *pendingSince) >= dwellInterval) {
        lastSpokenFingerprint = std::move(fingerprint);
        return VerbalGuideTickAction::speak(observation->verbalNarrationText());
    }
    return VerbalGuideTickAction::idle();
}

}  // namespace qivra
