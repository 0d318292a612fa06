#include "models/windows/WindowTilePosition.h"

#include <algorithm>
#include <string>

#include "platform/text/Trim.h"

namespace qivra {
namespace {

struct Names {
    std::string_view rawValue;
    std::string_view label;
};

constexpr std::array<Names, allWindowTilePositions.size()> names{{
    {"left", "Left half"},
    {"right", "Right half"},
    {"top", "Top half"},
    {"bottom", "Bottom half"},
    {"top_left", "Top left quarter"},
    {"top_right", "Top right quarter"},
    {"bottom_left", "Bottom left quarter"},
    {"bottom_right", "Bottom right quarter"},
    {"center", "Center"},
    {"fill", "Fill screen"},
}};

const Names& namesOf(WindowTilePosition position) {
    return names.at(static_cast<std::size_t>(position));
}

}  // namespace

std::string_view rawValue(WindowTilePosition position) {
    return namesOf(position).rawValue;
}

std::string_view label(WindowTilePosition position) {
    return namesOf(position).label;
}

std::optional<WindowTilePosition> windowTilePositionFromRawValue(std::string_view text) {
    for (auto position : allWindowTilePositions)
        if (rawValue(position) == text) return position;
    return std::nullopt;
}

std::optional<WindowTilePosition> parseWindowTilePosition(std::string_view text) {
    // Only ASCII letters can match one of the accepted texts, so ASCII case
    // folding is enough.
    std::string folded = platform::trimmedWhitespace(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (auto exact = windowTilePositionFromRawValue(folded)) return exact;
    if (folded == "topleft" || folded == "top-left") return WindowTilePosition::topLeft;
    if (folded == "topright" || folded == "top-right") return WindowTilePosition::topRight;
    if (folded == "bottomleft" || folded == "bottom-left") return WindowTilePosition::bottomLeft;
    if (folded == "bottomright" || folded == "bottom-right") return WindowTilePosition::bottomRight;
    return std::nullopt;
}

}  // namespace qivra
