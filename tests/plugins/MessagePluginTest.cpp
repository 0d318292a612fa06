#include "plugins/input-text-scripts/MessagePlugin.h"

#include <gtest/gtest.h>

#include "platform/sim/SimAlertPresenter.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra::plugins {
namespace {

class MessagePluginTest : public ::testing::Test {
protected:
    platform::Alert lastAlert() const { return alerts.shown().back(); }

    platform::VirtualTimeLoop loop;
    platform::SimAlertPresenter alerts{loop};
    MessagePlugin plugin{alerts};
};

TEST_F(MessagePluginTest, ACommandWithoutKeysShowsTheDefaultsAndContinues) {
    // Plugins run on the executor's worker; the alert hops to the main thread.
    const auto outcome = testing::runOnWorker(loop, [&] { return plugin.execute({}, {}); });
    EXPECT_EQ(outcome.result,
              PluginResult::successWithOutput("Clicked OK. The shortcut continues."));
    EXPECT_EQ(lastAlert().title, "Qivra");
    EXPECT_EQ(lastAlert().text, "");
    EXPECT_EQ(lastAlert().buttons, std::vector<std::string>{"OK"});
}

TEST_F(MessagePluginTest, TitleAndDetailComeFromTheTitleAndMessageKeys) {
    struct Case {
        AnyCodableMap data;
        std::string title, detail;
    };
    const std::vector<Case> cases = {
        {{{"title", AnyCodable(" ")}, {"message", AnyCodable("Backup done")}}, "Backup done", ""},
        {{{"Message", AnyCodable("Backup done")}, {"message2", AnyCodable("12 files")}},
         "Backup done",
         "12 files"},
        {{{"Title", AnyCodable("Backup")},
          {"message1", AnyCodable("Done")},
          {"Message2", AnyCodable("12 files")}},
         "Backup",
         "Done\n12 files"},
        {{{"title", AnyCodable("Backup")}, {"message", AnyCodable("Done")}}, "Backup", "Done"},
    };
    for (const auto& c : cases) {
        plugin.execute(c.data, {});
        EXPECT_EQ(lastAlert().title, c.title);
        EXPECT_EQ(lastAlert().text, c.detail);
    }
}

TEST_F(MessagePluginTest, TheClickedButtonDecidesWhetherTheShortcutStops) {
    const AnyCodableMap twoButtons{{"button1", AnyCodable("Go on")},
                                   {"button2Label", AnyCodable("Cancel")},
                                   {"button2Action", AnyCodable(std::int64_t{1})}};
    alerts.scriptAnswer(1);
    EXPECT_EQ(plugin.execute(twoButtons, {}), PluginResult::stopped());
    EXPECT_EQ(lastAlert().buttons, (std::vector<std::string>{"Go on", "Cancel"}));
    EXPECT_EQ(plugin.execute(twoButtons, {}),
              PluginResult::successWithOutput("Clicked Go on. The shortcut continues."));

    // A stopping second button that does not exist never applies.
    alerts.scriptAnswer(1);
    EXPECT_EQ(plugin.execute({{"button2Action", AnyCodable(std::int64_t{1})}}, {}),
              PluginResult::successWithOutput("Clicked OK. The shortcut continues."));
    EXPECT_EQ(plugin.execute({{"ButtonAction1", AnyCodable("1")}}, {}), PluginResult::stopped());
}

TEST_F(MessagePluginTest, OnlyTheShowCommandIsValid) {
    EXPECT_EQ(MessagePlugin::resolvedActionType({{"subAction", AnyCodable("dialog")},
                                                 {"actionType", AnyCodable(std::int64_t{2})}}),
              1);
    for (const char* name : {" show", "Show", "alert "}) {
        const AnyCodableMap data{{"subAction", AnyCodable(name)},
                                 {"actionType", AnyCodable(std::int64_t{2})}};
        EXPECT_EQ(plugin.validate(data), "Unknown message command.") << name;
        EXPECT_EQ(plugin.execute(data, {}), PluginResult::failure("Unknown message command."));
    }
    EXPECT_EQ(plugin.validate({{"subAction", AnyCodable("Show")}}), std::nullopt);
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_FALSE(plugin.requiresAccessibility({}));
}

}  // namespace
}  // namespace qivra::plugins
