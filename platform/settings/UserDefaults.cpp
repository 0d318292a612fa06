#include "platform/settings/UserDefaults.h"

#include <cmath>
#include <limits>

namespace qivra::platform {

std::optional<nlohmann::json> UserDefaults::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto stored = storedValue(key)) return stored;
    if (auto found = registered_.find(key); found != registered_.end()) return found->second;
    return std::nullopt;
}

void UserDefaults::setValue(std::string_view key, const nlohmann::json& value) {
    {
        std::lock_guard lock(mutex_);
        storeValue(key, value);
    }
    notifyKeyChanged(key);
}

void UserDefaults::remove(std::string_view key) {
    {
        std::lock_guard lock(mutex_);
        removeValue(key);
    }
    notifyKeyChanged(key);
}

UserDefaults::KeyObserverToken UserDefaults::addKeyObserver(KeyObserver observer) {
    std::lock_guard lock(observersMutex_);
    const KeyObserverToken token = nextObserverToken_++;
    observers_.emplace(token, std::move(observer));
    return token;
}

void UserDefaults::removeKeyObserver(KeyObserverToken token) {
    std::lock_guard lock(observersMutex_);
    observers_.erase(token);
}

void UserDefaults::notifyKeyChanged(std::string_view key) {
    std::lock_guard lock(observersMutex_);
    if (observers_.empty()) return;
    const std::string name(key);
    // A copy, so an observer may add or remove observers while it runs.
    const auto observers = observers_;
    for (const auto& [token, observer] : observers)
        if (observers_.contains(token)) observer(name);
}

void UserDefaults::setWriteFailureObserver(WriteFailureObserver observer) {
    std::lock_guard lock(failureMutex_);
    failureObserver_ = std::move(observer);
}

void UserDefaults::writeFinished(const std::optional<std::string>& failure) {
    WriteFailureObserver observer;
    {
        std::lock_guard lock(failureMutex_);
        if (failure == lastFailure_) return;
        lastFailure_ = failure;
        if (!failure) return;
        observer = failureObserver_;
    }
    if (observer) observer(*failure);
}

void UserDefaults::registerDefaults(const std::map<std::string, nlohmann::json>& defaults) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults)
        registered_.insert_or_assign(key, value);
}

bool UserDefaults::boolValue(std::string_view key) const {
    const auto found = value(key);
    if (!found) return false;
    if (found->is_boolean()) return found->get<bool>();
    if (found->is_number()) return found->get<double>() != 0;
    if (found->is_string()) {
        const auto& text = found->get_ref<const std::string&>();
        return text == "true" || text == "YES" || text == "yes" || text == "1";
    }
    return false;
}

std::int64_t UserDefaults::integerValue(std::string_view key) const {
    const auto found = value(key);
    if (!found) return 0;
    if (found->is_boolean()) return found->get<bool>() ? 1 : 0;
    if (found->is_number_integer()) return found->get<std::int64_t>();
    if (found->is_number_float()) {
        const double number = found->get<double>();
        // Out of range or not finite reads as 0 rather than undefined behaviour.
        if (!std::isfinite(number) || number >= 9.2233720368547758e18 ||
            number < -9.2233720368547758e18)
            return 0;
        return static_cast<std::int64_t>(number);
    }
    if (found->is_string()) {
        try {
            std::size_t used = 0;
            const auto& text = found->get_ref<const std::string&>();
            const long long number = std::stoll(text, &used);
            return used == text.size() ? number : 0;
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

double UserDefaults::doubleValue(std::string_view key) const {
    const auto found = value(key);
    if (!found) return 0;
    if (found->is_boolean()) return found->get<bool>() ? 1 : 0;
    if (found->is_number()) return found->get<double>();
    return 0;
}

std::optional<std::string> UserDefaults::stringValue(std::string_view key) const {
    const auto found = value(key);
    if (!found) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number()) return found->dump();
    return std::nullopt;
}

std::optional<nlohmann::json> InMemoryUserDefaults::storedValue(std::string_view key) const {
    if (auto found = values_.find(key); found != values_.end()) return found->second;
    return std::nullopt;
}

void InMemoryUserDefaults::storeValue(std::string_view key, const nlohmann::json& value) {
    values_.insert_or_assign(std::string(key), value);
}

void InMemoryUserDefaults::removeValue(std::string_view key) {
    if (auto found = values_.find(key); found != values_.end()) values_.erase(found);
}

}  // namespace qivra::platform
