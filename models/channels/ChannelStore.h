#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/channels/ChannelConfig.h"
#include "models/json/Coding.h"

namespace qivra {

// The channel settings document, "ChannelStore.json": every channel's
// settings and the webhook listener's.
struct ChannelStore {
    static constexpr std::uint16_t defaultWebhookPort = 9823;

    std::vector<ChannelConfig> configs;
    std::uint16_t webhookPort = defaultWebhookPort;
    // The master switch of all channels.
    bool isGloballyEnabled = false;
    // The bearer token webhook requests must present.
    std::optional<std::string> webhookAuthToken;
    // Loopback connections only. Documents from before the key existed read
    // as true, so an upgrade never opens the listener to the network.
    bool webhookBindLocalhost = true;

    // The settings used when no readable document exists: the default
    // channels, port 9823, everything off, no token, loopback only.
    static ChannelStore newDocument();

    // 32 upper-case hexadecimal characters: a random UUID from the
    // cryptographic random source, without its hyphens.
    static std::string generateWebhookAuthToken();
    // Gives the store a token when it has none or an empty one.
    void ensureWebhookAuthToken();

    bool operator==(const ChannelStore&) const = default;
};

void to_json(Json& out, const ChannelStore& store);
void from_json(const Json& in, ChannelStore& store);

}  // namespace qivra
