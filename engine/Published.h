#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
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
//
// The list of slots is replaced, never changed, when one subscribes or
// unsubscribes: a send holds the list as it is with one pointer copy, so
// sending costs no allocation, however many slots listen.
template <class... Args>
class Signal {
public:
    using Slot = std::function<void(const Args&...)>;
    using SubscriptionId = std::uint64_t;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() {
        if (!slots_) return;
        for (const auto& entry : *slots_)
            entry->dropped = true;
    }

    SubscriptionId subscribe(Slot slot) {
        auto slots = slots_ ? std::make_shared<Slots>(*slots_) : std::make_shared<Slots>();
        slots->push_back(std::make_shared<Entry>(Entry{std::move(slot), ++lastId_}));
        slots_ = std::move(slots);
        return lastId_;
    }
    void unsubscribe(SubscriptionId id) {
        if (!slots_) return;
        const auto found = std::find_if(slots_->begin(), slots_->end(),
                                        [id](const auto& entry) { return entry->id == id; });
        if (found == slots_->end()) return;
        (*found)->dropped = true;
        auto slots = std::make_shared<Slots>();
        slots->reserve(slots_->size() - 1);
        for (const auto& entry : *slots_)
            if (entry->id != id) slots->push_back(entry);
        slots_ = slots->empty() ? nullptr : std::move(slots);
    }
    void send(const Args&... args) const {
        if (!slots_) return;
        // The slots as they are now, held: a slot unsubscribed (or a signal
        // destroyed) meanwhile is skipped.
        const std::shared_ptr<const Slots> current = slots_;
        for (const auto& entry : *current)
            if (!entry->dropped) entry->slot(args...);
    }

private:
    struct Entry {
        Slot slot;
        SubscriptionId id = 0;
        bool dropped = false;
    };
    using Slots = std::vector<std::shared_ptr<Entry>>;
    // None while no slot listens.
    std::shared_ptr<const Slots> slots_;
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
