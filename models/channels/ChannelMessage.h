#pragma once

#include <optional>
#include <string>

#include "models/channels/ChannelType.h"
#include "models/json/Coding.h"
#include "models/json/DateCoding.h"
#include "platform/random/Uuid.h"

namespace qivra {

// One message received from or sent to a remote channel.
struct ChannelMessage {
    platform::Uuid id;
    ChannelType channelType = ChannelType::iMessage;
    // The sender's identifier on that service.
    std::string senderID;
    std::optional<std::string> senderName;
    std::string text;
    Date timestamp;
    // Received (true) or sent (false).
    bool isIncoming = true;

    bool operator==(const ChannelMessage&) const = default;
};

void to_json(Json& out, const ChannelMessage& message);
void from_json(const Json& in, ChannelMessage& message);

}  // namespace qivra
