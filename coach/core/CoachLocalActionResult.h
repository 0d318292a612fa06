#pragma once

#include <functional>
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
    // Set for an answer that takes a while (a click into another
    // application, which may hang): the coach calls it once on the main
    // thread and thinks until it hands the answer to `deliver`, on the main
    // thread; the fields above are then unused.
    std::function<void(std::function<void(CoachLocalActionResult)> deliver)> later = {};

    bool operator==(const CoachLocalActionResult& other) const {
        return message == other.message && card == other.card && lesson == other.lesson &&
               !later == !other.later;
    }
};

}  // namespace tovira
