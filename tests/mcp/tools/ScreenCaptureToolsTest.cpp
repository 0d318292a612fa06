#include <gtest/gtest.h>

#include <QImage>

#include "models/json/Base64.h"
#include "tests/mcp/tools/ScreenToolsRig.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;

QImage decoded(const json& item) {
    const auto bytes = base64Decode(item["data"].get<std::string>());
    if (!bytes) return {};
    return QImage::fromData(bytes->data(), static_cast<int>(bytes->size()));
}

class ScreenCaptureToolsTest : public ::testing::Test, protected ScreenToolsRig {};

TEST_F(ScreenCaptureToolsTest, CapturesWindowsRegionsAndTheDesktop) {
    struct Case {
        json arguments;
        int width, height;
        const char* mime;
    } cases[] = {
        {{{"window_id", 11}, {"format", "PNG"}, {"region", {{"width", 5}}}}, 800, 600, "image/png"},
        {{{"region", {{"x", 1200}, {"y", 700}, {"width", 500}, {"height", 500}}}},
         80,
         100,
         "image/jpeg"},
        {{{"region", {{"x", 10}, {"y", 20}}}, {"format", "pnj"}}, 100, 100, "image/jpeg"},
        {{{"quality", 7}}, 1280, 800, "image/jpeg"},
        {{{"window_id", "7"}, {"format", "png"}}, 1280, 800, "image/png"},
    };
    for (const auto& c : cases) {
        const auto result = screenshots.takeScreenshot(c.arguments);
        ASSERT_FALSE(isError(result)) << result.dump();
        EXPECT_EQ(result["content"][1]["mimeType"], c.mime);
        const auto image = decoded(result["content"][1]);
        EXPECT_EQ(image.width(), c.width) << c.arguments.dump();
        EXPECT_EQ(image.height(), c.height) << c.arguments.dump();
        const auto line = textOf(result);
        EXPECT_EQ(line.rfind("Screenshot: " + std::to_string(c.width) + "\u00d7" +
                                 std::to_string(c.height) + " px, " +
                                 c.arguments.value("format", std::string("jpeg")) + ", ",
                             0),
                  0u)
            << line;
    }
    // The window alone: red, though the Confirm dialog lies above part of it.
    const auto window =
        decoded(screenshots.takeScreenshot({{"window_id", 11}, {"format", "png"}})["content"][1]);
    EXPECT_EQ(window.pixelColor(500, 350), QColor(255, 0, 0));
}

TEST_F(ScreenCaptureToolsTest, FailedCapturesSayWhy) {
    const std::string permission =
        "Error [PERMISSION_MISSING]: Failed to capture screenshot. Ensure an X11 display is "
        "reachable: DISPLAY must name it (a Wayland session needs XWayland).";
    struct Case {
        json arguments;
        std::string text;
    } cases[] = {
        {{{"window_id", -1}},
         "Error [WINDOW_NOT_FOUND]: Failed to capture window id -1. It may be closed, minimized, "
         "or on another workspace."},
        {{{"window_id", 4294967296LL}},
         "Error [WINDOW_NOT_FOUND]: Failed to capture window id 4294967296. It may be closed, "
         "minimized, or on another workspace."},
        {{{"window_id", 99}},
         "Error [WINDOW_NOT_FOUND]: Failed to capture window id 99. It may be closed, minimized, "
         "or on another workspace."},
        {{{"region", {{"width", 1e12}, {"height", 1e12}, {"x", 5000}}}}, permission},
        {{{"region", {{"width", -5}}}}, permission},
        {{{"region", {{"width", 0}}}}, permission},
        {{{"region", {{"x", -400}, {"width", 300}}}}, permission},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(screenshots.takeScreenshot(c.arguments)), c.text) << c.arguments.dump();
    // A huge region is clipped to the display, not allocated whole.
    const auto huge = screenshots.takeScreenshot({{"region", {{"width", 1e12}, {"height", 1e12}}}});
    EXPECT_EQ(decoded(huge["content"][1]).size(), QSize(1280, 800));
    desktop.capture->setAvailable(false);
    EXPECT_EQ(textOf(screenshots.takeScreenshot({})), permission);
}

TEST_F(ScreenCaptureToolsTest, DiffReportsTheChangedRegionWithACrop) {
    EXPECT_EQ(textOf(compare.compareScreenshots({{"mode", "Snapshot"}})),
              "Error [INVALID_ARGS]: mode must be 'snapshot' or 'diff'");
    EXPECT_EQ(textOf(compare.compareScreenshots({})),
              "Error [INVALID_ARGS]: No snapshot stored under label 'default'. Call "
              "mode='snapshot' first.");
    EXPECT_EQ(textOf(compare.compareScreenshots({{"mode", "snapshot"}})),
              "Snapshot 'default' stored (1280\u00d7800). Perform your action, then call "
              "compare_screenshots with mode='diff' and the same label/capture args.");
    const auto same = compare.compareScreenshots({});
    EXPECT_EQ(same["content"].size(), 1u);
    EXPECT_EQ(reportOf(same), (json{{"size", {{"width", 1280}, {"height", 800}}},
                                    {"changed_pixels", 0},
                                    {"percent_changed", 0},
                                    {"tolerance", 8}}));

    desktop.capture->setPixel(0, 0, {255, 255, 255, 0});
    const auto one = compare.compareScreenshots({{"tolerance", -5}});
    const auto report = reportOf(one);
    EXPECT_EQ(report["changed_pixels"], 1);
    EXPECT_EQ(report["tolerance"], 0);
    EXPECT_EQ(report["changed_region"], (json{{"x", 0}, {"y", 0}, {"width", 1}, {"height", 1}}));
    ASSERT_EQ(one["content"].size(), 2u);
    EXPECT_EQ(one["content"][1]["mimeType"], "image/jpeg");
    EXPECT_EQ(decoded(one["content"][1]).size(), QSize(17, 17));
    EXPECT_EQ(reportOf(compare.compareScreenshots({{"tolerance", 255}}))["changed_pixels"], 0);
    EXPECT_EQ(compare.compareScreenshots({{"include_changed_crop", false}})["content"].size(), 1u);
    // A change of exactly the tolerance is none; alpha alone is none.
    desktop.capture->setPixel(0, 0, {32 + 8, 32, 32, 0});
    EXPECT_EQ(reportOf(compare.compareScreenshots({}))["changed_pixels"], 0);
}

TEST_F(ScreenCaptureToolsTest, KeepsEightBaselinesEvictingTheLeastRecentlyUsed) {
    for (int i = 1; i <= 8; ++i)
        compare.compareScreenshots({{"mode", "snapshot"},
                                    {"label", "b" + std::to_string(i)},
                                    {"region", {{"width", 10}, {"height", 10}}}});
    // A diff counts as a use: b1 is protected, b2 goes.
    EXPECT_FALSE(isError(compare.compareScreenshots(
        {{"label", "b1"}, {"region", {{"width", 10}, {"height", 10}}}})));
    EXPECT_EQ(
        textOf(compare.compareScreenshots(
            {{"mode", "snapshot"}, {"label", "b9"}, {"region", {{"width", 10}, {"height", 10}}}})),
        "Snapshot 'b9' stored (10\u00d710). Perform your action, then call "
        "compare_screenshots with mode='diff' and the same label/capture args. (Baseline "
        "'b2' evicted \u2014 max 8 baselines are kept.)");
    EXPECT_EQ(codeOf(compare.compareScreenshots({{"label", "b2"}})), "INVALID_ARGS");
    // Another size fails and keeps the baseline.
    const auto resized = compare.compareScreenshots({{"label", "b1"}});
    EXPECT_EQ(textOf(resized),
              "Error [TOOL_FAILED]: Image sizes differ (before 10\u00d710, after 1280\u00d7800) "
              "\u2014 window resized between captures?");
    EXPECT_FALSE(isError(compare.compareScreenshots(
        {{"label", "b1"}, {"region", {{"width", 10}, {"height", 10}}}})));
}

}  // namespace
}  // namespace qivra::mcp
