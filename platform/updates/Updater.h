#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace qivra::platform {

// Finds and brings new versions of the product: a check the user starts
// (the updater shows its own answer), the automatic-check setting, and
// whether a check may start now, published to observers. Main thread only.
class Updater {
public:
    using ObserverId = std::uint64_t;

    virtual ~Updater() = default;
    virtual void checkForUpdates() = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool enabled) = 0;
    bool canCheckForUpdates() const { return canCheck_; }

    // Calls `changed` with the value now, then after each change.
    ObserverId observeCanCheckForUpdates(std::function<void(bool)> changed) {
        const auto id = ++lastId_;
        observers_.emplace(id, changed);
        changed(canCheck_);
        return id;
    }
    void removeObserver(ObserverId id) { observers_.erase(id); }

protected:
    void publishCanCheckForUpdates(bool canCheck) {
        canCheck_ = canCheck;
        const auto observers = observers_;
        for (const auto& [id, observer] : observers)
            observer(canCheck);
    }

private:
    bool canCheck_ = true;
    std::map<ObserverId, std::function<void(bool)>> observers_;
    ObserverId lastId_ = 0;
};

}  // namespace qivra::platform
