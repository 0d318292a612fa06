#include "models/windows/WindowTilePosition.h"

#include <string>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"

namespace qivra {

std::string_view label(WindowTilePosition position) {
    switch (position) {
        case WindowTilePosition::left:
            return "Left half";
        case WindowTilePosition::right:
            return "Right half";
        case WindowTilePosition::top:
            return "Top half";
        case WindowTilePosition::bottom:
            return "Bottom half";
        case WindowTilePosition::topLeft:
            return "Top left quarter";
        case WindowTilePosition::topRight:
            return "Top right quarter";
        case WindowTilePosition::bottomLeft:
            return "Bottom left quarter";
        case WindowTilePosition::bottomRight:
            return "Bottom right quarter";
        case WindowTilePosition::center:
            return "Center";
        case WindowTilePosition::fill:
            return "Fill screen";
    }
    return "";
}

std::optional<WindowTilePosition> parseWindowTilePosition(std::string_view text) {
    const std::string folded = platform::lowercased(platform::trimmedWhitespace(text));
    if (auto exact = coding::fromRaw<WindowTilePosition>(folded)) return exact;
    if (folded == "topleft" || folded == "top-left") return WindowTilePosition::topLeft;
    if (folded == "topright" || folded == "top-right") return WindowTilePosition::topRight;
    if (folded == "bottomleft" || folded == "bottom-left") return WindowTilePosition::bottomLeft;
    if (folded == "bottomright" || folded == "bottom-right") return WindowTilePosition::bottomRight;
    return std::nullopt;
}

}  // namespace qivra
