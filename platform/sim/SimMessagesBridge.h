#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/messages/MessagesBridge.h"

namespace qivra::platform {

// A scripted Messages application for tests: every script run is recorded
// and answered with the output set last (nothing until one is set).
class SimMessagesBridge final : public MessagesBridge {
public:
    SeamStatus status() override;
    std::optional<std::string> runScript(const std::string& script) override;

    void setScriptOutput(std::optional<std::string> output);
    std::vector<std::string> scripts() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::string> output_;
    std::vector<std::string> scripts_;
};

}  // namespace qivra::platform
