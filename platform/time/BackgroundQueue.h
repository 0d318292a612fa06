#pragma once

#include "platform/time/MainQueue.h"

namespace qivra::platform {

// Work that runs off the main thread, concurrently with other such work.
class BackgroundQueue {
public:
    virtual ~BackgroundQueue() = default;
    virtual void async(Task task) = 0;
};

}  // namespace qivra::platform
