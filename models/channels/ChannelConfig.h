#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/channels/ChannelType.h"
#include "models/json/Coding.h"
#include "platform/random/Uuid.h"

namespace qivra {

// The settings of one remote channel.
struct ChannelConfig {
    platform::Uuid id;
    ChannelType channelType = ChannelType::iMessage;
    bool isEnabled = false;
    // Sender identifiers whose messages are accepted.
    std::vector<std::string> allowedSenders;
    // What a message must start with to be taken as a command.
    std::string triggerPrefix;
    std::optional<std::string> webhookURL;
    // The channel's access token for its service.
    std::optional<std::string> apiToken;
    // Whether the sender gets the outcome as a reply.
    bool sendResultsBack = true;

    // One disabled entry per channel type, in the order of the types, each
    // with a fresh identifier: "/qivra " on the chat services whose bots
    // take slash commands, "!qivra " elsewhere.
    static std::vector<ChannelConfig> defaults();

    bool operator==(const ChannelConfig&) const = default;
};

void to_json(Json& out, const ChannelConfig& config);
void from_json(const Json& in, ChannelConfig& config);

}  // namespace qivra
