#include "platform/sim/SimAccessibility.h"

namespace qivra::platform {

SeamStatus SimAccessibility::status() const {
    std::lock_guard lock(mutex_);
    ++trustQueries_;
    if (trusted_) return {true, true, {}};
    return {true, false, "Qivra Pro is not allowed to use accessibility."};
}

SeamStatus SimAccessibility::requestPermission() {
    {
        std::lock_guard lock(mutex_);
        ++permissionRequests_;
    }
    return status();
}

int SimAccessibility::trustQueries() const {
    std::lock_guard lock(mutex_);
    return trustQueries_;
}

int SimAccessibility::permissionRequests() const {
    std::lock_guard lock(mutex_);
    return permissionRequests_;
}

std::optional<std::string> SimAccessibility::focusedWindowTitle(std::int32_t pid) {
    std::lock_guard lock(mutex_);
    auto found = titles_.find(pid);
    if (found == titles_.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

void SimAccessibility::setTrusted(bool trusted) {
    std::lock_guard lock(mutex_);
    trusted_ = trusted;
}

void SimAccessibility::setFocusedWindowTitle(std::int32_t pid, std::optional<std::string> title) {
    std::lock_guard lock(mutex_);
    if (title)
        titles_[pid] = std::move(*title);
    else
        titles_.erase(pid);
}

}  // namespace qivra::platform
