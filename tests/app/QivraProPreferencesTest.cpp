#include <gtest/gtest.h>

#include <sys/stat.h>

#include <X11/keysym.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
#include "tests/support/TrayDesktop.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

using testing::commandOutput;

// The ids of the windows titled "Preferences" (wmctrl -l).
std::vector<std::string> preferencesWindows() {
    std::vector<std::string> ids;
    std::istringstream lines(commandOutput("wmctrl -l"));
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > 11 && line.ends_with(" Preferences")) ids.push_back(line.substr(0, 10));
    }
    return ids;
}

// The user opens "Preferences…", the last but one item of the bolt's menu
// in the tray; the ids of the Preferences windows once one shows.
std::vector<std::string> openPreferencesFromTray(testing::XTestKeys& user) {
    std::vector<testing::DockedIcon> icons;
    if (!testing::eventually([&] {
            icons = testing::dockedIcons("qivra-pro");
            return !icons.empty();
        })) {
        return {};
    }
    user.click(icons.front().x + 8, icons.front().y + 8, 3);
    if (!testing::eventually([] { return testing::openMenus("qivra-pro") == 1; })) return {};
    commandOutput("xdotool key Up Up Return");
    std::vector<std::string> windows;
    testing::eventually([&] {
        windows = preferencesWindows();
        return windows.size() == 1;
    });
    return windows;
}

// A user opens Preferences from the tray, makes Qivra Pro start at login
// and stop again, sets how new shortcuts repeat and where new palettes
// show, and goes back to their work: the store on disk holds the settings.
// Controls are found by their accessible names and worked with XTEST only.
TEST(QivraProPreferences, AUserSetsStartAtLoginAndTheDefaultsFromTheTray) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    const auto app =
        desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{}, {},
                              {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    const pid_t pid = app->process().pid();
    testing::AtspiButtons screenReader;
    testing::XTestKeys user;

    const auto windows = openPreferencesFromTray(user);
    ASSERT_EQ(windows.size(), 1u) << commandOutput("wmctrl -l");
    EXPECT_TRUE(testing::eventually([&] {
        const std::string root = commandOutput("xprop -root _NET_ACTIVE_WINDOW");
        const auto hash = root.find("# ");
        return hash != std::string::npos && std::stoul(root.substr(hash + 2), nullptr, 16) ==
                                                std::stoul(windows[0], nullptr, 16);
    })) << "the window comes to the front";

    // Where `name` shows, once it stays put between two looks (a sheet
    // lays itself out after it appears).
    const auto findIn = [&](pid_t owner, const std::string& name) {
        std::optional<testing::AtspiButtons::Point> point, before;
        EXPECT_TRUE(testing::eventually(
            [&] {
                before = point;
                point = screenReader.centreOf(owner, name, std::nullopt);
                return point && before && point->x == before->x && point->y == before->y;
            },
            20))
            << "no \"" << name << "\" on the accessibility bus";
        return point;
    };
    const auto find = [&](const std::string& name) { return findIn(pid, name); };
    const auto click = [&](const std::string& name) {
        const auto point = find(name);
        if (point) user.click(point->x, point->y, 1);
        return point.has_value();
    };
    // Types `text` over what the field named `name` holds, once the click
    // gave it the focus, until the field reads it.
    const auto typeInto = [&](const std::string& name, const std::string& text) {
        if (!click(name)) return false;
        if (!testing::eventually([&] { return screenReader.focusedText(pid, name).has_value(); }))
            return false;
        user.chord({XK_Control_L, XK_a});
        for (const char c : text)
            user.chord({static_cast<unsigned long>(c)});  // digits: keysym = ASCII
        return testing::eventually([&] { return screenReader.focusedText(pid, name) == text; });
    };

    const auto entry = home.path() / "config" / "autostart" / "qivra-pro.desktop";
    ASSERT_TRUE(click("Launch Qivra at startup"));
    ASSERT_TRUE(testing::eventually([&] { return std::filesystem::exists(entry); }))
        << app->activityLog();
    struct stat info {};
    ASSERT_EQ(::stat(entry.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto text = platform::readWholeFile(entry).value_or("");
    EXPECT_NE(
        text.find("Exec=" + std::filesystem::canonical(testing::inBuildTree(QIVRA_PRO)).string() +
                  " %u"),
        std::string::npos)
        << text;
    ASSERT_TRUE(click("Launch Qivra at startup"));
    ASSERT_TRUE(testing::eventually([&] { return !std::filesystem::exists(entry); }));

    ASSERT_TRUE(click("Shortcuts"));
    ASSERT_TRUE(click("Modify the shortcut default repetition"));
    ASSERT_TRUE(typeInto("Number of times", "3"));
    ASSERT_TRUE(click("OK"));
    ASSERT_TRUE(find("Run 3 times"))
        << "the summary follows the sheet; it reads "
        << screenReader.nameStartingWith(pid, "Run").value_or("nothing");

    ASSERT_TRUE(click("Palettes"));
    ASSERT_TRUE(typeInto("Default location x", "100"));
    user.chord({XK_Tab});

    // The user goes back to their work: Qivra Pro, no longer in front,
    // writes its store.
    // Where the field's window shows beside the Preferences window.
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        bool holds(int px, int py) const {
            return px >= x && px < x + width && py >= y && py < y + height;
        }
    };
    std::map<std::string, Rect> placed;
    std::istringstream listed(commandOutput("wmctrl -l -G"));
    for (std::string line; std::getline(listed, line);) {
        std::istringstream fields(line);
        std::string id, workspace, host, title;
        Rect rect;
        fields >> id >> workspace >> rect.x >> rect.y >> rect.width >> rect.height >> host;
        std::getline(fields >> std::ws, title);
        placed[title] = rect;
    }
    ASSERT_TRUE(placed.contains("Qivra test field")) << commandOutput("wmctrl -l -G");
    const Rect field = placed["Qivra test field"], preferences = placed["Preferences"];
    std::optional<std::pair<int, int>> spot;
    for (int step = 1; step < 8 && !spot; ++step) {
        const int x = field.x + field.width * step / 8, y = field.y + field.height / 2;
        if (!preferences.holds(x, y)) spot = {x, y};
    }
    ASSERT_TRUE(spot) << "the Preferences window covers the field";
    user.click(spot->first, spot->second, 1);
    Preferences stored;
    EXPECT_TRUE(testing::eventually([&] {
        stored = *DataStore::decodeDocument(
                      platform::readWholeFile(testing::QivraPro::dataFolder(home.path()) /
                                              "DataStore.json")
                          .value_or("{}"))
                      .preferences;
        return stored.defaultShortcutRepeatCount == 3 && stored.paletteLocation == "100,32";
    })) << "stored "
        << stored.defaultShortcutRepeatCount << ", "
        << stored.paletteLocation.value_or("no location") << "; " << app->activityLog();
    EXPECT_FALSE(stored.launchAtStartup);
    EXPECT_TRUE(app->process().running());
}

// A user asked for a support report opens Preferences from the tray,
// "Export Support Report…" on General, "Save Report…", and saves it in a
// folder of theirs through the real file dialog: the report is theirs alone
// (0600) and records the nine facts of the machine. AT-SPI names and XTEST
// only.
TEST(QivraProPreferences, AUserSavesASupportReportFromGeneral) {
    testing::TempFolder home;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibilityBus bus(10);
    ASSERT_TRUE(bus.ready());
    const auto folder = home.path() / "reports";
    std::filesystem::create_directories(folder);
    const auto app =
        desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{}, {},
                              {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    const pid_t pid = app->process().pid();
    testing::AtspiButtons screenReader;
    testing::XTestKeys user;
    const auto click = [&](const std::string& name, std::optional<AtspiRole> role) {
        const auto point = screenReader.settledCentreOf(pid, name, role);
        EXPECT_TRUE(point) << "no \"" << name << "\" on the accessibility bus";
        if (point) user.click(point->x, point->y, 1);
        return point.has_value();
    };

    ASSERT_EQ(openPreferencesFromTray(user).size(), 1u) << commandOutput("wmctrl -l");
    // The button ends the General page: the user scrolls down to it.
    const auto page = screenReader.settledCentreOf(pid, "Launch Qivra at startup", std::nullopt);
    ASSERT_TRUE(page) << "the General page";
    // The footer's version label, under which the page scrolls.
    const auto version = screenReader.nameStartingWith(pid, "v. ");
    ASSERT_TRUE(version) << "the footer";
    EXPECT_TRUE(testing::eventually([&] {
        const auto button =
            screenReader.settledCentreOf(pid, "Export Support Report…", ATSPI_ROLE_PUSH_BUTTON);
        const auto footer = screenReader.settledCentreOf(pid, *version, ATSPI_ROLE_LABEL);
        if (button && footer && button->y + 30 < footer->y) return true;
        user.click(page->x, page->y, 5);  // one more turn of the wheel
        return false;
    })) << "the page scrolls to the button";
    ASSERT_TRUE(click("Export Support Report…", ATSPI_ROLE_PUSH_BUTTON));
    // The report's dialog is a window of its own beside Preferences.
    EXPECT_TRUE(testing::eventually([] {
        return commandOutput("wmctrl -l").find(" Export Support Report\n") != std::string::npos;
    })) << commandOutput("wmctrl -l");
    ASSERT_TRUE(click("Save Report…", ATSPI_ROLE_PUSH_BUTTON));
    // The real dialog, a save panel: a click on its title gives it the
    // keys, Ctrl+L its path field, where the user types where the report
    // goes.
    const auto file = folder / "Qivra-Support-Report.json";
    ASSERT_TRUE(click("Save Support Report", ATSPI_ROLE_LABEL)) << "the file dialog";
    EXPECT_TRUE(screenReader.settledCentreOf(pid, "Save", ATSPI_ROLE_PUSH_BUTTON))
        << "the panel saves";
    EXPECT_FALSE(screenReader.centreOf(pid, "Open", ATSPI_ROLE_PUSH_BUTTON));
    user.chord({XK_Control_L, XK_l});
    user.type(file.string());
    user.chord({XK_Return});
    ASSERT_TRUE(testing::eventually([&] { return std::filesystem::exists(file); }))
        << app->activityLog();
    ASSERT_TRUE(screenReader.settledCentreOf(pid, "Done", ATSPI_ROLE_PUSH_BUTTON))
        << "the sheet shows the saved report";
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto report = nlohmann::json::parse(platform::readWholeFile(file).value_or("{}"));
    ASSERT_TRUE(report.contains("environment"));
    const nlohmann::json& environment = report["environment"];
    std::set<std::string> keys;
    for (auto entry = environment.begin(); entry != environment.end(); ++entry)
        keys.insert(entry.key());
    EXPECT_EQ(keys, (std::set<std::string>{"accessibilityGranted", "appBuild", "appVersion",
                                           "architecture", "capsLockOn", "engineRunning",
                                           "keyboardLayoutID", "keyboardMonitoring", "os"}));
    EXPECT_EQ(environment.value("accessibilityGranted", ""), "true")
        << "the session's accessibility bus answers";
    EXPECT_TRUE(app->process().running());
}

}  // namespace
}  // namespace qivra
