#pragma once

#include <optional>
#include <string>

#include "platform/system/LoginItems.h"

namespace qivra::platform {

// A login-item list in memory: a test sets its state, makes the next calls
// fail with a reason, and counts the calls made.
class SimLoginItems final : public LoginItems {
public:
    LoginItemStatus status() const override { return status_; }
    std::optional<std::string> registerItem() override {
        ++registerCalls;
        if (failure_) return failure_;
        status_ = LoginItemStatus::enabled;
        return std::nullopt;
    }
    std::optional<std::string> unregisterItem() override {
        ++unregisterCalls;
        if (failure_) return failure_;
        status_ = LoginItemStatus::notRegistered;
        return std::nullopt;
    }

    void setStatus(LoginItemStatus status) { status_ = status; }
    // Every later call fails with `reason`; nothing: they succeed again.
    void failWith(std::optional<std::string> reason) { failure_ = std::move(reason); }

    int registerCalls = 0;
    int unregisterCalls = 0;

private:
    LoginItemStatus status_ = LoginItemStatus::notRegistered;
    std::optional<std::string> failure_;
};

}  // namespace qivra::platform
