#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "platform/system/SystemCommands.h"

namespace qivra::platform {

// Records the commands asked for and answers as the test says (every
// command succeeds unless told to fail).
class SimSystemCommands final : public SystemCommands {
public:
    std::optional<std::string> perform(SystemCommand command) override {
        std::lock_guard lock(mutex_);
        performed_.push_back(command);
        const auto failure = failures_.find(command);
        if (failure == failures_.end()) return std::nullopt;
        return failure->second;
    }
    void fail(SystemCommand command, std::string message) {
        std::lock_guard lock(mutex_);
        failures_[command] = std::move(message);
    }
    std::vector<SystemCommand> performed() const {
        std::lock_guard lock(mutex_);
        return performed_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<SystemCommand> performed_;
    std::map<SystemCommand, std::string> failures_;
};

}  // namespace qivra::platform
