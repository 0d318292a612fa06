#include "engine/remote/MessageDecision.h"

#include <algorithm>

#include "platform/log/SystemLog.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"

namespace qivra {

namespace {

constexpr const char* notAuthorized = "Sender not authorized.";

const ChannelConfig* configFor(const ChannelStore& settings, ChannelType type) {
    for (const auto& config : settings.configs)
        if (config.channelType == type) return &config;
    return nullptr;
}

// The bytes of the first `count` code points of `text`.
std::size_t codePointBytes(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size() && seen < count; ++seen) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return at;
}

std::size_t codePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

MessageDecision decideMessage(const ChannelStore& settings, const ChannelMessage& message,
                              const DataStore& store, bool late) {
    if (!settings.isGloballyEnabled) return {};
    const ChannelConfig* config = configFor(settings, message.channelType);
    if (!config || !config->isEnabled) return {};
    if (config->allowedSenders.empty()) {
        platform::systemLog("[ChannelManager] Sender '" + message.senderID +
                            "' rejected — allowedSenders is empty (deny-all default)");
        return {notAuthorized, false, std::nullopt, false};
    }
    const bool allowed =
        std::any_of(config->allowedSenders.begin(), config->allowedSenders.end(),
                    [&](const std::string& entry) {
                        return platform::equalsIgnoringCase(entry, message.senderID);
                    });
    if (!allowed) {
        platform::systemLog("[ChannelManager] Sender '" + message.senderID +
                            "' not in allowed list for " +
                            std::string(coding::toRaw(message.channelType)));
        return {notAuthorized, false, std::nullopt, false};
    }

    const std::string text = platform::trimmedWhitespace(message.text);
    const std::string& prefix = config->triggerPrefix;
    const std::string lowerText = platform::lowercased(text);
    if (!lowerText.starts_with(platform::lowercased(prefix)))
        return {std::nullopt, true, std::nullopt, false};
    if (late) return {tooLateReply, true, std::nullopt, true};
    const std::string name = platform::trimmedWhitespace(
        std::string_view(text).substr(codePointBytes(text, codePoints(prefix))));
    if (name.empty())
        return {"No shortcut name provided after '" + platform::trimmedBlanks(prefix) + "'.", true,
                std::nullopt, false};

    const auto found =
        std::find_if(store.shortcuts.begin(), store.shortcuts.end(), [&](const Shortcut& shortcut) {
            return platform::equalsIgnoringCase(shortcut.name, name);
        });
    if (found == store.shortcuts.end())
        return {"Shortcut '" + name + "' not found.", true, std::nullopt, false};
    if (!found->isActive)
        return {"Shortcut '" + name + "' is currently disabled.", true, std::nullopt, false};
    return {"Running '" + found->name + "'.", true, found->id, false};
}

}  // namespace qivra
