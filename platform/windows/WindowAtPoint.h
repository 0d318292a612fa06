#pragma once

#include <optional>

#include "platform/pointer/ScreenPoint.h"
#include "platform/windows/WindowServer.h"

namespace qivra::platform {

// Whether `point` lies within `frame`; its right and bottom edges lie outside.
bool contains(const ScreenRect& frame, ScreenPoint point);

// The topmost on-screen window at `point` that a click there reaches: a
// fully transparent window, one that lets the pointer through (an overlay)
// and one of no known process are passed over. nullopt when there is none
// or the list cannot be read.
std::optional<ServerWindow> windowTakingPointerAt(const WindowServer& windows, ScreenPoint point);

}  // namespace qivra::platform
