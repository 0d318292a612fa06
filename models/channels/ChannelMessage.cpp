#include "models/channels/ChannelMessage.h"

namespace qivra {

void to_json(Json& out, const ChannelMessage& message) {
    out = Json::object();
    coding::put(out, "id", message.id);
    coding::put(out, "channelType", message.channelType);
    coding::put(out, "senderID", message.senderID);
    coding::putIfPresent(out, "senderName", message.senderName);
    coding::put(out, "text", message.text);
    coding::putDate(out, "timestamp", message.timestamp);
    coding::put(out, "isIncoming", message.isIncoming);
}

void from_json(const Json& in, ChannelMessage& message) {
    message = {
        .id = coding::required<platform::Uuid>(in, "id"),
        .channelType = coding::required<ChannelType>(in, "channelType"),
        .senderID = coding::required<std::string>(in, "senderID"),
        .senderName = coding::ifPresent<std::string>(in, "senderName"),
        .text = coding::required<std::string>(in, "text"),
        .timestamp = coding::requiredDate(in, "timestamp"),
        .isIncoming = coding::required<bool>(in, "isIncoming"),
    };
}

}  // namespace qivra
