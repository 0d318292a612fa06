#include "platform/sim/SimulatedSecretStore.h"

namespace qivra::platform {

SeamStatus SimulatedSecretStore::status() {
    std::lock_guard lock(mutex_);
    if (failing_) return {false, false, failureMessage};
    return {true, true, {}};
}

SecretResult SimulatedSecretStore::read(std::string_view service, std::string_view account) {
    std::lock_guard lock(mutex_);
    if (failing_) return SecretResult::failure(failureMessage);
    auto found = items_.find(Key(service, account));
    if (found == items_.end()) return SecretResult::missing();
    return SecretResult::found(found->second);
}

SecretResult SimulatedSecretStore::store(std::string_view service, std::string_view account,
                                         std::string_view secret) {
    std::lock_guard lock(mutex_);
    if (failing_) return SecretResult::failure(failureMessage);
    items_[Key(service, account)] = std::string(secret);
    return SecretResult::done();
}

SecretResult SimulatedSecretStore::remove(std::string_view service, std::string_view account) {
    std::lock_guard lock(mutex_);
    if (failing_) return SecretResult::failure(failureMessage);
    return items_.erase(Key(service, account)) ? SecretResult::done() : SecretResult::missing();
}

KeyringAccess SimulatedSecretStore::access() {
    std::lock_guard lock(mutex_);
    return access_;
}

void SimulatedSecretStore::requestUnlock() {
    std::lock_guard lock(mutex_);
    ++unlockRequests_;
}

void SimulatedSecretStore::setAccess(KeyringAccess access) {
    std::lock_guard lock(mutex_);
    access_ = access;
}

int SimulatedSecretStore::unlockRequests() const {
    std::lock_guard lock(mutex_);
    return unlockRequests_;
}

void SimulatedSecretStore::setFailing(bool failing) {
    std::lock_guard lock(mutex_);
    failing_ = failing;
}

std::optional<std::string> SimulatedSecretStore::item(std::string_view service,
                                                      std::string_view account) const {
    std::lock_guard lock(mutex_);
    auto found = items_.find(Key(service, account));
    if (found == items_.end()) return std::nullopt;
    return found->second;
}

std::size_t SimulatedSecretStore::itemCount() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

}  // namespace qivra::platform
