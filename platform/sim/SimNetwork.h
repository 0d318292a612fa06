#pragma once

#include <mutex>
#include <vector>

#include "platform/network/NetworkLocations.h"
#include "platform/network/VolumeMounter.h"

namespace qivra::platform {

// Network locations as the test lists them; switching makes one current
// unless the test says it fails.
class SimNetworkLocations final : public NetworkLocations {
public:
    explicit SimNetworkLocations(std::vector<std::string> names = {},
                                 std::optional<std::string> current = std::nullopt)
        : names_(std::move(names)), current_(std::move(current)) {}

    std::vector<std::string> names() override {
        std::lock_guard lock(mutex_);
        return names_;
    }
    std::optional<std::string> current() override {
        std::lock_guard lock(mutex_);
        return current_;
    }
    std::optional<std::string> activate(const std::string& name) override {
        std::lock_guard lock(mutex_);
        activated_.push_back(name);
        if (failure_) return failure_;
        current_ = name;
        return std::nullopt;
    }
    void failWith(std::string reason) {
        std::lock_guard lock(mutex_);
        failure_ = std::move(reason);
    }
    std::vector<std::string> activated() const {
        std::lock_guard lock(mutex_);
        return activated_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> names_;
    std::optional<std::string> current_;
    std::optional<std::string> failure_;
    std::vector<std::string> activated_;
};

// Mounts that answer what the test says (mounted, no folders, at first)
// and remember what they were given.
class SimVolumeMounter final : public VolumeMounter {
public:
    struct Request {
        std::string url;
        std::optional<std::string> user;
        std::optional<std::string> password;
        bool operator==(const Request&) const = default;
    };

    MountOutcome mount(const std::string& url, const std::optional<std::string>& user,
                       const std::optional<std::string>& password, std::stop_token = {}) override {
        std::lock_guard lock(mutex_);
        requests_.push_back({url, user, password});
        return outcome_;
    }
    void answer(MountOutcome outcome) {
        std::lock_guard lock(mutex_);
        outcome_ = std::move(outcome);
    }
    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    MountOutcome outcome_;
    std::vector<Request> requests_;
};

}  // namespace qivra::platform
