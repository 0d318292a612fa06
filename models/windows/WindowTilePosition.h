#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace qivra {

// The ten places a window can be tiled to. Stored and sent by their text.
enum class WindowTilePosition {
    left,
    right,
    top,
    bottom,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
    center,
    fill,
};

inline constexpr std::array allWindowTilePositions{
    WindowTilePosition::left,       WindowTilePosition::right,       WindowTilePosition::top,
    WindowTilePosition::bottom,     WindowTilePosition::topLeft,     WindowTilePosition::topRight,
    WindowTilePosition::bottomLeft, WindowTilePosition::bottomRight, WindowTilePosition::center,
    WindowTilePosition::fill,
};

// The stored text, such as "top_left".
std::string_view rawValue(WindowTilePosition position);
// The text shown to the user, such as "Top left quarter".
std::string_view label(WindowTilePosition position);
// Exactly one of the stored texts; nothing for any other text.
std::optional<WindowTilePosition> windowTilePositionFromRawValue(std::string_view text);
// The loose texts commands and agents send: blanks around it and case are
// ignored, and the quarters may also be written "topleft" or "top-left".
std::optional<WindowTilePosition> parseWindowTilePosition(std::string_view text);

}  // namespace qivra
