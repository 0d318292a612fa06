// Placeholder until the remote channels are built: it receives nothing.
#pragma once

#include <functional>

#include "models/EntityID.h"
#include "models/store/DataStore.h"

namespace qivra {

// Runs shortcuts named in messages of the remote channels. The channels
// themselves are not built yet: between start and stop it is connected but
// receives nothing.
class ChannelManager {
public:
    void start(const DataStore& /*store*/) { running_ = true; }
    void stop() { running_ = false; }
    bool isRunning() const { return running_; }

    std::function<void(EntityID shortcut)> onRunShortcut;

private:
    bool running_ = false;
};

}  // namespace qivra
