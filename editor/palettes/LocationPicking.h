#pragma once

#include <utility>

#include "models/palettes/Palette.h"

namespace qivra::editor {

// A click on the location picker as the palette's location: the distances
// of the point from the screen edges that meet at `origin`, where the
// engine measures a palette's place from. The click is measured from the
// top-left corner of the screen's available area (y grows downward) of
// `width` by `height`; fractions are dropped. Pure.
std::pair<int, int> pickedLocation(OriginType origin, double x, double y, double width,
                                   double height);

}  // namespace qivra::editor
