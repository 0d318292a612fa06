#pragma once

#include <functional>
#include <map>

namespace tovira {

// The observers of one object's published properties, told which property
// changed. Used on the owner's thread only.
template <class Property>
class ObserverList {
public:
    using Observer = std::function<void(Property)>;

    // Returns an id for remove().
    int add(Observer observer) {
        observers_.emplace(nextId_, std::move(observer));
        return nextId_++;
    }
    void remove(int id) { observers_.erase(id); }

    void notify(Property property) const {
        // A copy: an observer may add or remove observers.
        const auto observers = observers_;
        for (const auto& [id, observer] : observers)
            observer(property);
    }

private:
    std::map<int, Observer> observers_;
    int nextId_ = 1;
};

}  // namespace tovira
