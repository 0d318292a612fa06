#pragma once

#include <optional>
#include <span>

#include "models/Geometry.h"
#include "models/windows/WindowTilePosition.h"

namespace qivra {

// One screen as the windowing system reports it, in its bottom-left-origin
// coordinates (y grows upward): the whole screen and the part windows may
// use (without panels, menu bar and dock).
struct ScreenGeometry {
    Rect frame;
    Rect visibleFrame;
};

// The rectangles of the tile places. Everything returned is in accessibility
// coordinates: origin at the top-left corner of the primary screen, y
// growing downward, as windows are moved.
namespace WindowTilingLayouts {

// The points a tiled window keeps to the usable area's edges and between it
// and its neighbours.
inline constexpr double tileSpacing = 8;

// The usable area of `screen` (or of `mainScreen` when no screen is given)
// in accessibility coordinates. `screens` is the platform's screen list,
// whose first entry is the primary screen. The zero rectangle when there is
// no screen to use or no primary screen.
Rect axVisibleFrame(const std::optional<ScreenGeometry>& screen,
                    const std::optional<ScreenGeometry>& mainScreen,
                    std::span<const ScreenGeometry> screens);

// The rectangle a window of `currentSize` takes at `position` inside the
// usable area `in`, keeping `spacing` points to the edges and between
// neighbouring tiles. A centred window keeps its size (when it has one) even
// if it overlaps the edges.
Rect frame(WindowTilePosition position, const Rect& in, const Size& currentSize, double spacing);

}  // namespace WindowTilingLayouts
}  // namespace qivra
