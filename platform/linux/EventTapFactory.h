#pragma once

#include <memory>

#include "platform/Backend.h"
#include "platform/keyboard/EventTap.h"
#include "platform/linux/OwnKeyEvents.h"
#include "platform/time/EventLoop.h"

namespace qivra::platform {

// The simulated keyboard listener, whose looks for observed keys follow `loop`, or the
// desktop's, which knows the keys this process posted by `ownKeys`.
std::unique_ptr<EventTap> makeEventTap(Backend backend, EventLoop& loop,
                                       std::shared_ptr<OwnKeyEvents> ownKeys);

}  // namespace qivra::platform
