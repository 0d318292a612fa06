#include "plugins/input-text-scripts/PausePlugin.h"

#include <gtest/gtest.h>

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimWorkspace.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra::plugins {
namespace {

using platform::ActivationPolicy;
using platform::RunningApplication;
using testing::runOnWorker;

RunningApplication app(std::int32_t pid, std::string name, std::string id) {
    return {std::move(id), std::move(name), std::nullopt, pid, ActivationPolicy::Regular, false};
}

class PausePluginTest : public ::testing::Test {
protected:
    auto run(const AnyCodableMap& data) {
        return runOnWorker(loop, [&] { return plugin.execute(data, {}); });
    }
    // Changes the session `delay` seconds into the next run. Tests keep such
    // changes off the 0.25 s poll times, so which comes first is never a tie.
    void at(double delay, std::function<void()> change) {
        loop.postAfter(platform::seconds(delay), std::move(change));
    }

    platform::VirtualTimeLoop loop;
    platform::SimWorkspace workspace{"qivra-pro"};
    platform::SimAccessibility accessibility;
    FrontApplicationRecord record;
    std::vector<std::pair<double, double>> draws;
    PausePlugin plugin{loop, workspace, accessibility, record, [this](double lo, double hi) {
                           draws.emplace_back(lo, hi);
                           return hi;
                       }};
};

TEST_F(PausePluginTest, ResolvesCommandCodesFromNamesThenIntegers) {
    const std::vector<std::pair<AnyCodableMap, std::int64_t>> cases = {
        {{}, 1},
        {{{"subAction", AnyCodable(" waitAny\n")}}, 3},
        {{{"subAction", AnyCodable("WaitAny")}, {"actionType", AnyCodable(std::int64_t{4})}}, 4},
        {{{"subAction", AnyCodable("waitWindowChange")},
          {"actionType", AnyCodable(std::int64_t{2})}},
         14},
        {{{"actionType", AnyCodable(std::int64_t{0})}}, 1},
        {{{"actionType", AnyCodable("15")}}, 15},
        {{{"Action", AnyCodable(std::int64_t{-2})}}, -2},
    };
    for (const auto& [data, code] : cases)
        EXPECT_EQ(PausePlugin::resolvedActionType(data), code);
    EXPECT_EQ(PausePlugin::subAction(14), "waitWindowChanges");
    EXPECT_EQ(PausePlugin::subAction(15), "pause");
}

TEST_F(PausePluginTest, ValidationNamesWhatIsMissing) {
    const std::vector<std::pair<AnyCodableMap, std::optional<std::string>>> cases = {
        {{{"actionType", AnyCodable(std::int64_t{15})}},
         "Unknown Pause / Wait command. Choose one from the menu."},
        {{{"subAction", AnyCodable("waitQuit")}, {"appName", AnyCodable("  ")}},
         "Choose an application to wait for."},
        {{{"subAction", AnyCodable("waitQuit")},
          {"appName", AnyCodable(std::int64_t{3})},
          {"AppPath", AnyCodable("/usr/share/applications/gedit.desktop")}},
         std::nullopt},
        {{{"subAction", AnyCodable("waitWindowEnds")}}, "Enter the window title text to wait for."},
        {{{"subAction", AnyCodable("waitFrontWindow")}}, std::nullopt},
    };
    for (const auto& [data, message] : cases)
        EXPECT_EQ(plugin.validate(data), message);
    EXPECT_EQ(plugin.execute({{"actionType", AnyCodable(std::int64_t{15})}}, {}),
              PluginResult::failure("Unknown Pause / Wait command. Choose one from the menu."));
    EXPECT_FALSE(plugin.requiresAccessibility({{"subAction", AnyCodable("waitBackground")}}));
    EXPECT_TRUE(plugin.requiresAccessibility({{"subAction", AnyCodable("waitWindow")}}));
}

TEST_F(PausePluginTest, PausesForTheDurationOnVirtualTime) {
    struct Case {
        AnyCodableMap data;
        double seconds;
        std::string output;
    };
    const std::vector<Case> cases = {
        {{{"duration", AnyCodable("1,5")}}, 1.5, "Paused for 1.5 seconds."},
        {{{"duration", AnyCodable(std::int64_t{2})}}, 2, "Paused for 2 seconds."},
        {{{"duration", AnyCodable(-3.0)}}, 0, "Paused for 0 seconds."},
        {{{"duration", AnyCodable("soon")}, {"seconds", AnyCodable(" 0.3 ")}},
         0.3,
         "Paused for 0.3 seconds."},
        {{{"delay", AnyCodable(true)}}, 1, "Paused for 1 seconds."},
        {{}, 1, "Paused for 1 seconds."},
    };
    for (const auto& c : cases) {
        const auto outcome = run(c.data);
        EXPECT_EQ(outcome.result, PluginResult::successWithOutput(c.output));
        EXPECT_NEAR(outcome.seconds, c.seconds, 1e-9);
    }
}

TEST_F(PausePluginTest, RandomPausesDrawBetweenTheBoundsOnlyWhenAskedByFlag) {
    EXPECT_EQ(run({{"duration", AnyCodable(2.0)}, {"random", AnyCodable(true)}}).seconds, 2);
    EXPECT_TRUE(draws.empty());  // no maximum: exactly the duration
    EXPECT_EQ(run({{"duration", AnyCodable(2.0)},
                   {"random", AnyCodable("true")},
                   {"maxDuration", AnyCodable(5.0)}})
                  .seconds,
              2);
    const auto drawn = run({{"duration", AnyCodable(4.0)},
                            {"random", AnyCodable(std::int64_t{1})},
                            {"maxDuration", AnyCodable(1.0)}});
    EXPECT_EQ(draws, (std::vector<std::pair<double, double>>{{1.0, 4.0}}));
    EXPECT_EQ(drawn.result, PluginResult::successWithOutput("Paused for 4 seconds."));
}

TEST_F(PausePluginTest, WaitTimesOutWhenTheConditionNeverHolds) {
    const auto outcome = run({{"subAction", AnyCodable("waitApp")},
                              {"appName", AnyCodable("Calculator")},
                              {"timeout", AnyCodable(std::int64_t{1})}});
    EXPECT_EQ(outcome.result, PluginResult::failure("Timed out after 1 seconds."));
    EXPECT_DOUBLE_EQ(outcome.seconds, 1.0);
    EXPECT_EQ(run({{"subAction", AnyCodable("waitApp")},
                   {"appName", AnyCodable("Calculator")},
                   {"timeout", AnyCodable("2,5")}})
                  .result,
              PluginResult::failure("Timed out after 2.5 seconds."));
}

TEST_F(PausePluginTest, WaitsForApplicationsToLaunchQuitAndComeForward) {
    at(0.6, [&] { workspace.launch(app(50, "Calculator", "org.gnome.Calculator")); });
    auto launched = run(
        {{"subAction", AnyCodable("waitLaunchApp")}, {"application", AnyCodable("calculator")}});
    EXPECT_EQ(launched.result, PluginResult::successWithOutput("The application launched."));
    EXPECT_DOUBLE_EQ(launched.seconds, 0.75);  // seen at the next 0.25 s poll

    // Already running: met at once, no sleep.
    EXPECT_EQ(
        run({{"subAction", AnyCodable("waitLaunchApp")}, {"appName", AnyCodable("Calculator")}})
            .seconds,
        0);

    at(0.3, [&] { workspace.bringToFront(50); });
    EXPECT_EQ(run({{"subAction", AnyCodable("waitFrontApp")},
                   {"appName", AnyCodable("org.gnome.calculator")}})
                  .result,
              PluginResult::successWithOutput("The application is now in front."));

    // Inverted: waits until the condition stops holding.
    at(0.9, [&] { workspace.quit(50); });
    auto inverted = run({{"subAction", AnyCodable("waitLaunchApp")},
                         {"appName", AnyCodable("Calculator")},
                         {"invertCondition", AnyCodable(std::int64_t{1})}});
    EXPECT_EQ(inverted.result, PluginResult::successWithOutput("The application launched."));
    EXPECT_DOUBLE_EQ(inverted.seconds, 1.0);
}

TEST_F(PausePluginTest, FrontApplicationWaitsLookPastThisProduct) {
    EXPECT_EQ(run({{"subAction", AnyCodable("waitQuitFront")}}).result,
              PluginResult::successWithOutput("The front application quit."));

    workspace.launch(app(9, "Qivra Pro", "qivra-pro"));
    workspace.launch(app(20, "Files", "org.gnome.Nautilus"));
    workspace.launch(app(21, "Terminal", "org.gnome.Terminal"));
    workspace.bringToFront(9);
    record.rememberUserApplication(app(20, "Files", "org.gnome.Nautilus"), workspace);
    // With this product in front, the last user application (Files) counts.
    at(0.4, [&] { workspace.bringToFront(21); });
    const auto changed = run({{"subAction", AnyCodable("waitFrontOther")}});
    EXPECT_EQ(changed.result, PluginResult::successWithOutput("The front application changed."));
    EXPECT_DOUBLE_EQ(changed.seconds, 0.5);

    at(0.1, [&] { workspace.launch(app(30, "Maps", "org.gnome.Maps")); });
    EXPECT_EQ(run({{"subAction", AnyCodable("waitAny")}}).seconds, 0.25);
    EXPECT_EQ(
        run({{"subAction", AnyCodable("waitBackground")}, {"appName", AnyCodable("Maps")}}).result,
        PluginResult::successWithOutput("The application is in the background."));
}

TEST_F(PausePluginTest, WindowWaitsNeedAccessibilityAndMatchTitles) {
    workspace.launch(app(20, "Files", "org.gnome.Nautilus"));
    workspace.bringToFront(20);
    accessibility.setTrusted(false);
    EXPECT_EQ(
        run({{"subAction", AnyCodable("waitWindow")}}).result,
        PluginResult::failure("Accessibility is required to wait for windows. Qivra Pro is not "
                              "allowed to use accessibility."));
    accessibility.setTrusted(true);

    at(0.4, [&] { accessibility.setFocusedWindowTitle(20, "cab"); });
    at(0.9, [&] { accessibility.setFocusedWindowTitle(20, "ABC"); });
    const auto starts =
        run({{"subAction", AnyCodable("waitWindowStarts")}, {"windowTitle", AnyCodable("ab")}});
    EXPECT_EQ(starts.result,
              PluginResult::successWithOutput("The window title starts with that text."));
    EXPECT_DOUBLE_EQ(starts.seconds, 1.0);

    at(0.1, [&] { accessibility.setFocusedWindowTitle(20, "abc"); });
    EXPECT_EQ(run({{"subAction", AnyCodable("waitWindowChanges")}}).seconds, 0.25);
}

TEST_F(PausePluginTest, TitleMatchingFollowsTheKindAndCaseOption) {
    using Match = PausePlugin::TitleMatch;
    struct Case {
        std::string title, pattern;
        Match match;
        bool ignoreCase, expected;
    };
    const std::vector<Case> cases = {
        {"abc", "ab", Match::startsWith, true, true},
        {"cab", "ab", Match::startsWith, true, false},
        {"ab", "abc", Match::endsWith, true, false},
        {"Report.txt", "TXT", Match::endsWith, true, true},
        {"ABC", "abc", Match::equals, false, false},
        {"ABC", "abc", Match::equals, true, true},
        {"Über Mail", "über", Match::contains, true, true},
        {"Über Mail", "über", Match::contains, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PausePlugin::titleMatches(c.title, c.pattern, c.match, c.ignoreCase), c.expected)
            << c.title << " / " << c.pattern;
}

}  // namespace
}  // namespace qivra::plugins
