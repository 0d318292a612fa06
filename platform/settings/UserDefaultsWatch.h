#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/settings/UserDefaults.h"
#include "platform/time/MainQueue.h"

namespace qivra::platform {

// Tells the main thread when one of `keys` is written or removed: at once
// for a write made on the main thread, else on the next main-queue turn.
// Nothing is called once the watch is gone. Made and destroyed on the main
// thread.
class UserDefaultsWatch {
public:
    using Changed = std::function<void(const std::string& key)>;

    UserDefaultsWatch(UserDefaults& defaults, MainQueue& main, std::set<std::string> keys,
                      Changed changed);
    ~UserDefaultsWatch();
    UserDefaultsWatch(const UserDefaultsWatch&) = delete;
    UserDefaultsWatch& operator=(const UserDefaultsWatch&) = delete;

private:
    UserDefaults& defaults_;
    UserDefaults::KeyObserverToken token_;
    // Shared with the tasks posted from other threads; cleared first.
    std::shared_ptr<Changed> changed_;
};

}  // namespace qivra::platform
