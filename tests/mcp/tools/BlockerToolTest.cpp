#include <gtest/gtest.h>

#include "tests/mcp/tools/ScreenToolsRig.h"

namespace qivra::mcp {
namespace {

using nlohmann::json;

class BlockerToolTest : public ::testing::Test, protected ScreenToolsRig {};

TEST_F(BlockerToolTest, ListsVisibleBlockersByLayerKeepingOrder) {
    desktop.windows->add({{41, "Alpha", 101, "Alpha Would Like To Access", 0, 1.0, {0, 0, 9, 9}}});
    desktop.windows->add({{42, "Alpha", 101, "would like to (hidden)", 0, 0.0, {0, 0, 9, 9}}});
    desktop.windows->add({{43, "Beta", 102, "Second dialog", 8, std::nullopt, {1, 2, 3, 4}}});
    desktop.windows->add({{44, "SystemNotificationCenter", 0, "", 0, std::nullopt, {0, 0, 1, 1}}});
    const auto report = reportOf(blockers.getFrontmostBlocker({}));
    std::vector<int> ids;
    for (const auto& entry : report["blockers"])
        ids.push_back(entry["id"]);
    // Layer 8: the added dialog (in front) then Confirm; layer 3; layer 0 in list order.
    EXPECT_EQ(ids, (std::vector<int>{43, 15, 13, 44, 41}));
    EXPECT_EQ(report["count"], 5);
    EXPECT_EQ(report["frontmost"], (json{{"app", "Beta"},
                                         {"title", "Second dialog"},
                                         {"id", 43},
                                         {"pid", 102},
                                         {"layer", 8},
                                         {"position", {{"x", 1}, {"y", 2}}},
                                         {"size", {{"width", 3}, {"height", 4}}}}));
    desktop.windows->setReadable(false);
    EXPECT_EQ(textOf(blockers.getFrontmostBlocker({})),
              "Error [TOOL_FAILED]: Failed to enumerate windows");
}

TEST_F(BlockerToolTest, NoBlockersIsNoError) {
    for (auto id : {13, 14, 15})
        desktop.windows->remove(id);
    EXPECT_EQ(reportOf(blockers.getFrontmostBlocker({})),
              (json{{"blockers", json::array()}, {"count", 0}, {"frontmost", nullptr}}));
    EXPECT_EQ(textOf(blockers.dismissDialog({})),
              "Error [WINDOW_NOT_FOUND]: No blocker dialog found to dismiss");
}

TEST_F(BlockerToolTest, DismissesTheFrontmostDialogByButton) {
    struct Case {
        json arguments;
        std::string text;
    } cases[] = {
        {{{"app_name", "Zeta"}}, "Error [WINDOW_NOT_FOUND]: No blocker dialog found to dismiss"},
        {{{"button", "Nope"}, {"app_name", "bet"}},
         "Error [ELEMENT_NOT_FOUND]: Button 'Nope' not found on dialog"},
        {{{"button", "cancel"}}, "Pressed 'cancel' on dialog 'Confirm' (102)"},
        {{{"button_title", "ok"}, {"button", "Cancel"}}, "Pressed 'ok' on dialog 'Confirm' (102)"},
        {json::object(), "Pressed 'OK' on dialog 'Confirm' (102)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(blockers.dismissDialog(c.arguments)), c.text) << c.arguments.dump();
    EXPECT_EQ(desktop.accessibility->presses("cancel"), 1);
    EXPECT_EQ(desktop.accessibility->presses("ok"), 2);
}

TEST_F(BlockerToolTest, ButtonsMoreThanTwelveLevelsDownAreNotFound) {
    for (const int levels : {11, 12}) {
        json node = {{"id", "deep-ok"}, {"role", "AXButton"}, {"title", "OK"}};
        for (int i = 0; i < levels; ++i)
            node = {{"role", "AXGroup"}, {"children", nlohmann::json::array({node})}};
        auto fixture = test::SimDesktop::fixture();
        fixture["accessibility"]["applications"][1]["windows"] = {
            {{"role", "AXWindow"},
             {"title", "Confirm"},
             {"children", nlohmann::json::array({node})}}};
        test::SimDesktop deep(fixture);
        BlockerTool tool({*deep.windows, *deep.accessibility});
        EXPECT_EQ(codeOf(tool.dismissDialog({})), levels == 11 ? "" : "ELEMENT_NOT_FOUND")
            << levels;
    }
}

}  // namespace
}  // namespace qivra::mcp
