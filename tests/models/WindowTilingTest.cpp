#include <gtest/gtest.h>

#include <vector>

#include "models/windows/WindowTilingLayouts.h"

namespace qivra {
namespace {

using Position = WindowTilePosition;

struct FrameCase {
    Position position;
    Size currentSize;
    double spacing;
    Rect expected;
};

TEST(WindowTilingTest, FramesInsideTheUsableArea) {
    const Rect area{0, 25, 1440, 875};
    const std::vector<FrameCase> cases{
        {Position::left, {}, 0, {0, 25, 720, 875}},
        {Position::right, {}, 0, {720, 25, 720, 875}},
        {Position::top, {}, 0, {0, 25, 1440, 437.5}},
        {Position::bottom, {}, 0, {0, 462.5, 1440, 437.5}},
        {Position::topLeft, {}, 0, {0, 25, 720, 437.5}},
        {Position::topRight, {}, 0, {720, 25, 720, 437.5}},
        {Position::bottomLeft, {}, 0, {0, 462.5, 720, 437.5}},
        {Position::bottomRight, {}, 0, {720, 462.5, 720, 437.5}},
        {Position::fill, {}, 0, {0, 25, 1440, 875}},
        // Spacing 10: 10 to every edge and 10 between neighbours.
        {Position::left, {}, 10, {10, 35, 705, 855}},
        {Position::right, {}, 10, {725, 35, 705, 855}},
        {Position::bottomRight, {}, 10, {725, 467.5, 705, 422.5}},
        {Position::fill, {}, 10, {10, 35, 1420, 855}},
        // A centred window keeps its size, even when larger than the area.
        {Position::center, {800, 600}, 0, {320, 162.5, 800, 600}},
        {Position::center, {2000, 1000}, 0, {-280, -37.5, 2000, 1000}},
        // Without a usable size it takes a quarter of the area.
        {Position::center, {0, 0}, 0, {360, 243.75, 720, 437.5}},
        {Position::center, {800, 1}, 0, {360, 243.75, 720, 437.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(coding::toRaw(c.position)) + " spacing " +
                     std::to_string(c.spacing));
        EXPECT_EQ(WindowTilingLayouts::frame(c.position, area, c.currentSize, c.spacing),
                  c.expected);
    }
}

TEST(WindowTilingTest, ParseAcceptsLooseTexts) {
    const std::vector<std::pair<std::string, std::optional<Position>>> cases{
        {"left", Position::left},
        {"top_right", Position::topRight},
        {"  Top-Right\n", Position::topRight},
        {"TOPRIGHT", Position::topRight},
        {"\u00A0topleft\t", Position::topLeft},
        {"top-left", Position::topLeft},
        {"BottomLeft", Position::bottomLeft},
        {"bottom-right", Position::bottomRight},
        {" Center ", Position::center},
        {"FILL", Position::fill},
        {"top right", std::nullopt},
        {"top__left", std::nullopt},
        {"centre", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseWindowTilePosition(text), expected);
    }
}

TEST(WindowTilingTest, RawValuesAreExactAndRoundTrip) {
    for (auto position : coding::allCases<Position>())
        EXPECT_EQ(coding::fromRaw<Position>(coding::toRaw(position)), position);
    EXPECT_EQ(coding::toRaw(Position::bottomLeft), "bottom_left");
    EXPECT_EQ(label(Position::bottomLeft), "Bottom left quarter");
    EXPECT_EQ(label(Position::fill), "Fill screen");
    EXPECT_FALSE(coding::fromRaw<Position>("Left"));
    EXPECT_FALSE(coding::fromRaw<Position>("topleft"));
    EXPECT_FALSE(coding::fromRaw<Position>(" left"));
}

TEST(WindowTilingTest, VisibleFrameFlipsAboutThePrimaryScreen) {
    // Bottom-left-origin screens: a 1440x900 primary with a 25-point menu bar
    // and a 70-point dock, and a 1920x1080 screen placed above it.
    const ScreenGeometry primary{{0, 0, 1440, 900}, {0, 70, 1440, 805}};
    const ScreenGeometry above{{-200, 900, 1920, 1080}, {-200, 900, 1920, 1055}};
    const std::vector<ScreenGeometry> screens{primary, above};

    EXPECT_EQ(WindowTilingLayouts::axVisibleFrame(primary, std::nullopt, screens),
              (Rect{0, 25, 1440, 805}));
    EXPECT_EQ(WindowTilingLayouts::axVisibleFrame(above, primary, screens),
              (Rect{-200, -1055, 1920, 1055}));
    // No screen given: the main screen.
    EXPECT_EQ(WindowTilingLayouts::axVisibleFrame(std::nullopt, above, screens),
              (Rect{-200, -1055, 1920, 1055}));
}

TEST(WindowTilingTest, VisibleFrameIsZeroWithoutScreens) {
    const ScreenGeometry screen{{0, 0, 800, 600}, {0, 0, 800, 580}};
    EXPECT_EQ(WindowTilingLayouts::axVisibleFrame(std::nullopt, std::nullopt, {}), Rect{});
    EXPECT_EQ(WindowTilingLayouts::axVisibleFrame(std::nullopt, std::nullopt,
                                                  std::vector<ScreenGeometry>{screen}),
              Rect{});
    EXPECT_EQ(WindowTilingLayouts::axVisibleFrame(screen, std::nullopt, {}), Rect{});
}

}  // namespace
}  // namespace qivra
