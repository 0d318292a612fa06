#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "models/json/Coding.h"

namespace qivra {

// The ten places a window can be tiled to, stored and sent by their exact
// text (coding::fromRaw accepts only those).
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

template <>
struct coding::RawCoding<WindowTilePosition> {
    static constexpr std::string_view typeName = "WindowTilePosition";
    static constexpr std::array<RawCase<WindowTilePosition, std::string_view>, 10> cases{{
        {WindowTilePosition::left, "left"},
        {WindowTilePosition::right, "right"},
        {WindowTilePosition::top, "top"},
        {WindowTilePosition::bottom, "bottom"},
        {WindowTilePosition::topLeft, "top_left"},
        {WindowTilePosition::topRight, "top_right"},
        {WindowTilePosition::bottomLeft, "bottom_left"},
        {WindowTilePosition::bottomRight, "bottom_right"},
        {WindowTilePosition::center, "center"},
        {WindowTilePosition::fill, "fill"},
    }};
};

// The text shown to the user, such as "Top left quarter".
std::string_view label(WindowTilePosition position);
// The loose texts commands and agents send: blanks around it and case are
// ignored, and the quarters may also be written "topleft" or "top-left".
std::optional<WindowTilePosition> parseWindowTilePosition(std::string_view text);

}  // namespace qivra
