#include "platform/linux/DesktopSettingsOpener.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <algorithm>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

using Command = std::vector<std::string>;

Environment desktopNamed(std::string name) {
    return [name](std::string_view variable) -> std::optional<std::string> {
        if (variable == "XDG_CURRENT_DESKTOP" && !name.empty()) return name;
        return std::nullopt;
    };
}

// Only the panes this desktop has are offered to a settings command.
TEST(DesktopSettingsOpener, CanShowTheSettingsAddressesOfItsOwnPanes) {
    const DesktopSettingsOpener gnome(desktopNamed("GNOME"));
    EXPECT_TRUE(gnome.canShow("x-apple.systempreferences:com.apple.wifi-settings-extension"));
    EXPECT_FALSE(
        gnome.canShow("x-apple.systempreferences:com.apple.Screen-Time-Settings.extension"));
    EXPECT_TRUE(gnome.canShow("x-apple.systempreferences:"));
    EXPECT_TRUE(gnome.canShow("https://www.example.com"));
    EXPECT_FALSE(gnome.canShow("file:///etc/passwd"));
    const DesktopSettingsOpener xfce(desktopNamed("XFCE"));
    EXPECT_FALSE(xfce.canShow("x-apple.systempreferences:com.apple.wifi-settings-extension"));
    EXPECT_FALSE(xfce.canShow("x-apple.systempreferences:"));
}

TEST(DesktopSettingsOpener, FindsEachDesktopsPageForAnchorsAndPanes) {
    struct Case {
        std::string desktop;
        std::string name;
        bool pane;
        Command command;
    };
    const Case cases[] = {
        {"GNOME", "Privacy_Microphone", false, {"gnome-control-center", "sound"}},
        {"KDE", "Privacy_Accessibility", false, {"systemsettings", "kcm_access"}},
        {"XFCE", "Privacy_Microphone", false, {}},
        {"GNOME", "Privacy_ScreenCapture", false, {}},
        {"ubuntu:GNOME",
         "com.apple.wifi-settings-extension",
         true,
         {"gnome-control-center", "wifi"}},
        {"KDE",
         "com.apple.wifi-settings-extension",
         true,
         {"systemsettings", "kcm_networkmanagement"}},
        {"GNOME",
         "com.apple.Wallpaper-Settings.extension?ScreenSaver",
         true,
         {"gnome-control-center", "background"}},
        {"GNOME", "com.apple.preference.printfax", true, {"gnome-control-center", "printers"}},
        {"GNOME", "com.apple.preference.sound", true, {"gnome-control-center", "sound"}},
        {"KDE", "com.apple.preference.sound", true, {"systemsettings", "kcm_pulseaudio"}},
        {"GNOME", "", true, {"gnome-control-center"}},
        {"KDE", "", true, {"systemsettings"}},
        {"GNOME", "com.apple.Passwords-Settings.extension", true, {}},
        {"KDE", "com.apple.settings.PrivacySecurity.extension", true, {}},
        {"XFCE", "", true, {}},
    };
    for (const Case& c : cases) {
        const Command command = c.pane ? DesktopSettingsOpener::paneCommandFor(c.desktop, c.name)
                                       : DesktopSettingsOpener::commandFor(c.desktop, c.name);
        EXPECT_EQ(command, c.command) << c.desktop << " " << c.name;
    }
}

TEST(DesktopSettingsOpener, SaysWhyNothingOpened) {
    struct Case {
        std::string desktop;
        std::string url;
        std::string reason;
    };
    const Case cases[] = {
        {"XFCE", "x-apple.systempreferences:com.apple.Sound-Settings.extension",
         "This desktop (XFCE) has no settings program Qivra Pro can open: it opens GNOME "
         "Settings and KDE System Settings."},
        {"", "x-apple.systempreferences:",
         "This desktop (unknown) has no settings program Qivra Pro can open: it opens GNOME "
         "Settings and KDE System Settings."},
        {"KDE", "x-apple.systempreferences:com.apple.Wallpaper-Settings.extension",
         "This desktop (KDE) has no settings page for that."},
        {"GNOME", "ftp://example.com/", "Could not open the desktop's settings."},
        {"GNOME", "-x-apple.systempreferences:", "Could not open the desktop's settings."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopSettingsOpener(desktopNamed(c.desktop)).openSettingsURL(c.url), c.reason);
    EXPECT_EQ(DesktopSettingsOpener(desktopNamed("XFCE")).openPane("Privacy_Microphone"),
              "This desktop (XFCE) has no settings program Qivra Pro can open: it opens GNOME "
              "Settings and KDE System Settings.");
}

// Each desktop lists the pages it can open under its settings program's own
// names, and only those: every listed page has a command.
TEST(DesktopSettingsOpener, ListsOnlyThePagesEachDesktopCanOpen) {
    struct Case {
        std::string desktop;
        std::optional<std::string> program;
        std::string soundTitle;
    };
    const Case cases[] = {{"ubuntu:GNOME", "Settings", "Sound"},
                          {"KDE", "System Settings", "Audio"},
                          {"XFCE", std::nullopt, ""}};
    for (const Case& c : cases) {
        const DesktopSettingsOpener opener(desktopNamed(c.desktop));
        EXPECT_EQ(opener.settingsProgram(), c.program) << c.desktop;
        const auto pages = opener.pages();
        EXPECT_EQ(pages.empty(), !c.program) << c.desktop;
        for (const auto& page : pages)
            EXPECT_FALSE(DesktopSettingsOpener::paneCommandFor(c.desktop, page.identifier).empty())
                << c.desktop << " " << page.identifier;
        const auto sound = std::find_if(pages.begin(), pages.end(), [](const auto& page) {
            return page.identifier == "com.apple.Sound-Settings.extension";
        });
        EXPECT_EQ(sound == pages.end() ? "" : sound->title, c.soundTitle) << c.desktop;
    }
    // KDE has no wallpaper page of its own: not offered.
    const auto kde = DesktopSettingsOpener(desktopNamed("KDE")).pages();
    EXPECT_TRUE(std::none_of(kde.begin(), kde.end(), [](const auto& page) {
        return page.identifier == "com.apple.Wallpaper-Settings.extension";
    }));
}

// The settings program is started with the panel as its one argument, found
// on PATH; without it the reason names the missing program.
TEST(DesktopSettingsOpener, StartsTheSettingsProgramWithThePanel) {
    testing::TempFolder tools;
    const auto record = tools / "arguments.txt";
    const auto program = tools / "gnome-control-center";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << record.string()
                           << ".part\"\nmv \"" << record.string() << ".part\" \"" << record.string()
                           << "\"\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::string savedPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (tools.path().string() + ":/usr/bin:/bin").c_str(), 1);
    DesktopSettingsOpener gnome(desktopNamed("GNOME"));
    EXPECT_EQ(gnome.openSettingsURL("x-apple.systempreferences:com.apple.wifi-settings-extension"),
              std::nullopt);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::stringstream text;
    text << std::ifstream(record).rdbuf();
    EXPECT_EQ(text.str(), "wifi|");
    EXPECT_EQ(
        DesktopSettingsOpener(desktopNamed("KDE")).openSettingsURL("x-apple.systempreferences:"),
        "systemsettings is not installed.");
    setenv("PATH", savedPath.c_str(), 1);
}

}  // namespace
}  // namespace qivra::platform
