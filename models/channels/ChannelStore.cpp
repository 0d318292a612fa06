#include "models/channels/ChannelStore.h"

#include <algorithm>

namespace qivra {

ChannelStore ChannelStore::newDocument() {
    ChannelStore store;
    store.configs = ChannelConfig::defaults();
    return store;
}

std::string ChannelStore::generateWebhookAuthToken() {
    std::string token = platform::Uuid::random().uuidString();
    std::erase(token, '-');
    return token;
}

void ChannelStore::ensureWebhookAuthToken() {
    if (!webhookAuthToken || webhookAuthToken->empty())
        webhookAuthToken = generateWebhookAuthToken();
}

void to_json(Json& out, const ChannelStore& store) {
    out = Json::object();
    coding::put(out, "configs", store.configs);
    coding::put(out, "webhookPort", store.webhookPort);
    coding::put(out, "isGloballyEnabled", store.isGloballyEnabled);
    coding::putIfPresent(out, "webhookAuthToken", store.webhookAuthToken);
    coding::put(out, "webhookBindLocalhost", store.webhookBindLocalhost);
}

void from_json(const Json& in, ChannelStore& store) {
    store = {
        .configs = coding::required<std::vector<ChannelConfig>>(in, "configs"),
        .webhookPort = coding::required<std::uint16_t>(in, "webhookPort"),
        .isGloballyEnabled = coding::required<bool>(in, "isGloballyEnabled"),
        .webhookAuthToken = coding::ifPresent<std::string>(in, "webhookAuthToken"),
        .webhookBindLocalhost = coding::withDefault<bool>(in, "webhookBindLocalhost", true),
    };
}

}  // namespace qivra
