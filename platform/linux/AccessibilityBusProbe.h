#pragma once

#include <chrono>

#include "platform/Backend.h"

namespace qivra::platform {

// Whether this session's accessibility bus answers, asked afresh: the
// session bus names the accessibility bus (org.a11y.Bus.GetAddress),
// assistive technologies are on (org.a11y.Status IsEnabled), and the
// registry on the accessibility bus answers. Each call waits at most
// `timeout`. Unusable states carry what the user can do about them.
// Any thread; blocks for up to three time-outs.
SeamStatus probeAccessibilityBus(std::chrono::milliseconds timeout);

}  // namespace qivra::platform
