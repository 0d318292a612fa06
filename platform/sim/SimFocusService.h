#pragma once

#include <mutex>
#include <vector>

#include "platform/focus/FocusService.h"

namespace qivra::platform {

// A Focus switch as the test sets it: the state it reports (undetermined
// at first), whether turning on or off takes effect, and the calls made.
class SimFocusService final : public FocusService {
public:
    SeamStatus status() const override {
        std::lock_guard lock(mutex_);
        return status_;
    }
    FocusState state() override {
        std::lock_guard lock(mutex_);
        return state_;
    }
    std::optional<std::string> turnOn(const std::string& mode) override {
        std::lock_guard lock(mutex_);
        calls_.push_back("on " + mode);
        if (refusal_) return refusal_;
        if (effective_) state_ = FocusState::on(mode);
        return std::nullopt;
    }
    std::optional<std::string> turnOff() override {
        std::lock_guard lock(mutex_);
        calls_.push_back("off");
        if (refusal_) return refusal_;
        if (effective_) state_ = FocusState::off();
        return std::nullopt;
    }

    void setState(FocusState state) {
        std::lock_guard lock(mutex_);
        state_ = std::move(state);
    }
    // Calls then answer that they were done but change nothing.
    void setIneffective() {
        std::lock_guard lock(mutex_);
        effective_ = false;
    }
    // Calls then fail with `message`, and the status says it.
    void refuse(std::string message) {
        std::lock_guard lock(mutex_);
        refusal_ = message;
        status_ = {false, false, std::move(message)};
    }
    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    mutable std::mutex mutex_;
    SeamStatus status_{true, true, {}};
    FocusState state_;
    bool effective_ = true;
    std::optional<std::string> refusal_;
    std::vector<std::string> calls_;
};

}  // namespace qivra::platform
