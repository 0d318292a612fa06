#pragma once

#include <memory>

#include "platform/Backend.h"
#include "platform/input/GlobalInputSource.h"

namespace qivra::platform {

// The simulated desktop listener, or the X11 display's.
std::unique_ptr<GlobalInputSource> makeGlobalInputSource(Backend backend);

}  // namespace qivra::platform
