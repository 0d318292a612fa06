#pragma once

#include <optional>
#include <string>
#include <variant>

#include "engine/GlobalUIObservation.h"

namespace qivra {

// What the narrator does after one tick: speak a text, nothing, or stop
// the speech under way.
struct VerbalGuideTickAction {
    struct Speak {
        std::string text;
        bool operator==(const Speak&) const = default;
    };
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct InterruptSpeech {
        bool operator==(const InterruptSpeech&) const = default;
    };
    std::variant<Speak, Idle, InterruptSpeech> kind;

    static VerbalGuideTickAction speak(std::string text) { return {Speak{std::move(text)}}; }
    static VerbalGuideTickAction idle() { return {Idle{}}; }
    static VerbalGuideTickAction interruptSpeech() { return {InterruptSpeech{}}; }
    bool operator==(const VerbalGuideTickAction&) const = default;
};

// When the spoken guide speaks: once the pointer has rested on one element
// (by its fingerprint) for the dwell interval, once per visit; moving to
// another element or to nothing stops the speech. Pure: the narrator owns
// it on the main thread and calls `tick` with each observation.
struct VerbalGuideDwellState {
    std::optional<std::string> pendingFingerprint;
    // When the tick that first saw the pending element ran.
    std::optional<platform::TimePoint> pendingSince;
    std::optional<std::string> lastSpokenFingerprint;

    VerbalGuideTickAction tick(const std::optional<GlobalUIObservation>& observation,
                               platform::TimePoint now, double dwellInterval);
    void reset() { *this = {}; }
    bool operator==(const VerbalGuideDwellState&) const = default;
};

}  // namespace qivra
