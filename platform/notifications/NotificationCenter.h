#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qivra::platform {

// The text keys and values a notification carries.
using UserInfo = std::map<std::string, std::string>;

// The process's named notifications (the program makes one center and hands
// it to every part that posts or observes): a part that must not know its receiver
// (a plugin asking the application for something) posts by name, and whoever
// observes that name gets it. Observers run synchronously on the posting
// thread, in the order they were added; posters that need the main thread
// hop there before posting.
class NotificationCenter {
public:
    using Observer = std::function<void(const UserInfo&)>;

    // Keeps an observer registered for its lifetime; the center must outlive it.
    class Registration {
    public:
        Registration() = default;
        Registration(NotificationCenter& center, std::uint64_t id) : center_(&center), id_(id) {}
        Registration(Registration&& other) noexcept;
        Registration& operator=(Registration&& other) noexcept;
        ~Registration();

    private:
        NotificationCenter* center_ = nullptr;
        std::uint64_t id_ = 0;
    };

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    [[nodiscard]] Registration observe(std::string name, Observer observer);
    void post(std::string_view name, const UserInfo& info = {}) const;

private:
    struct Entry {
        std::uint64_t id;
        std::string name;
        Observer observer;
    };
    void remove(std::uint64_t id);

    mutable std::mutex mutex_;
    std::uint64_t nextID_ = 1;
    std::vector<Entry> entries_;
};

}  // namespace qivra::platform
