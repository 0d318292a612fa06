#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/guide/GuideOverlayLayout.h"
#include "tests/app/guide/ScriptedGuideObservation.h"

namespace qivra::app {
namespace {

using Kind = GuideOverlayScene::Kind;
using platform::ScreenInfo;
using platform::ScreenPoint;
using platform::ScreenRect;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

std::vector<ScreenInfo> screens(std::vector<ScreenRect> frames) {
    std::vector<ScreenInfo> made;
    for (const auto& frame : frames)
        made.push_back({frame, frame});
    return made;
}

const auto laptop = screens({{0, 0, 1440, 900}});

GlobalUIObservation at(ScreenPoint pointer, std::optional<ScreenRect> frame) {
    auto seen = testing::elementNamed("Save");
    seen.pointerLocation = pointer;
    seen.frame = frame;
    return seen;
}

TEST(GuideOverlayLayoutTest, CanvasIsTheUnionOfTheScreensInRootCoordinates) {
    EXPECT_EQ(GuideOverlayLayout::canvas({}), std::nullopt);
    EXPECT_EQ(GuideOverlayLayout::canvas(laptop), (ScreenRect{0, 0, 1440, 900}));
    // A second monitor left of and above the first.
    EXPECT_EQ(GuideOverlayLayout::canvas(screens({{0, 0, 1440, 900}, {-1280, -200, 1280, 1024}})),
              (ScreenRect{-1280, -200, 2720, 1100}));
    // A point maps by subtracting the canvas origin.
    const auto scene =
        GuideOverlayLayout::layout(screens({{0, 0, 1440, 900}, {-1280, -200, 1280, 1024}}), true,
                                   true, at({10, 20}, std::nullopt), false);
    EXPECT_EQ(scene.pointer, (ScreenPoint{1290, 220}));
}

TEST(GuideOverlayLayoutTest, PanelMarkerAndHighlightPlaces) {
    struct Case {
        const char* name;
        ScreenPoint pointer;
        std::optional<ScreenRect> frame;
        ScreenPoint panel;
        std::optional<ScreenRect> highlight;
    };
    const Case cases[] = {
        // Anchor (maxX, minY) = (1400, 20): clamped right and top.
        {"clamped right and top",
         {1390, 30},
         ScreenRect{1380, 20, 20, 20},
         {1260, 110},
         ScreenRect{1370, 13, 40, 34}},
        {"beside the element",
         {300, 400},
         ScreenRect{200, 380, 120, 40},
         {510, 340},
         ScreenRect{195, 375, 130, 50}},
        {"clamped left and bottom", {0, 899}, std::nullopt, {190, 790}, std::nullopt},
        {"1x1 frame: at the pointer",
         {500, 500},
         ScreenRect{500, 500, 1, 1},
         {690, 460},
         std::nullopt},
        {"1.5 x 1 frame", {500, 500}, ScreenRect{500, 500, 1.5, 1}, {690, 460}, std::nullopt},
        {"NaN frame", {500, 500}, ScreenRect{nan, 500, 40, 40}, {690, 460}, std::nullopt},
        {"infinite frame", {500, 500}, ScreenRect{0, 0, inf, 40}, {690, 460}, std::nullopt},
        {"huge frame", {500, 500}, ScreenRect{0, 0, 1e12, 1e12}, {690, 460}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto scene =
            GuideOverlayLayout::layout(laptop, true, true, at(c.pointer, c.frame), false);
        EXPECT_EQ(scene.kind, Kind::marker);
        EXPECT_EQ(scene.pointer, c.pointer);
        EXPECT_EQ(scene.panelCentre, c.panel);
        EXPECT_EQ(scene.highlight, c.highlight);
    }
}

TEST(GuideOverlayLayoutTest, WhatIsDrawnFollowsPermissionAndObservation) {
    struct Case {
        const char* name;
        std::vector<ScreenInfo> screens;
        bool accessibility;
        std::optional<GlobalUIObservation> observation;
        Kind kind;
    };
    const Case cases[] = {
        {"no screens", {}, true, at({1, 1}, std::nullopt), Kind::nothing},
        {"no screens, no accessibility", {}, false, std::nullopt, Kind::nothing},
        {"no accessibility", laptop, false, at({1, 1}, std::nullopt), Kind::permissionCard},
        {"nothing under the pointer", laptop, true, std::nullopt, Kind::nothing},
        {"NaN pointer", laptop, true, at({nan, 3}, std::nullopt), Kind::nothing},
        {"an element", laptop, true, at({1, 1}, std::nullopt), Kind::marker},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            GuideOverlayLayout::layout(c.screens, c.accessibility, true, c.observation, false).kind,
            c.kind);
    }
    // The card keeps 180 from the right edge, never less than 180 from the left.
    EXPECT_EQ(GuideOverlayLayout::layout(laptop, false, true, std::nullopt, false).cardCentre,
              (ScreenPoint{1260, 90}));
    EXPECT_EQ(
        GuideOverlayLayout::layout(screens({{0, 0, 300, 200}}), false, true, std::nullopt, false)
            .cardCentre,
        (ScreenPoint{180, 90}));
}

TEST(GuideOverlayLayoutTest, PanelTextsAndHints) {
    auto seen = at({10, 10}, std::nullopt);
    seen.role = "AXMenuBarItem";
    seen.title = "<b>Save</b> $(rm -rf ~)";
    seen.path = {"Window", "Toolbar", "Group", "Group", "Box", "Save"};
    const auto withHotkey = GuideOverlayLayout::layout(laptop, true, false, seen, false).panel;
    EXPECT_EQ(withHotkey, (GuidePanelTexts{"<b>Save</b> $(rm -rf ~)", "TextEdit", "Menu Bar Item",
                                           "Window > Toolbar > Group > Group > Box > Save",
                                           "Press Super+Alt+E or ask Qivra: help me with this",
                                           GuideOverlayLayout::screenRecordingNote}));
    seen.path.clear();
    const auto aloud = GuideOverlayLayout::layout(laptop, true, true, seen, true).panel;
    EXPECT_EQ(aloud.path, "");
    EXPECT_EQ(aloud.hint, "Qivra will explain this aloud after you pause here");
    EXPECT_EQ(aloud.screenRecordingNote, "");
}

}  // namespace
}  // namespace qivra::app
