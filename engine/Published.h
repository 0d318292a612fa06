#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace qivra {

// Callbacks called in the order they subscribed. A slot may subscribe or
// unsubscribe (itself or another) while the signal sends: a slot
// subscribed then hears from the next send on, and one unsubscribed then is
// not called again. A slot may also end the signal's owner, and with it the
// signal: the send holds the slots it walks, and a destroyed signal calls
// none of them again. Main thread only.
template <class... Args>
class Signal {
public:
    using Slot = std::function<void(const Args&...)>;
    using SubscriptionId = std::uint64_t;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        for (auto& [id, entry] : slots_)
            entry->dropped = true;
    }

    SubscriptionId subscribe(Slot slot) {
        slots_.emplace(++lastId_, std::make_shared<Entry>(Entry{std::move(slot)}));
        return lastId_;
    }
    void unsubscribe(SubscriptionId id) {
        const auto found = slots_.find(id);
        if (found == slots_.end()) return;
        found->second->dropped = true;
        slots_.erase(found);
    }
    void send(const Args&... args) const {
        // The slots as they are now, held: no copy of a callback, and a slot
        // unsubscribed (or a signal destroyed) meanwhile is skipped.
        std::vector<std::shared_ptr<Entry>> current;
        current.reserve(slots_.size());
        for (const auto& [id, entry] : slots_)
            current.push_back(entry);
        for (const auto& entry : current)
            if (!entry->dropped) entry->slot(args...);
    }

private:
    struct Entry {
        Slot slot;
        bool dropped = false;
    };
    std::map<SubscriptionId, std::shared_ptr<Entry>> slots_;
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
