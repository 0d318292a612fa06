#pragma once

#include <optional>
#include <string>
#include <vector>

#include "coach-agent/CoachRadar.h"

namespace qivra {

// What the editor shows: its area, the context being edited, the running guide.
struct EditorObservation {
    CoachRadarDestination destination = CoachRadarDestination::shortcuts;
    std::optional<std::string> selectedContextName;
    std::optional<std::string> activeGuideTitle;
    bool operator==(const EditorObservation&) const = default;
};

// The editor's latest report, for the coach to read. One per process, made
// by the program and handed to the editor and the coach; main thread only.
class EditorObservationCenter {
public:
    const std::optional<EditorObservation>& observation() const { return observation_; }
    void update(EditorObservation observation) { observation_ = std::move(observation); }
    void clear() { observation_.reset(); }

private:
    std::optional<EditorObservation> observation_;
};

}  // namespace qivra
