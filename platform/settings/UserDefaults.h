#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qivra::platform {

// Application and feature settings kept outside the data document (the
// "qv..." keys and the feature keys such as "sttProvider"). Values are JSON
// values, so booleans, numbers, texts, lists and maps keep their type across
// a restart. A registered default answers for a key that holds nothing.
// Callable from any thread.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // The stored value, else the registered default, else nothing.
    std::optional<nlohmann::json> value(std::string_view key) const;
    void setValue(std::string_view key, const nlohmann::json& value);
    void remove(std::string_view key);
    // Registered defaults live in memory only and never reach the store.
    void registerDefaults(const std::map<std::string, nlohmann::json>& defaults);

    // Typed reads in the platform's manner: a missing or unfitting value
    // reads as false, 0 or nothing. Numbers read as booleans by being
    // non-zero; texts "true"/"yes"/"1" and "false"/"no"/"0" read as booleans.
    bool boolValue(std::string_view key) const;
    std::int64_t integerValue(std::string_view key) const;
    double doubleValue(std::string_view key) const;
    std::optional<std::string> stringValue(std::string_view key) const;

protected:
    // The backend's store; called with the object's lock held.
    virtual std::optional<nlohmann::json> storedValue(std::string_view key) const = 0;
    virtual void storeValue(std::string_view key, const nlohmann::json& value) = 0;
    virtual void removeValue(std::string_view key) = 0;

private:
    mutable std::mutex mutex_;
    std::map<std::string, nlohmann::json, std::less<>> registered_;
};

// Settings that live as long as the object: tests and headless simulated runs.
class InMemoryUserDefaults final : public UserDefaults {
protected:
    std::optional<nlohmann::json> storedValue(std::string_view key) const override;
    void storeValue(std::string_view key, const nlohmann::json& value) override;
    void removeValue(std::string_view key) override;

private:
    std::map<std::string, nlohmann::json, std::less<>> values_;
};

}  // namespace qivra::platform
