#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "coach/core/CoachMessage.h"

namespace tovira {

// One stored conversation; the coach's conversation file is a list of them.
struct CoachConversation {
    Uuid id;
    std::string title;
    std::vector<CoachMessage> messages;
    qivra::platform::TimePoint createdAt;
    qivra::platform::TimePoint updatedAt;

    // A new, empty conversation created and updated now.
    static CoachConversation make(std::string title, const qivra::platform::Clock& clock);

    // Adds `message` last and moves updatedAt to now.
    void append(CoachMessage message, const qivra::platform::Clock& clock);

    bool operator==(const CoachConversation&) const = default;
};

void to_json(nlohmann::json& json, const CoachConversation& conversation);
void from_json(const nlohmann::json& json, CoachConversation& conversation);

}  // namespace tovira
