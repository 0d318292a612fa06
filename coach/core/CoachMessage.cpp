#include "coach/core/CoachMessage.h"

#include "coach/core/CoachJson.h"

namespace tovira {

using nlohmann::json;

namespace {
constexpr std::pair<CoachMessage::Role, std::string_view> roleNames[] = {
    {CoachMessage::Role::user, "user"},
    {CoachMessage::Role::assistant, "assistant"},
    {CoachMessage::Role::system, "system"}};
}  // namespace

CoachMessage CoachMessage::make(Role role, std::string content, std::optional<CoachCard> card,
                                std::optional<CoachLesson> lesson,
                                const qivra::platform::Clock& clock) {
    return {Uuid::random(),    role,       std::move(content), std::move(card),
            std::move(lesson), clock.now()};
}

std::string_view rawValue(CoachMessage::Role role) {
    return rawValueOf(role, roleNames);
}
void to_json(json& j, CoachMessage::Role role) {
    j = rawValue(role);
}
void from_json(const json& j, CoachMessage::Role& role) {
    role = decodeEnum(j, roleNames);
}

void to_json(json& j, const CoachMessage& message) {
    j = {{"id", message.id}, {"role", message.role}, {"content", message.content}};
    encodeOptionalField(j, "card", message.card);
    encodeOptionalField(j, "lesson", message.lesson);
    j["timestamp"] = secondsSinceReferenceDate(message.timestamp);
}

void from_json(const json& j, CoachMessage& message) {
    message.id = decodeField<Uuid>(j, "id");
    message.role = decodeField<CoachMessage::Role>(j, "role");
    message.content = decodeField<std::string>(j, "content");
    message.card = decodeOptionalField<CoachCard>(j, "card");
    message.lesson = decodeOptionalField<CoachLesson>(j, "lesson");
    message.timestamp = decodeDateField(j, "timestamp");
}

}  // namespace tovira
