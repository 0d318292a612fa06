#pragma once

#include <cstdint>
#include <functional>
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
    // Told the key after each setValue or remove, on the writing thread and
    // without the object's lock held, so an observer may read the new value.
    // A window that follows a key posts to its own thread.
    using KeyObserver = std::function<void(const std::string& key)>;
    using KeyObserverToken = std::uint64_t;

    virtual ~UserDefaults() = default;

    // The stored value, else the registered default, else nothing.
    std::optional<nlohmann::json> value(std::string_view key) const;
    void setValue(std::string_view key, const nlohmann::json& value);
    void remove(std::string_view key);
    // Registered defaults live in memory only and never reach the store.
    void registerDefaults(const std::map<std::string, nlohmann::json>& defaults);

    // Told, on the writing thread, once for each distinct reason the store
    // could not be written (again after a write works). The changes stay in
    // memory and go with the next write that works.
    using WriteFailureObserver = std::function<void(const std::string& failure)>;
    void setWriteFailureObserver(WriteFailureObserver observer);

    KeyObserverToken addKeyObserver(KeyObserver observer);
    // After it returns the observer is never called again.
    void removeKeyObserver(KeyObserverToken token);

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
    // A backend that writes tells each write's outcome: nothing when it worked.
    void writeFinished(const std::optional<std::string>& failure);

private:
    void notifyKeyChanged(std::string_view key);

    std::mutex failureMutex_;
    WriteFailureObserver failureObserver_;
    std::optional<std::string> lastFailure_;

    mutable std::mutex mutex_;
    std::map<std::string, nlohmann::json, std::less<>> registered_;
    // Held while observers run, so removal waits for a call in progress on
    // another thread; an observer therefore must not block on another thread.
    std::recursive_mutex observersMutex_;
    std::map<KeyObserverToken, KeyObserver> observers_;
    KeyObserverToken nextObserverToken_ = 1;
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
