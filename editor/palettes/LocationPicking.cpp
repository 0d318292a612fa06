#include "editor/palettes/LocationPicking.h"

namespace qivra::editor {

std::pair<int, int> pickedLocation(OriginType origin, double x, double y, double width,
                                   double height) {
    const bool fromRight = origin == OriginType::topRight || origin == OriginType::bottomRight;
    const bool fromBottom = origin == OriginType::bottomLeft || origin == OriginType::bottomRight;
    return {static_cast<int>(fromRight ? width - x : x),
            static_cast<int>(fromBottom ? height - y : y)};
}

}  // namespace qivra::editor
