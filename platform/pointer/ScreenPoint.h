#pragma once

namespace qivra::platform {

// A point on the desktop in the product's coordinates: origin at the
// top-left corner of the first screen, y growing downward, in pixels.
struct ScreenPoint {
    double x = 0;
    double y = 0;

    bool operator==(const ScreenPoint&) const = default;
};

}  // namespace qivra::platform
