#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "coach/core/CoachCard.h"
#include "coach/core/CoachJson.h"
#include "coach/core/CoachLesson.h"
#include "platform/time/Clock.h"

namespace tovira {

// One message of a conversation. Assistant replies are Markdown.
struct CoachMessage {
    enum class Role { user, assistant, system };

    Uuid id;
    Role role = Role::user;
    std::string content;
    std::optional<CoachCard> card;
    std::optional<CoachLesson> lesson;
    qivra::platform::TimePoint timestamp;

    // A new message with a fresh id, stamped with `clock`'s now.
    static CoachMessage make(Role role, std::string content, std::optional<CoachCard> card,
                             std::optional<CoachLesson> lesson,
                             const qivra::platform::Clock& clock);

    bool operator==(const CoachMessage&) const = default;
};

std::string_view rawValue(CoachMessage::Role role);
void to_json(nlohmann::json& json, CoachMessage::Role role);
void from_json(const nlohmann::json& json, CoachMessage::Role& role);
void to_json(nlohmann::json& json, const CoachMessage& message);
void from_json(const nlohmann::json& json, CoachMessage& message);

}  // namespace tovira
