#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "models/palettes/Palette.h"

namespace qivra {

// Where a button's image sits relative to its title.
enum class PaletteImagePlacement { none, only, left, right, above, below, overlaps };

template <>
struct coding::RawCoding<PaletteImagePlacement> {
    static constexpr std::string_view typeName = "PaletteImagePlacement";
    static constexpr std::array<RawCase<PaletteImagePlacement, std::string_view>, 7> cases{{
        {PaletteImagePlacement::none, "none"},
        {PaletteImagePlacement::only, "only"},
        {PaletteImagePlacement::left, "left"},
        {PaletteImagePlacement::right, "right"},
        {PaletteImagePlacement::above, "above"},
        {PaletteImagePlacement::below, "below"},
        {PaletteImagePlacement::overlaps, "overlaps"},
    }};
};

struct PaletteButtonMetrics {
    double width = 0;
    double height = 0;
    bool showsTitle = false;
    bool showsImage = false;
    PaletteImagePlacement placement = PaletteImagePlacement::none;

    friend bool operator==(const PaletteButtonMetrics&, const PaletteButtonMetrics&) = default;
};

struct PaletteGrid {
    std::int64_t columns = 1;
    std::int64_t rows = 0;

    friend bool operator==(const PaletteGrid&, const PaletteGrid&) = default;
};

struct PalettePoint {
    double x = 0;
    double y = 0;

    friend bool operator==(const PalettePoint&, const PalettePoint&) = default;
};

// How a palette's stored settings become a floating panel. Pure: the caller
// passes the screen and the measured titles.
class PalettePresentation {
public:
    static constexpr double defaultOffset = 32;

    static bool isEligible(const Palette& palette, const EntityIDSet& activeContextIDs);
    static bool referencesLauncher(const Palette& palette, EntityID launcherID);
    // Alpha while the pointer is away: transparency clamped to 0-100.
    static double outsideAlpha(std::int64_t transparency);
    static PaletteButtonMetrics buttonMetrics(PaletteItemLayoutType layout, std::int64_t imageSize,
                                              double titleWidth, double titleHeight);
    static PaletteGrid grid(std::int64_t itemCount, std::int64_t itemsInWidth);
    // "x,y" (braces allowed) as an offset; a missing or unreadable
    // coordinate is 32.
    static PalettePoint parsedOffset(const std::optional<std::string>& location);
    // The panel's bottom-left corner in screen coordinates whose y axis
    // points up, moved inward from the palette's corner by its offset.
    static PalettePoint frameOrigin(const Palette& palette, double panelWidth, double panelHeight,
                                    double screenMinX, double screenMinY, double screenMaxX,
                                    double screenMaxY);
};

}  // namespace qivra
