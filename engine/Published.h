#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace qivra {

// Callbacks called in the order they subscribed. Main thread only.
template <class... Args>
class Signal {
public:
    using Slot = std::function<void(const Args&...)>;
    using SubscriptionId = std::uint64_t;

    SubscriptionId subscribe(Slot slot) {
        slots_.emplace(++lastId_, std::move(slot));
        return lastId_;
    }
    void unsubscribe(SubscriptionId id) { slots_.erase(id); }
    void send(const Args&... args) const {
        // A copy, so a slot may subscribe or unsubscribe while it runs.
        const auto slots = slots_;
        for (const auto& [id, slot] : slots)
            slot(args...);
    }

private:
    std::map<SubscriptionId, Slot> slots_;
    SubscriptionId lastId_ = 0;
};

// An observable property: every change is announced on its owner's
// object-wide will-change signal before the new value is visible, and the
// new value then goes to the property's own stream. An edit in place
// announces once for the whole edit. Main thread only.
template <class T>
class Published {
public:
    explicit Published(const Signal<>& objectWillChange, T initial = T{})
        : objectWillChange_(objectWillChange), value_(std::move(initial)) {}
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& value() const { return value_; }
    const T& operator*() const { return value_; }
    const T* operator->() const { return &value_; }

    void set(T newValue) {
        objectWillChange_.send();
        value_ = std::move(newValue);
        stream_.send(value_);
    }
    template <class Edit>
    void edit(Edit&& change) {
        objectWillChange_.send();
        std::forward<Edit>(change)(value_);
        stream_.send(value_);
    }
    // The stream of this property's values after each change. Watching
    // changes nothing, so a read-only holder may subscribe too.
    Signal<T>& stream() const { return stream_; }

private:
    const Signal<>& objectWillChange_;
    T value_;
    mutable Signal<T> stream_;
};

}  // namespace qivra
