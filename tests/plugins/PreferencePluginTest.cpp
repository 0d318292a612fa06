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
        return testing::runOnWorker(loop, [&] { return plugin.execute(data, {}); }).result;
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

// A GNOME-like desktop: three pages, two panes sharing the last.
const std::vector<platform::SettingsPage> gnomePages = {
    {"com.apple.wifi-settings-extension", "Wi-Fi"},
    {"com.apple.Sound-Settings.extension", "Sound"},
    {"com.apple.Mouse-Settings.extension", "Mouse & Touchpad"},
    {"com.apple.Trackpad-Settings.extension", "Mouse & Touchpad"},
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
    settings.offer("Settings", gnomePages);
    struct Case {
        Params data;
        std::int64_t code;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {{{"paneName", AnyCodable("Sound")}}, 1, std::nullopt},
        {{{"actionType", AnyCodable(0)}}, 1, "Choose a settings pane."},
        {{{"actionType", AnyCodable(7)}},
         7,
         "Unknown settings command. Choose Open pane, Show menu, or a third-party pane."},
        {{{"subAction", AnyCodable(" openPane ")}, {"actionType", AnyCodable(2)}}, 2, std::nullopt},
        {{{"subAction", AnyCodable("prefPane")}}, 3, std::nullopt},
        {{{"pane", AnyCodable("Nope")}}, 1, "Unknown settings pane: Nope"},
        // A title of this desktop's settings program names its page.
        {{{"pane", AnyCodable("mouse and touchpad")}}, 1, std::nullopt},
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
    settings.offer("Settings", gnomePages);
    struct Case {
        Params data;
        std::string result;
    };
    const Case cases[] = {
        // Named as the desktop's settings program names the page.
        {{{"paneName", AnyCodable("wi fi")}}, "Opened Wi-Fi in Settings."},
        {{{"paneName", AnyCodable("Trackpad")}}, "Opened Mouse & Touchpad in Settings."},
        {{{"paneName", AnyCodable("Mouse & Touchpad")}}, "Opened Mouse & Touchpad in Settings."},
        {{{"paneName", AnyCodable("Displays.prefPane")}}, "Opened Displays."},
        {{{"subAction", AnyCodable("openPrefApp")}}, "Opened Settings."},
        {{{"subAction", AnyCodable("openThirdParty")},
          {"path", AnyCodable("~/Library/PreferencePanes/Zed & Co.prefPane")}},
         "Opened Zed & Co."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(described(run(c.data)), c.result);
    EXPECT_EQ(settings.urls(),
              (std::vector<std::string>{scheme + "com.apple.wifi-settings-extension",
                                        scheme + "com.apple.Trackpad-Settings.extension",
                                        scheme + "com.apple.Mouse-Settings.extension", scheme}));
    EXPECT_EQ(workspace.openedURLs(),
              (std::vector<std::string>{"file://" + panes("Displays.prefPane"),
                                        "file://" + panes("Zed%20&%20Co.prefPane")}));
    settings.offer("System Settings", {{"com.apple.Sound-Settings.extension", "Audio"}});
    EXPECT_EQ(described(run({{"paneName", AnyCodable("Sound")}})),
              "Opened Audio in System Settings.");
    settings.refuse("This desktop (XFCE) has no settings page for that.");
    EXPECT_EQ(described(run({{"paneName", AnyCodable("Sound")}})),
              "failure: This desktop (XFCE) has no settings page for that.");
}

TEST_F(PreferencePluginTest, TheMenuListsTheDesktopsPagesByTitleThenInstalledFiles) {
    settings.offer("Settings", gnomePages);
    menus.chooseNext({"Wi-Fi"});
    EXPECT_EQ(described(run({{"subAction", AnyCodable("menu")}})), "Showed the Settings menu.");
    const auto& shown = menus.shownMenus().at(0);
    ASSERT_EQ(shown.size(), 3u + 3u);
    EXPECT_EQ(shown[0].title, "Mouse & Touchpad");
    EXPECT_EQ(shown[1].title, "Sound");
    EXPECT_EQ(shown[2].title, "Wi-Fi");
    EXPECT_TRUE(shown[3].separator);
    EXPECT_EQ(shown[4].title, "Displays");
    EXPECT_EQ(shown[5].title, "Zed & Co");
    EXPECT_EQ(settings.urls(),
              (std::vector<std::string>{scheme + "com.apple.wifi-settings-extension"}));

    // A desktop without a settings program offers no pages.
    settings.offer(std::nullopt, {});
    EXPECT_EQ(described(run({{"subAction", AnyCodable("menu")}})), "Showed the settings menu.");
    const auto& bare = menus.shownMenus().at(1);
    ASSERT_EQ(bare.size(), 3u);
    EXPECT_TRUE(bare[0].separator);
}

}  // namespace
}  // namespace qivra::plugins
