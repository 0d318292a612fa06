#include "plugins/input-text-scripts/QivraPlugin.h"

#include <gtest/gtest.h>

#include "tests/plugins/WorkerRun.h"

namespace qivra::plugins {
namespace {

using platform::UserInfo;

class QivraPluginTest : public ::testing::Test {
protected:
    QivraPluginTest()
        : observer(center.observe(QivraPlugin::notificationName, [this](const UserInfo& info) {
              EXPECT_TRUE(loop.isMainThread()) << "observers run on main";
              posts.push_back(info);
          })) {}

    platform::VirtualTimeLoop loop;
    platform::NotificationCenter center;
    std::vector<UserInfo> posts;
    platform::NotificationCenter::Registration observer;
    QivraPlugin plugin{loop, center};
};

TEST_F(QivraPluginTest, ResolvesTheCommandCodeFromNamesAndNumbers) {
    struct Case {
        AnyCodableMap data;
        std::int64_t code;
    };
    const std::vector<Case> cases = {
        {{}, 1},
        {{{"subAction", AnyCodable("activity")}}, 4},
        {{{"subAction", AnyCodable("stopShortcuts")}}, 5},
        {{{"subAction", AnyCodable("runShortcut")}, {"actionType", AnyCodable(2)}}, 9},
        // Names match exactly: a blank or another case is no name.
        {{{"subAction", AnyCodable(" report")}}, 1},
        {{{"subAction", AnyCodable("Last")}, {"actionType", AnyCodable(7)}}, 7},
        {{{"actionType", AnyCodable(0)}}, 1},
        {{{"actionType", AnyCodable("12")}}, 12},
        {{{"actionType", AnyCodable(true)}, {"Action", AnyCodable(3)}}, 1},
        {{{"Action", AnyCodable(-2)}}, -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QivraPlugin::resolvedActionType(c.data), c.code);
    EXPECT_EQ(QivraPlugin::subAction(9), "runByName");
    EXPECT_EQ(QivraPlugin::subAction(10), "openEditor");
}

TEST_F(QivraPluginTest, OnlyLastPreviousAndTestAreHistoryControls) {
    for (const char* name : {"last", "previous", "test", "lastAction", "testEdited"})
        EXPECT_TRUE(QivraPlugin::isHistoryControl({{"subAction", AnyCodable(name)}})) << name;
    for (const char* name : {"runByName", "toggleEngine", "quit"})
        EXPECT_FALSE(QivraPlugin::isHistoryControl({{"subAction", AnyCodable(name)}})) << name;
}

TEST_F(QivraPluginTest, RunByNamePostsTheTrimmedNameOnTheMainThread) {
    const AnyCodableMap data{{"actionType", AnyCodable(9)},
                             {"shortcutName", AnyCodable("  ")},
                             {"shortcut", AnyCodable("  Daily \n")}};
    const auto outcome = testing::runOnWorker(loop, [&] { return plugin.execute(data, {}); });
    EXPECT_EQ(outcome.result, PluginResult::success());
    loop.runUntilIdle();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], (UserInfo{{"action", "runByName"}, {"shortcutName", "Daily"}}));
}

TEST_F(QivraPluginTest, CommandsOneToFiveReportTheirTextAndTheOthersPlainSuccess) {
    const std::vector<std::pair<std::int64_t, PluginResult>> cases = {
        // The application opens the windows on the posted request.
        {1, PluginResult::success()},
        {2, PluginResult::success()},
        {3, PluginResult::successWithOutput("Quitting Qivra.")},
        {4, PluginResult::success()},
        {5, PluginResult::successWithOutput("Toggled the engine (shortcuts pause or resume).")},
        {6, PluginResult::success()},
        {8, PluginResult::success()},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(plugin.execute({{"actionType", AnyCodable(code)}}, {}), expected) << code;
    // On the main thread the post is immediate.
    ASSERT_EQ(posts.size(), cases.size());
    EXPECT_EQ(posts[2], (UserInfo{{"action", "quit"}}));
    EXPECT_EQ(posts[5], (UserInfo{{"action", "lastAction"}}));
}

TEST_F(QivraPluginTest, RefusesUnknownCodesAndNamelessRunsWithoutPosting) {
    const std::string unknown = "Unknown Qivra Control command. Choose one from the menu.";
    const std::string nameless = "Enter the exact name of the shortcut to run.";
    const AnyCodableMap blankNames{{"subAction", AnyCodable("runByName")},
                                   {"shortcutName", AnyCodable(" ")},
                                   {"shortcut", AnyCodable("\t")},
                                   {"Name", AnyCodable("\n")}};
    EXPECT_EQ(plugin.execute({{"actionType", AnyCodable(12)}}, {}), PluginResult::failure(unknown));
    EXPECT_EQ(plugin.validate({{"actionType", AnyCodable(-1)}}), unknown);
    EXPECT_EQ(plugin.execute(blankNames, {}), PluginResult::failure(nameless));
    EXPECT_EQ(plugin.validate(blankNames), nameless);
    EXPECT_EQ(plugin.validate({{"actionType", AnyCodable(8)}}), std::nullopt);
    loop.runUntilIdle();
    EXPECT_TRUE(posts.empty());
}

TEST_F(QivraPluginTest, NeverAsksForAccessibility) {
    const ActionPlugin& asInterface = plugin;
    EXPECT_FALSE(asInterface.requiresAccessibility({{"actionType", AnyCodable(9)}}));
}

}  // namespace
}  // namespace qivra::plugins
