#include "models/channels/ChannelConfig.h"

namespace qivra {

std::vector<ChannelConfig> ChannelConfig::defaults() {
    std::vector<ChannelConfig> configs;
    for (const ChannelType type : coding::allCases<ChannelType>()) {
        const bool slashCommands = type == ChannelType::slack || type == ChannelType::discord ||
                                   type == ChannelType::teams;
        configs.push_back({.id = platform::Uuid::random(),
                           .channelType = type,
                           .isEnabled = false,
                           .allowedSenders = {},
                           .triggerPrefix = slashCommands ? "/qivra " : "!qivra ",
                           .webhookURL = std::nullopt,
                           .apiToken = std::nullopt,
                           .sendResultsBack = true});
    }
    return configs;
}

void to_json(Json& out, const ChannelConfig& config) {
    out = Json::object();
    coding::put(out, "id", config.id);
    coding::put(out, "channelType", config.channelType);
    coding::put(out, "isEnabled", config.isEnabled);
    coding::put(out, "allowedSenders", config.allowedSenders);
    coding::put(out, "triggerPrefix", config.triggerPrefix);
    coding::putIfPresent(out, "webhookURL", config.webhookURL);
    coding::putIfPresent(out, "apiToken", config.apiToken);
    coding::put(out, "sendResultsBack", config.sendResultsBack);
}

void from_json(const Json& in, ChannelConfig& config) {
    config = {
        .id = coding::required<platform::Uuid>(in, "id"),
        .channelType = coding::required<ChannelType>(in, "channelType"),
        .isEnabled = coding::required<bool>(in, "isEnabled"),
        .allowedSenders = coding::required<std::vector<std::string>>(in, "allowedSenders"),
        .triggerPrefix = coding::required<std::string>(in, "triggerPrefix"),
        .webhookURL = coding::ifPresent<std::string>(in, "webhookURL"),
        .apiToken = coding::ifPresent<std::string>(in, "apiToken"),
        .sendResultsBack = coding::required<bool>(in, "sendResultsBack"),
    };
}

}  // namespace qivra
