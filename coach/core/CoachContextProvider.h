#pragma once

#include <optional>
#include <string>

#include "coach/core/CoachLocalActionResult.h"

namespace tovira {

// What the coach learns of its host. An empty text from configurationSummary,
// manualText or recentActivity means there is nothing to say, and the system
// prompt leaves that section out. Called on the main thread.
class CoachContextProvider {
public:
    virtual ~CoachContextProvider() = default;

    // The host's current configuration in prose.
    virtual std::string configurationSummary() = 0;
    // The host's manual or guide; the prompt carries an excerpt of it.
    virtual std::string manualText() = 0;
    // Facts about the host's item called `name`, or nothing when it has none.
    virtual std::optional<std::string> shortcutInfo(const std::string& name) = 0;
    // The host's most recent activity, at most `limit` entries.
    virtual std::string recentActivity(int limit) = 0;
};

// A host that answers some requests itself, before any model is asked. A
// context provider may adopt this too; the coach then uses it for local
// answers unless it was given a resolver of its own.
class CoachLocalActionHandler {
public:
    virtual ~CoachLocalActionHandler() = default;
    // The host's answer, or nothing when the request is for the model.
    virtual std::optional<CoachLocalActionResult> handleLocalActionRequest(
        const std::string& request) = 0;
};

}  // namespace tovira
