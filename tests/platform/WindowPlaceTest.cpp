#include "platform/screen/WindowPlace.h"

#include <gtest/gtest.h>

#include "platform/sim/SimScreen.h"

namespace qivra::platform {

// Rects in failures as "x,y w×h".
void PrintTo(const ScreenRect& rect, std::ostream* out) {
    *out << rect.x << "," << rect.y << " " << rect.width << "×" << rect.height;
}

namespace {

// The usable part of a 1280 × 800 display under a 30-point panel, and of a
// 1920 × 1080 one to its right.
const ScreenRect laptop{0, 30, 1280, 770};
const ScreenRect monitor{1280, 0, 1920, 1080};

TEST(WindowPlaceTest, APlaceComesBackWhollyOnOneScreen) {
    struct Case {
        const char* what;
        ScreenRect saved;
        std::vector<ScreenRect> screens;
        ScreenRect placed;
    };
    const Case cases[] = {
        {"on screen: kept", {100, 100, 600, 650}, {laptop}, {100, 100, 600, 650}},
        {"off the right edge", {1000, 100, 600, 650}, {laptop}, {680, 100, 600, 650}},
        {"off the bottom", {100, 500, 600, 650}, {laptop}, {100, 150, 600, 650}},
        {"under the panel, at negative coordinates",
         {-300, -40, 600, 650},
         {laptop},
         {0, 30, 600, 650}},
        {"larger than the screen: shrunk to it", {-10, 0, 1500, 900}, {laptop}, {0, 30, 1280, 770}},
        {"on the second screen: stays there",
         {1500, 200, 900, 700},
         {laptop, monitor},
         {1500, 200, 900, 700}},
        {"across both: onto the one it covers most",
         {1100, 100, 600, 650},
         {laptop, monitor},
         {1280, 100, 600, 650}},
        {"across both, mostly on the first",
         {900, 100, 600, 650},
         {laptop, monitor},
         {680, 100, 600, 650}},
        {"on a screen that is gone: onto the nearest",
         {1500, 200, 900, 700},
         {laptop},
         {380, 100, 900, 700}},
        {"far above and left of every screen",
         {-5000, -5000, 400, 300},
         {monitor, laptop},
         {0, 30, 400, 300}},
        {"no screens: as saved", {1500, 200, 900, 700}, {}, {1500, 200, 900, 700}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(placedOnScreen(row.saved, row.screens), row.placed);
    }
}

TEST(WindowPlaceTest, AWindowsPlaceIsSavedAndRestoredThroughTheDefaults) {
    InMemoryUserDefaults defaults;
    WindowPlaceStore store(defaults, "Preferences");
    EXPECT_EQ(store.key(), "qvWindowPlacePreferences");
    EXPECT_FALSE(store.restored({laptop})) << "the window manager places a window first";

    // Saved with a frame 4 points wide and a 26-point title bar.
    const WindowPlace place{{900, 300, 608, 680}, {904, 326, 600, 650}};
    store.save(place);
    EXPECT_EQ(WindowPlaceStore(defaults, "Preferences").saved(), place);
    EXPECT_FALSE(WindowPlaceStore(defaults, "Editor").saved()) << "each window its own";

    // Back on the screen with its frame: the frame moved in, the content
    // inside it as before.
    const auto restored = store.restored({laptop});
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->frame, (ScreenRect{672, 120, 608, 680}));
    EXPECT_EQ(restored->content, (ScreenRect{676, 146, 600, 650}));

    // Too large for a smaller screen: the content shrinks with the frame.
    const auto shrunk = store.restored({{0, 0, 800, 600}});
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(shrunk->frame, (ScreenRect{192, 0, 608, 600}));
    EXPECT_EQ(shrunk->content, (ScreenRect{196, 26, 600, 570}));

    // From the displays the screen seam reports.
    SimScreen screen;
    screen.others.push_back({{1280, 0, 1920, 1080}, monitor});
    EXPECT_EQ(usableScreenRects(screen), (std::vector<ScreenRect>{laptop, monitor}));
}

TEST(WindowPlaceTest, AValueThatIsNoPlaceRestoresNothing) {
    InMemoryUserDefaults defaults;
    WindowPlaceStore store(defaults, "Editor");
    const nlohmann::json values[] = {
        "100,100,600,650",
        nlohmann::json::array({100, 100, 600, 650}),
        {{"frame", {100, 100, 600, 650}}},
        {{"frame", {100, 100, 600}}, {"content", {100, 100, 600, 650}}},
        {{"frame", {100, 100, 0, 650}}, {"content", {100, 100, 600, 650}}},
        {{"frame", {100, "100", 600, 650}}, {"content", {100, 100, 600, 650}}},
    };
    for (const auto& value : values) {
        SCOPED_TRACE(value.dump());
        defaults.setValue(store.key(), value);
        EXPECT_FALSE(store.saved());
        EXPECT_FALSE(store.restored({laptop}));
    }
}

}  // namespace
}  // namespace qivra::platform
