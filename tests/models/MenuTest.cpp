#include <gtest/gtest.h>

#include "models/menus/MenuActivation.h"
#include "models/menus/ShortcutMenuSections.h"
#include "tests/models/JsonTestSupport.h"

namespace qivra {
namespace {

using testing::readFailure;
using testing::readJson;
using testing::rewritten;

TEST(QVMenuTest, IdAndNameAloneReadWithTheirDefaults) {
    const QVMenu menu = readJson<QVMenu>(R"({"id":{"rawValue":2},"name":"Tools"})");
    EXPECT_FALSE(menu.iconData || menu.barSymbolName || menu.editorRect);
    EXPECT_FALSE(menu.inBar || menu.imageInBar || menu.isMainMenu);
    EXPECT_TRUE(menu.imageIsTemplate && menu.nameInBar && menu.showImage && menu.showCombo);
    EXPECT_TRUE(menu.items.empty() && menu.contexts.empty() && menu.launchers.empty());
    EXPECT_EQ(
        coding::encode(menu),
        Json::parse(R"({"contexts":[],"id":{"rawValue":2},"imageInBar":false,"imageIsTemplate":true,
                  "inBar":false,"isMainMenu":false,"items":[],"launchers":[],"name":"Tools",
                  "nameInBar":true,"showCombo":true,"showImage":true})"));
}

TEST(QVMenuTest, ItemParametersFollowThePayloadConvention) {
    const auto params = [](const MenuItemParams& value) { return coding::encode(value).dump(); };
    EXPECT_EQ(params(MenuItemParams::shortcutRef(12)), R"({"shortcutRef":{"_0":{"rawValue":12}}})");
    EXPECT_EQ(params(MenuItemParams::separator()), R"({"separator":{}})");
    EXPECT_EQ(params(MenuItemParams::builtIn(BuiltInMenuItem::quit)),
              R"({"builtIn":{"_0":"quit"}})");
    EXPECT_EQ(params(MenuItemParams::labeledSeparator("Apps")),
              R"({"labeledSeparator":{"_0":"Apps"}})");
    for (const auto& value : {MenuItemParams::actionRef(3), MenuItemParams::submenuRef(4),
                              MenuItemParams::labeledSeparator("x"),
                              MenuItemParams::builtIn(BuiltInMenuItem::speechControls)})
        EXPECT_EQ(coding::decodeValue<MenuItemParams>(coding::encode(value)), value);

    const std::string item =
        R"({"id":{"rawValue":1},"name":"M","items":[{"itemType":1,"isActive":true,"params":%s}]})";
    const auto withParams = [&](const char* p) {
        std::string text = item;
        text.replace(text.find("%s"), 2, p);
        return readFailure<QVMenu>(text);
    };
    EXPECT_EQ(
        withParams(R"({"shortcutRef":{"_0":{"rawValue":1}},"actionRef":{"_0":{"rawValue":1}}})"),
        "items[0].params: Invalid number of keys found, expected one.");
    EXPECT_EQ(withParams(R"({"separator":true})"),
              "items[0].params.separator: Expected to decode dictionary but found bool instead.");
    EXPECT_EQ(withParams(R"({"builtIn":{"_0":"Quit"}})"),
              "items[0].params.builtIn._0: Cannot initialize BuiltInMenuItem from invalid String "
              "value Quit");
    EXPECT_EQ(withParams(R"({"separator":{}})"), "read succeeded");
}

TEST(QVMenuTest, DefaultMainMenu) {
    const QVMenu menu = QVMenu::defaultMainMenu(1);
    EXPECT_EQ(menu.name, "Main Menu");
    EXPECT_TRUE(menu.isMainMenu && menu.inBar && menu.imageInBar && !menu.nameInBar);
    using B = BuiltInMenuItem;
    const std::vector<std::optional<B>> expected{
        B::statusLine,     std::nullopt,  B::runningApplications, B::allShortcuts,
        B::recentActivity, std::nullopt,  B::speechControls,      std::nullopt,
        B::openEditor,     B::openManual, B::preferences};
    ASSERT_EQ(menu.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(menu.items[i].isActive);
        if (expected[i])
            EXPECT_EQ(menu.items[i], (MenuItem{MenuItemType::builtIn, true,
                                               MenuItemParams::builtIn(*expected[i])}));
        else
            EXPECT_EQ(menu.items[i],
                      (MenuItem{MenuItemType::separator, true, MenuItemParams::separator()}));
    }
    EXPECT_EQ(displayName(BuiltInMenuItem::quit), "Quit Qivra Pro");
    EXPECT_EQ(iconName(BuiltInMenuItem::runningApplications), "app.dashed");
    EXPECT_EQ(coding::allCases<BuiltInMenuItem>().size(), 9u);
    EXPECT_EQ(coding::fromRaw<MenuBarIconPreset>(std::string_view("bolt.horizontal.fill")),
              MenuBarIconPreset::doubleBolt);
    EXPECT_EQ(displayName(MenuBarIconPreset::flag), "Flag");
}

Shortcut named(std::uint32_t id, std::string name) {
    Shortcut shortcut;
    shortcut.id = id;
    shortcut.name = std::move(name);
    return shortcut;
}

std::vector<std::vector<std::string>> names(const std::vector<std::vector<Shortcut>>& groups) {
    std::vector<std::vector<std::string>> out;
    for (const auto& group : groups) {
        out.emplace_back();
        for (const auto& shortcut : group)
            out.back().push_back(shortcut.name);
    }
    return out;
}

TEST(ShortcutMenuSectionsTest, GroupsInNumericAwareOrder) {
    const std::vector<Shortcut> shortcuts{named(4, "Item 10"), named(3, "item 2"),
                                          named(5, "Copy (5)"), named(6, "Copy (2)")};
    using Names = std::vector<std::vector<std::string>>;
    EXPECT_EQ(names(ShortcutMenuSections::groups(shortcuts, 3)),
              (Names{{"Copy (2)", "Copy (5)", "item 2"}, {"Item 10"}}));
    EXPECT_EQ(names(ShortcutMenuSections::groups({named(1, "Copy (10)"), named(2, "Copy (2)")}, 5)),
              (Names{{"Copy (2)", "Copy (10)"}}));
    EXPECT_EQ(ShortcutMenuSections::groups(shortcuts, 0).size(), 4u);
    EXPECT_EQ(ShortcutMenuSections::groups(shortcuts, -5).size(), 4u);
    EXPECT_TRUE(ShortcutMenuSections::groups({}, 3).empty());
    // Equal names: the lower id first.
    const auto tied = ShortcutMenuSections::groups({named(9, "Same"), named(2, "Same")}, 5);
    EXPECT_EQ(tied[0][0].id, EntityID(2));
}

TEST(ShortcutMenuSectionsTest, TitlesCutAtEighteenCharacters) {
    EXPECT_EQ(ShortcutMenuSections::title(
                  {named(1, "A very long shortcut name here"), named(2, "Zebra")}),
              "A very long shortc \u2013 Zebra");
    EXPECT_EQ(ShortcutMenuSections::title({}), "Shortcuts");
    EXPECT_EQ(ShortcutMenuSections::title({named(1, "Solo")}), "Solo \u2013 Solo");
    // User-perceived characters: flags and accented letters count as one.
    const std::string flags = "🇩🇪🇫🇷🇮🇹🇪🇸🇬🇧🇺🇸🇨🇦🇯🇵🇰🇷🇧🇷🇲🇽🇦🇷🇨🇭🇦🇹🇧🇪🇳🇱🇸🇪🇳🇴🇩🇰";
    const std::string title = ShortcutMenuSections::title({named(1, flags)});
    const std::string first18 = flags.substr(0, 18 * 8);  // each flag is 8 bytes
    EXPECT_EQ(title, first18 + " \u2013 " + first18);
}

TEST(MenuActivationTest, EligibilityBarMenusAndLaunchers) {
    QVMenu plain;
    plain.id = 1;
    QVMenu inactiveOnly;
    inactiveOnly.id = 2;
    inactiveOnly.contexts = {{5, false}};
    QVMenu restricted;
    restricted.id = 3;
    restricted.contexts = {{5, false}, {6, true}};
    EXPECT_TRUE(MenuActivation::isEligible(plain, {}));
    EXPECT_FALSE(MenuActivation::isEligible(inactiveOnly, {5}));
    EXPECT_FALSE(MenuActivation::isEligible(restricted, {5}));
    EXPECT_TRUE(MenuActivation::isEligible(restricted, {6}));

    QVMenu main = QVMenu::defaultMainMenu(9);
    plain.inBar = true;
    restricted.inBar = true;
    const auto bar = MenuActivation::barMenus({main, plain, inactiveOnly, restricted}, {6});
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(bar[0].id, EntityID(1));
    EXPECT_EQ(bar[1].id, EntityID(3));

    plain.launchers = {{7, false}, {7, true}};
    restricted.launchers = {{7, false}};
    main.launchers = {{7, true}};
    const auto triggered = MenuActivation::menusTriggered(7, {plain, restricted, main}, {6});
    ASSERT_EQ(triggered.size(), 2u);
    EXPECT_EQ(triggered[0].id, EntityID(1));
    EXPECT_EQ(triggered[1].id, EntityID(9));
}

TEST(MenuActivationTest, PickerContextsDropRepeatedIdsAndSignatures) {
    const auto context = [](std::uint32_t id, std::string name, ContextType type,
                            std::optional<std::string> path) {
        return Context{id, std::move(name), type, std::move(path), {}, std::nullopt};
    };
    const auto picked = MenuActivation::pickerContexts({
        context(1, " Mail ", ContextType::appActivated, "/Applications/Mail.app"),
        context(2, "mail", ContextType::appActivated, "/Applications/Mail.app"),
        context(1, "Other", ContextType::anyAppActivated, std::nullopt),
        context(3, "mail", ContextType::appDeactivated, "/Applications/Mail.app"),
    });
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(picked[0].id, EntityID(1));
    EXPECT_EQ(picked[1].id, EntityID(3));
}

}  // namespace
}  // namespace qivra
