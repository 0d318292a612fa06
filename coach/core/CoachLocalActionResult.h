#pragma once

#include <optional>
#include <string>

#include "coach/core/CoachCard.h"
#include "coach/core/CoachLesson.h"

namespace tovira {

// A host's own answer to a request, shown as the assistant's reply instead
// of a model reply. Never stored as such.
struct CoachLocalActionResult {
    std::string message;
    std::optional<CoachCard> card;
    std::optional<CoachLesson> lesson;

    bool operator==(const CoachLocalActionResult&) const = default;
};

}  // namespace tovira
