#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/time/Clock.h"

namespace qivra {

// One thing the Zov Eziva did for the user: a look at the screen, a click,
// or a spoken explanation.
struct CoachAgentTraceStep {
    enum class Kind { peek, actuation, explain };

    platform::TimePoint timestamp;
    Kind kind = Kind::peek;
    std::string summary;
    std::optional<std::string> toolName;
    std::optional<std::string> appName;

    bool operator==(const CoachAgentTraceStep&) const = default;
};

// The coach's date form (seconds since 2001); an unknown kind fails.
void to_json(nlohmann::json& json, const CoachAgentTraceStep& step);
void from_json(const nlohmann::json& json, CoachAgentTraceStep& step);

// The last steps of the Zov Eziva, in memory only, which the user hands to
// Teach or the coach as the outline of a new shortcut. One per process,
// made in main and injected. Any thread: one lock guards the steps, and
// texts are formatted outside it from one copy.
class CoachAgentTraceRecorder {
public:
    static constexpr std::size_t maxSteps = 40;

    void record(CoachAgentTraceStep step);
    // Oldest first.
    std::vector<CoachAgentTraceStep> snapshot() const;
    void clear();
    bool hasSteps() const;
    std::size_t stepCount() const;

    // One line per step: "[14:05:09] peek (read_screen) in Safari: Peeked
    // with read_screen", times in UTC.
    std::string teachHandoffText() const;
    // The hand-off text with a heading that counts its steps and a closing
    // line, both from one copy of the trace.
    std::string shortcutDraftSummary() const;

    static std::string handoffText(const std::vector<CoachAgentTraceStep>& steps);
    static std::string draftSummary(const std::vector<CoachAgentTraceStep>& steps);

private:
    mutable std::mutex mutex_;
    std::vector<CoachAgentTraceStep> steps_;
};

}  // namespace qivra
