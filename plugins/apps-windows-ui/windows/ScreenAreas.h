#pragma once

#include <optional>
#include <vector>

#include "models/windows/WindowTilingLayouts.h"
#include "platform/screen/Screen.h"

namespace qivra::plugins {

// The displays as the tiling layouts take them: bottom-left origin at the
// primary display's bottom-left corner, y growing upward; the primary one
// first. Empty without a screen seam or a display.
std::vector<ScreenGeometry> screenGeometries(const platform::Screen* screen);

// The display showing the largest part of `frame` (accessibility
// coordinates: top-left origin, y down); ties keep the earlier display.
// Nothing when there is no display.
std::optional<ScreenGeometry> screenShowing(const Rect& frame,
                                            const std::vector<ScreenGeometry>& screens);

// The smallest rectangle holding every display, in top-left coordinates;
// nothing without a display.
std::optional<platform::ScreenRect> desktopBounds(const platform::Screen* screen);

}  // namespace qivra::plugins
