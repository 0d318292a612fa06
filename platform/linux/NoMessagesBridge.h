#pragma once

#include "platform/messages/MessagesBridge.h"

namespace qivra::platform {

// Linux has no Messages application to script: never available, runs nothing.
class NoMessagesBridge final : public MessagesBridge {
public:
    static constexpr const char* unavailableMessage =
        "Linux has no Messages application, so iMessage cannot be read or sent here.";

    SeamStatus status() override { return {false, false, unavailableMessage}; }
    std::optional<std::string> runScript(const std::string&) override { return std::nullopt; }
};

}  // namespace qivra::platform
