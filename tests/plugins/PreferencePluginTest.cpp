#include "plugins/files-system/settings-panes/PreferencePlugin.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/sim/SimPopupMenuPresenter.h"
#include "platform/sim/SimSettingsOpener.h"
#include "platform/sim/SimWorkspace.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

namespace fs = std::filesystem;
using Params = AnyCodableMap;
using testing::described;

const std::string scheme = "x-apple.systempreferences:";

class PreferencePluginTest : public ::testing::Test {
protected:
    PreferencePluginTest() {
        fs::create_directories(root / "Library/PreferencePanes/Displays.prefPane");
        fs::create_directories(root / "Library/PreferencePanes/Zed & Co.prefPane");
    }
    PluginResult run(const Params& data) {
        return testing::runOnWorker(loop, [&] { return plugin.execute(data); }).result;
    }
    std::string panes(const std::string& name) const {
        return (root / "Library/PreferencePanes" / name).string();
    }

    testing::TempFolder root;
    platform::VirtualTimeLoop loop;
    platform::SimSettingsOpener settings;
    platform::SimWorkspace workspace;
    platform::SimPopupMenuPresenter menus;
    PreferencePlugin plugin{loop, settings, workspace, &menus, root.path()};
};

TEST(SettingsPanes, ResolvesNamesTitlesAndAliases) {
    struct Case {
        std::string name;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {"wi fi", scheme + "com.apple.wifi-settings-extension"},
        {" WI-FI ", scheme + "com.apple.wifi-settings-extension"},
        {"Siri and Spotlight", scheme + "com.apple.Siri-Settings.extension"},
        {"Control Centre", scheme + "com.apple.ControlCenter-Settings.extension"},
        {"menu   bar", scheme + "com.apple.ControlCenter-Settings.extension"},
        {"VPN", scheme + "com.apple.Network-Settings.extension"},
        {"Screen Saver", scheme + "com.apple.Wallpaper-Settings.extension?ScreenSaver"},
        {"com.apple.Whatever", scheme + "com.apple.Whatever"},
        {"https://example.com/help", "https://example.com/help"},
        {scheme + "x", scheme + "x"},
        {"Displays.prefPane", std::nullopt},
        {"a/b", std::nullopt},
        {"Nope", std::nullopt},
        {"  ", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingsURL(c.name), c.url) << c.name;
    EXPECT_EQ(settingsPanes().size(), 35u);
    EXPECT_EQ(settingsPanes()[33].title, "Printers & Scanners");
}

TEST_F(PreferencePluginTest, ResolvesCommandsAndValidates) {
    struct Case {
        Params data;
        std::int64_t code;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {{{"paneName", AnyCodable("Sound")}}, 1, std::nullopt},
        {{{"actionType", AnyCodable(0)}}, 1, "Choose a System Settings pane."},
        {{{"actionType", AnyCodable(7)}},
         7,
         "Unknown System Settings command. Choose Open pane, Show menu, or a third-party pane."},
        {{{"subAction", AnyCodable(" openPane ")}, {"actionType", AnyCodable(2)}}, 2, std::nullopt},
        {{{"subAction", AnyCodable("prefPane")}}, 3, std::nullopt},
        {{{"pane", AnyCodable("Nope")}}, 1, "Unknown System Settings pane: Nope"},
        {{{"Name", AnyCodable("displays.PREFPANE")}}, 1, std::nullopt},
        {{{"subAction", AnyCodable("thirdParty")}, {"panePath", AnyCodable("~/Gone.prefPane")}},
         3,
         "The preference pane “" + (root / "Gone.prefPane").string() +
             "” can't be found. Choose it again with Browse…"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PreferencePlugin::commandCode(c.data), c.code);
        EXPECT_EQ(plugin.validate(c.data), c.problem);
    }
}

TEST_F(PreferencePluginTest, OpensPanesFilesAndTheSettingsProgram) {
    struct Case {
        Params data;
        std::string result;
    };
    const Case cases[] = {
        {{{"paneName", AnyCodable("wi fi")}}, "Opened wi fi in System Settings."},
        {{{"paneName", AnyCodable("Displays.prefPane")}}, "Opened Displays."},
        {{{"subAction", AnyCodable("openPrefApp")}}, "Opened System Settings."},
        {{{"subAction", AnyCodable("openThirdParty")},
          {"path", AnyCodable("~/Library/PreferencePanes/Zed & Co.prefPane")}},
         "Opened Zed & Co."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(described(run(c.data)), c.result);
    EXPECT_EQ(settings.urls(),
              (std::vector<std::string>{scheme + "com.apple.wifi-settings-extension", scheme}));
    EXPECT_EQ(workspace.openedURLs(),
              (std::vector<std::string>{"file://" + panes("Displays.prefPane"),
                                        "file://" + panes("Zed%20&%20Co.prefPane")}));
    settings.refuse("This desktop (XFCE) has no settings page for that.");
    EXPECT_EQ(described(run({{"paneName", AnyCodable("Sound")}})),
              "failure: This desktop (XFCE) has no settings page for that.");
}

TEST_F(PreferencePluginTest, TheMenuListsPanesByTitleThenInstalledFiles) {
    menus.chooseNext({"Wi-Fi"});
    EXPECT_EQ(described(run({{"subAction", AnyCodable("menu")}})),
              "Showed the System Settings menu.");
    const auto& shown = menus.shownMenus().at(0);
    ASSERT_EQ(shown.size(), 35u + 3u);
    EXPECT_EQ(shown[0].title, "Accessibility");
    EXPECT_TRUE(shown[35].separator);
    EXPECT_EQ(shown[36].title, "Displays");
    EXPECT_EQ(shown[37].title, "Zed & Co");
    EXPECT_EQ(settings.urls(),
              (std::vector<std::string>{scheme + "com.apple.wifi-settings-extension"}));
}

}  // namespace
}  // namespace qivra::plugins
