#include "plugins/input-text-scripts/ConditionalPlugin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

class ConditionalPluginTest : public ::testing::Test {
protected:
    PluginResult check(AnyCodableMap data) { return plugin.execute(data, {}); }

    // 2026-01-01 is a Thursday; tests run with TZ=UTC.
    platform::VirtualTimeLoop loop;
    platform::SimClipboard clipboard{loop};
    platform::SimWorkspace workspace;
    std::map<std::string, std::string> variables{{"EMPTY", ""}, {"MODE", "test"}};
    ConditionalPlugin plugin{clipboard, workspace, loop,
                             [this](std::string_view name) -> std::optional<std::string> {
                                 auto found = variables.find(std::string(name));
                                 if (found == variables.end()) return std::nullopt;
                                 return found->second;
                             }};
};

TEST_F(ConditionalPluginTest, HourRangesWrapPastMidnight) {
    for (int h = 0; h < 24; ++h) {
        EXPECT_EQ(ConditionalPlugin::hour(h, 22, 6), h >= 22 || h < 6) << h;
        EXPECT_EQ(ConditionalPlugin::hour(h, 9, 17), h >= 9 && h < 17) << h;
        EXPECT_TRUE(ConditionalPlugin::hour(h, 0, 24)) << h;
        EXPECT_TRUE(ConditionalPlugin::hour(h, 5, 5)) << h;
    }
}

TEST_F(ConditionalPluginTest, ValidationMessages) {
    const std::vector<std::pair<AnyCodableMap, std::string>> cases = {
        {{}, "Enter the text to look for on the clipboard."},
        {{{"conditionType", AnyCodable(1)}, {"pattern", AnyCodable("(unbalanced")}},
         "That regular expression is not valid."},
        {{{"conditionType", AnyCodable(1)}},
         "Enter a regular expression to match against the clipboard."},
        {{{"conditionType", AnyCodable("2")}, {"path", AnyCodable(" ")}},
         "Enter a file or folder path to check."},
        {{{"conditionType", AnyCodable(3)}}, "Enter an application name, for example Firefox."},
        {{{"conditionType", AnyCodable(4)}},
         "Enter an environment variable name, for example HOME."},
        {{{"conditionType", AnyCodable(5)}, {"startHour", AnyCodable(25)}},
         "Hours must be between 0 and 24."},
        {{{"conditionType", AnyCodable(5)}, {"endHour", AnyCodable(-1)}},
         "Hours must be between 0 and 24."},
        {{{"conditionType", AnyCodable(5)},
          {"startHour", AnyCodable(7)},
          {"endHour", AnyCodable(7)}},
         "End hour must be different from the start hour."},
        {{{"conditionType", AnyCodable(6)}, {"dayOfWeek", AnyCodable(8)}},
         "Choose a day of the week."},
        {{{"conditionType", AnyCodable(6)}, {"dayOfWeek", AnyCodable(0)}},
         "Choose a day of the week."},
        {{{"conditionType", AnyCodable(7)}},
         "Enter the text to look for in the previous command's result."},
        {{{"conditionType", AnyCodable(8)}}, "Unknown condition. Choose one from the menu."},
    };
    for (const auto& [data, message] : cases) {
        EXPECT_EQ(plugin.validate(data), message);
        EXPECT_EQ(check(data), PluginResult::failure(message));
    }
    EXPECT_FALSE(plugin.requiresAccessibility({}));
}

TEST_F(ConditionalPluginTest, ClipboardConditions) {
    EXPECT_EQ(check({{"pattern", AnyCodable("x")}}), PluginResult::condition(false));
    clipboard.setContent("Order 4711 shipped");
    EXPECT_EQ(check({{"pattern", AnyCodable(" 4711\n")}}), PluginResult::condition(true));
    EXPECT_EQ(check({{"pattern", AnyCodable("order")}}), PluginResult::condition(false));
    EXPECT_EQ(check({{"conditionType", AnyCodable(1)}, {"pattern", AnyCodable("\\d{4} ship")}}),
              PluginResult::condition(true));
    EXPECT_EQ(check({{"conditionType", AnyCodable(1)}, {"pattern", AnyCodable("^shipped")}}),
              PluginResult::condition(false));
}

TEST_F(ConditionalPluginTest, NegateIsAFlagOrAnInteger) {
    const AnyCodableMap base{{"conditionType", AnyCodable(7)},
                             {"pattern", AnyCodable("ok")},
                             {"_previousResult", AnyCodable("all ok")}};
    const std::vector<std::pair<AnyCodable, bool>> cases = {
        {AnyCodable(2), false}, {AnyCodable(true), false}, {AnyCodable("true"), true},
        {AnyCodable(0), true},  {AnyCodable(1.0), true},
    };
    for (const auto& [negate, expected] : cases) {
        AnyCodableMap data = base;
        data["negate"] = negate;
        EXPECT_EQ(check(data), PluginResult::condition(expected));
    }
    // As a first command the previous result is empty.
    EXPECT_EQ(check({{"conditionType", AnyCodable(7)}, {"pattern", AnyCodable("ok")}}),
              PluginResult::condition(false));
}

TEST_F(ConditionalPluginTest, FilesApplicationsAndVariables) {
    testing::TempFolder folder;
    std::ofstream(folder / "present.txt") << "x";
    auto exists = [&](std::string path) {
        return check({{"conditionType", AnyCodable(2)}, {"path", AnyCodable(path)}});
    };
    EXPECT_EQ(exists((folder / "present.txt").string()), PluginResult::condition(true));
    EXPECT_EQ(exists(folder.path().string() + "/"), PluginResult::condition(true));
    EXPECT_EQ(exists((folder / "absent.txt").string()), PluginResult::condition(false));

    workspace.launch({"org.gnome.Nautilus", "Files", std::nullopt, 20,
                      platform::ActivationPolicy::Accessory, false});
    auto running = [&](std::string name) {
        return check({{"conditionType", AnyCodable(3)}, {"appName", AnyCodable(name)}});
    };
    EXPECT_EQ(running("files"), PluginResult::condition(true));
    EXPECT_EQ(running("ORG.GNOME.NAUTILUS"), PluginResult::condition(true));
    EXPECT_EQ(running("Terminal"), PluginResult::condition(false));

    auto variable = [&](std::string name, std::string expected, bool negate = false) {
        return check({{"conditionType", AnyCodable(4)},
                      {"envVar", AnyCodable(name)},
                      {"expected", AnyCodable(expected)},
                      {"negate", AnyCodable(negate)}});
    };
    EXPECT_EQ(variable("MODE", "test"), PluginResult::condition(true));
    EXPECT_EQ(variable("MODE", "test "), PluginResult::condition(false));
    EXPECT_EQ(variable("EMPTY", ""), PluginResult::condition(true));
    EXPECT_EQ(variable("UNSET", ""), PluginResult::condition(false));
    EXPECT_EQ(variable("UNSET", "", true), PluginResult::condition(true));
}

TEST_F(ConditionalPluginTest, HourAndWeekdayFollowTheVirtualClock) {
    auto between = [&](std::int64_t start, std::int64_t end) {
        return check({{"conditionType", AnyCodable(5)},
                      {"startHour", AnyCodable(start)},
                      {"endHour", AnyCodable(end)}});
    };
    auto weekday = [&](std::int64_t day) {
        return check({{"conditionType", AnyCodable(6)}, {"dayOfWeek", AnyCodable(day)}});
    };
    EXPECT_EQ(between(22, 6), PluginResult::condition(true));  // 00:00
    EXPECT_EQ(between(9, 17), PluginResult::condition(false));
    EXPECT_EQ(weekday(5), PluginResult::condition(true));  // Thursday
    loop.advanceBy(platform::seconds(9 * 3600 + 59 * 60));
    EXPECT_EQ(between(22, 6), PluginResult::condition(false));
    EXPECT_EQ(between(9, 17), PluginResult::condition(true));
    loop.advanceBy(platform::seconds(3 * 24 * 3600));
    EXPECT_EQ(weekday(1), PluginResult::condition(true));  // Sunday
    EXPECT_EQ(weekday(5), PluginResult::condition(false));
}

TEST_F(ConditionalPluginTest, SkipsFollowingActionOnlyForItsOwnFalseAnswers) {
    EXPECT_TRUE(ConditionalPlugin::skipsFollowingAction("ConditionalAction",
                                                        PluginResult::condition(false)));
    EXPECT_FALSE(ConditionalPlugin::skipsFollowingAction("ConditionalAction",
                                                         PluginResult::condition(true)));
    EXPECT_TRUE(ConditionalPlugin::skipsFollowingAction(
        "ConditionalAction",
        PluginResult::successWithOutput("No match. The next command will be skipped.")));
    EXPECT_FALSE(
        ConditionalPlugin::skipsFollowingAction("PauseShortcut", PluginResult::condition(false)));
}

}  // namespace
}  // namespace qivra::plugins
