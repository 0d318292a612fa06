#pragma once

#include <memory>

#include "platform/Backend.h"
#include "platform/keyboard/EventTap.h"
#include "platform/linux/OwnKeyEvents.h"
#include "platform/time/MainQueue.h"

namespace qivra::platform {

// The simulated keyboard listener, whose batch timer runs on `queue`, or the
// desktop's, which knows the keys this process posted by `ownKeys`.
std::unique_ptr<EventTap> makeEventTap(Backend backend, MainQueue& queue,
                                       std::shared_ptr<OwnKeyEvents> ownKeys);

}  // namespace qivra::platform
