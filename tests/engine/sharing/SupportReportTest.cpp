#include <gtest/gtest.h>

#include "engine/sharing/ShortcutSupportReport.h"
#include "models/json/Iso8601.h"
#include "tests/engine/sharing/SharingTestSupport.h"

namespace qivra {
namespace {

using namespace qivra::testing;

const Date reportDate = *parseIso8601("2025-03-01T09:30:00Z");

DataStore namedStore() {
    DataStore store;
    store.actions = {command(1, "SecretCommandName", "CommandShortcut")};
    store.actions[0].data["commandText"] = AnyCodable("echo hidden-parameter");
    store.shortcuts = {shortcut(4, "SecretShortcutName", {1}, {1, 2}, {3})};
    DateTrigger date;
    store.launchers = {hotkeyLauncher(1, 12), {2, date, std::nullopt}};
    Context editor = context(3, "SecretContextName");
    editor.applicationPath = "/secret/path";
    editor.rules = {{}, {}, {}};
    store.contexts = {editor};
    QVMenu menu;
    menu.id = 5;
    menu.name = "SecretMenuName";
    menu.items = {{}, {}};
    store.menus = {menu};
    Palette palette;
    palette.id = 6;
    palette.name = "SecretPaletteName";
    store.palettes = {palette};
    return store;
}

std::vector<std::string> keysInOrder(const std::string& text) {
    std::vector<std::string> keys;
    const Json report = Json::parse(text);
    for (const auto& [key, value] : report.items())
        keys.push_back(key);
    return keys;
}

TEST(SupportReportTest, StructureWithoutContents) {
    const std::map<std::string, std::string> environment{{"architecture", "x86_64"}};
    const std::string text =
        ShortcutSupportReport::data(namedStore(), false, environment, {7, 2, 5}, reportDate);
    EXPECT_EQ(keysInOrder(text),
              (std::vector<std::string>{"actions", "activeContextIDs", "contexts", "createdAt",
                                        "environment", "format", "includesShortcutContents",
                                        "launchers", "menus", "palettes", "preferences", "privacy",
                                        "shortcuts", "version"}));
    // The text itself keeps that order.
    EXPECT_LT(text.find("\"actions\""), text.find("\"activeContextIDs\""));
    const Json report = Json::parse(text);
    EXPECT_EQ(report["activeContextIDs"], Json::array({2, 5, 7}));
    EXPECT_EQ(report["createdAt"], "2025-03-01T09:30:00Z");
    EXPECT_EQ(report["format"], "com.halvane.qivra.support-report");
    EXPECT_EQ(report["version"], 1);
    EXPECT_EQ(report["environment"]["architecture"], "x86_64");
    EXPECT_EQ(report["launchers"][0]["hotkey"]["keycode"], 12);
    EXPECT_EQ(report["launchers"][1], Json({{"id", 2}, {"nonKeyboardTrigger", true}}));
    EXPECT_EQ(report["contexts"][0], Json({{"id", 3}, {"ruleCount", 3}, {"type", 0}}));
    EXPECT_EQ(report["menus"][0]["itemCount"], 2);
    EXPECT_EQ(report["shortcuts"][0]["launchers"][1]["launcherID"]["rawValue"], 2);
    EXPECT_EQ(report["actions"][0], Json({{"id", 1}, {"pluginClass", "CommandShortcut"}}));
    EXPECT_EQ(report["preferences"].size(), 7u);
    for (const char* secret :
         {"SecretCommandName", "SecretShortcutName", "SecretContextName", "SecretMenuName",
          "SecretPaletteName", "hidden-parameter", "/secret/path"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;

    EXPECT_EQ(Json::parse(ShortcutSupportReport::data(DataStore(), false, {}, {},
                                                      reportDate))["activeContextIDs"],
              Json::array());
}

TEST(SupportReportTest, ContentsOnRequest) {
    const std::string text = ShortcutSupportReport::data(namedStore(), true, {}, {}, reportDate);
    const Json report = Json::parse(text);
    EXPECT_EQ(report.size(), 15u);
    EXPECT_EQ(report["shortcutLibrary"]["version"], 3);
    EXPECT_EQ(report["shortcutLibrary"]["shortcuts"][0]["name"], "SecretShortcutName");
    EXPECT_NE(report["privacy"], Json::parse(ShortcutSupportReport::data(
                                     namedStore(), false, {}, {}, reportDate))["privacy"]);
}

}  // namespace
}  // namespace qivra
