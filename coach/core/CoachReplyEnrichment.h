#pragma once

#include <optional>
#include <string>

#include "coach/core/CoachCard.h"

namespace tovira {

// Extra context a host adds to one model request: text for the system prompt
// and a card attached to the reply.
struct CoachReplyEnrichment {
    std::string systemPromptSection;
    std::optional<CoachCard> observationCard;

    bool operator==(const CoachReplyEnrichment&) const = default;
};

}  // namespace tovira
