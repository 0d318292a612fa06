#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace qivra {

// Callbacks called in the order they subscribed. A slot may subscribe or
// unsubscribe (itself or another) while the signal sends: a slot
// subscribed then hears from the next send on, and one unsubscribed then is
// not called again. The signal must outlive its own send. Main thread only.
template <class... Args>
class Signal {
public:
    using Slot = std::function<void(const Args&...)>;
    using SubscriptionId = std::uint64_t;

    SubscriptionId subscribe(Slot slot) {
        slots_.emplace(++lastId_, Entry{std::move(slot)});
        return lastId_;
    }
    void unsubscribe(SubscriptionId id) {
        const auto found = slots_.find(id);
        if (found == slots_.end()) return;
        if (sending_ == 0) {
            slots_.erase(found);
        } else {
            // The send may be in this very slot: it is destroyed once the
            // outermost send is over.
            found->second.dropped = true;
            dropped_ = true;
        }
    }
    void send(const Args&... args) const {
        // No copy of the slots: a send walks them in place, and the map
        // keeps every node (and so the walk's place) while one runs.
        const SubscriptionId last = lastId_;
        ++sending_;
        try {
            for (auto slot = slots_.begin(); slot != slots_.end() && slot->first <= last; ++slot)
                if (!slot->second.dropped) slot->second.slot(args...);
        } catch (...) {
            finishSend();
            throw;
        }
        finishSend();
    }

private:
    void finishSend() const {
        if (--sending_ != 0 || !dropped_) return;
        dropped_ = false;
        std::erase_if(slots_, [](const auto& entry) { return entry.second.dropped; });
    }

    struct Entry {
        Slot slot;
        bool dropped = false;
    };
    mutable std::map<SubscriptionId, Entry> slots_;
    SubscriptionId lastId_ = 0;
    mutable int sending_ = 0;
    mutable bool dropped_ = false;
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
