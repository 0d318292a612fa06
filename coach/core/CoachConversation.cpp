#include "coach/core/CoachConversation.h"

#include "coach/core/CoachJson.h"

namespace tovira {

using nlohmann::json;

CoachConversation CoachConversation::make(std::string title, const qivra::platform::Clock& clock) {
    const auto now = clock.now();
    return {Uuid::random(), std::move(title), {}, now, now};
}

void CoachConversation::append(CoachMessage message, const qivra::platform::Clock& clock) {
    messages.push_back(std::move(message));
    updatedAt = clock.now();
}

void to_json(json& j, const CoachConversation& conversation) {
    j = {{"id", conversation.id},
         {"title", conversation.title},
         {"messages", conversation.messages},
         {"createdAt", secondsSinceReferenceDate(conversation.createdAt)},
         {"updatedAt", secondsSinceReferenceDate(conversation.updatedAt)}};
}

void from_json(const json& j, CoachConversation& conversation) {
    conversation.id = decodeField<Uuid>(j, "id");
    conversation.title = decodeField<std::string>(j, "title");
    conversation.messages = decodeField<std::vector<CoachMessage>>(j, "messages");
    conversation.createdAt = decodeDateField(j, "createdAt");
    conversation.updatedAt = decodeDateField(j, "updatedAt");
}

}  // namespace tovira
