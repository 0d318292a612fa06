#pragma once

#include <memory>

#include "platform/Backend.h"
#include "platform/keyboard/EventTap.h"

namespace qivra::platform {

// The simulated keyboard listener, or the desktop's.
std::unique_ptr<EventTap> makeEventTap(Backend backend);

}  // namespace qivra::platform
