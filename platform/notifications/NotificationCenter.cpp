#include "platform/notifications/NotificationCenter.h"

#include <algorithm>
#include <utility>

namespace qivra::platform {

NotificationCenter::Registration::Registration(Registration&& other) noexcept
    : center_(std::exchange(other.center_, nullptr)), id_(other.id_) {}

NotificationCenter::Registration& NotificationCenter::Registration::operator=(
    Registration&& other) noexcept {
    if (this != &other) {
        if (center_) center_->remove(id_);
        center_ = std::exchange(other.center_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

NotificationCenter::Registration::~Registration() {
    if (center_) center_->remove(id_);
}

NotificationCenter::Registration NotificationCenter::observe(std::string name, Observer observer) {
    std::lock_guard lock(mutex_);
    const std::uint64_t id = nextID_++;
    entries_.push_back({id, std::move(name), std::move(observer)});
    return Registration(*this, id);
}

void NotificationCenter::post(std::string_view name, const UserInfo& info) const {
    // Observers may add or remove observers: call copies, outside the lock.
    std::vector<Observer> receivers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& entry : entries_)
            if (entry.name == name) receivers.push_back(entry.observer);
    }
    for (const auto& receive : receivers)
        receive(info);
}

void NotificationCenter::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
}

}  // namespace qivra::platform
