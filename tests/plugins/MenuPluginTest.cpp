#include "plugins/apps-windows-ui/menu-bar/MenuPlugin.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimPopupMenuPresenter.h"
#include "platform/sim/SimWorkspace.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra::plugins {
namespace {

using nlohmann::json;
using testing::described;
using testing::runOnWorker;
using Selection = MenuPlugin::Selection;

json item(const std::string& id, const std::string& title, json more = json::object()) {
    json node{{"id", id}, {"role", "AXMenuItem"}, {"title", title}};
    for (auto& [key, value] : more.items())
        node[key] = value;
    return node;
}

// A list, not a json: a braced single item would be copied as the item itself
// by clang, not wrapped in an array.
json menu(std::vector<json> items, bool fillsWhenOpened = false) {
    json node{{"role", "AXMenu"}, {"children", std::move(items)}};
    if (fillsWhenOpened) node["fillsWhenOpened"] = true;
    return node;
}

json barItem(const std::string& id, const std::string& title, json menuNode) {
    json node{
        {"id", id}, {"role", "AXMenuBarItem"}, {"children", json::array({std::move(menuNode)})}};
    if (!title.empty()) node["title"] = title;
    return node;
}

// Alpha (pid 101) in front. Its View menu fills only when opened.
json menuBarDesktop() {
    std::vector<json> viewItems;
    for (int i = 1; i <= 14; ++i)
        viewItems.push_back(item("v" + std::to_string(i), "Item " + std::to_string(i)));
    const json file =
        menu({item("new", "New"),
              item("open", "Open\u2026"),
              item("save", "Save\u2026"),
              {{"role", "AXSeparator"}},
              item("export", "Export", {{"attributes", {{"AXEnabled", false}}}}),
              item("recent", "Recent",
                   {{"children", json::array({menu({item("a", "a"), item("b", "b")})})}}),
              item("autosave", "Auto Save", {{"attributes", {{"AXMenuItemMarkChar", "\u2713"}}}})});
    const json bar = {
        {"id", "bar"},
        {"role", "AXMenuBar"},
        {"children",
         {barItem("apple", "", menu({item("about", "About")})), barItem("file", "File", file),
          barItem("edit", "Edit", menu({item("undo", "Undo"), item("redo", "Redo")})),
          barItem("view", "View", menu(viewItems, true)),
          barItem("tools", "Tools & More", menu({item("fish", "Fish & Chips")}))}}};
    return {{"front", 101},
            {"apps",
             {{{"pid", 101},
               {"id", "org.example.Alpha"},
               {"name", "Alpha"},
               {"path", "/usr/share/applications/org.example.Alpha.desktop"}}}},
            {"accessibility",
             {{"applications",
               {{{"pid", 101}, {"windows", {{{"role", "AXWindow"}}}}, {"menuBar", bar}}}}}}};
}

class MenuPluginTest : public ::testing::Test {
protected:
    MenuPluginTest() { use(menuBarDesktop()); }

    void use(const json& fixture) {
        plugin.reset();
        workspace = platform::SimWorkspace::fromFixture(fixture);
        ax = platform::SimAccessibility::fromFixture(fixture["accessibility"], &loop);
        plugin = std::make_unique<MenuPlugin>(loop, *ax, *workspace, typingTarget, record, &menus);
        ax->watchMainThread(&loop);
    }
    // Menus are read and pressed on the worker: the main thread never waits
    // on the application.
    void TearDown() override { EXPECT_EQ(ax->mainThreadCalls(), 0); }
    std::string result(AnyCodableMap data) {
        return described(runOnWorker(loop, [&] { return plugin->execute(data, {}); }).result);
    }

    platform::VirtualTimeLoop loop;
    std::unique_ptr<platform::SimWorkspace> workspace;
    std::unique_ptr<platform::SimAccessibility> ax;
    platform::SimPopupMenuPresenter menus;
    TypingTargetContext typingTarget;
    FrontApplicationRecord record;
    std::unique_ptr<MenuPlugin> plugin;
};

TEST_F(MenuPluginTest, ClicksAnItemByNameIgnoringCaseAndTheThreeDots) {
    EXPECT_EQ(result({{"menuPath", "file > save..."}}), "(plain success)");
    EXPECT_EQ(ax->presses("save"), 1);
    EXPECT_EQ(result({{"menuPath", "File\nSave"}, {"matchType", 2}}),
              "failure: Menu item \u201cFile > Save\u201d not found in Alpha: no \u201cSave\u201d "
              "in the File menu. Items there: New, Open\u2026, Save\u2026, Export, Recent, Auto "
              "Save.");
    EXPECT_EQ(result({{"menuPath", "File>Save"}, {"matchType", 3}}), "(plain success)");
    EXPECT_EQ(ax->presses("save"), 2);
    EXPECT_TRUE(
        MenuPlugin::titleMatches("Caf\u00e9 Cr\u00e8me", "cafe creme", Selection::nameFull));
    EXPECT_FALSE(MenuPlugin::titleMatches("Save As\u2026", "Save", Selection::nameSuffix));
}

TEST_F(MenuPluginTest, PicksByPositionFromEitherEnd) {
    EXPECT_EQ(result({{"menuPath", "3 > 2"}, {"matchType", 0}}), "(plain success)");
    EXPECT_EQ(ax->presses("redo"), 1);
    EXPECT_EQ(result({{"menuPath", "1 > 1"}, {"matchType", 1}}), "(plain success)");
    EXPECT_EQ(ax->presses("fish"), 1);
    EXPECT_EQ(result({{"menuPath", "#9"}, {"matchType", 0}}),
              "failure: Index (position) needs a number of 1 or more for each level, one per "
              "line, for example 3 > 2.");
    EXPECT_EQ(result({{"menuPath", "2 > 0"}, {"matchType", 0}}),
              "failure: Index (position) needs a number of 1 or more for each level, one per "
              "line, for example 3 > 2.");
}

TEST_F(MenuPluginTest, OpensMenusThatFillOnlyWhenOpened) {
    EXPECT_EQ(result({{"menuPath", "View > Item 3"}}), "(plain success)");
    EXPECT_EQ(ax->presses("v3"), 1);
    EXPECT_EQ(ax->presses("view"), 1) << "the opening walk pressed the View menu";

    EXPECT_EQ(result({{"menuPath", "View > Nothing"}}),
              "failure: Menu item \u201cView > Nothing\u201d not found in Alpha: no "
              "\u201cNothing\u201d in the View menu. Items there: Item 1, Item 2, Item 3, Item 4, "
              "Item 5, Item 6, Item 7, Item 8, Item 9, Item 10, Item 11, Item 12, \u2026 (14 "
              "items).");
    EXPECT_EQ(ax->log().back(), "AXCancel view") << "what the walk opened is closed again";
}

TEST_F(MenuPluginTest, RefusesDisabledItemsAndBadSettings) {
    EXPECT_EQ(result({{"menuPath", "File > Export"}}),
              "failure: \u201cFile > Export\u201d is disabled in Alpha right now (greyed out), so "
              "nothing happened.");
    EXPECT_EQ(ax->presses("export"), 0);
    EXPECT_EQ(result({{"actionType", 4}, {"menuPath", "File"}}),
              "failure: Unknown menu command 4. Choose a command from the menu.");
    EXPECT_EQ(result({{"actionType", 2}}),
              "failure: Enter the menu to show, one name per line, for example File or File > "
              "Export.");
    EXPECT_EQ(result({{"items", AnyCodable::Array{AnyCodable::Dictionary{{"name", "File"}}}}}),
              "failure: Index (position) needs a number of 1 or more for each level, one per "
              "line, for example 3 > 2.")
        << "a listed level without a selection matches by position";
    EXPECT_EQ(result({{"menuPath", "File > Save\u2026"}, {"applicationPath", " ~/Beta.app "}}),
              "failure: \u201cBeta\u201d is not running. Launch it, then click Test again.");
}

TEST_F(MenuPluginTest, ReadsTheOlderSeparateKeys) {
    const AnyCodableMap older{{"actionType", 2},       {"MenuName", "File"},
                              {"MenuSelection", 2},    {"SubmenuName", "Recent"},
                              {"SubmenuSelection", 2}, {"ItemIndex", 2}};
    EXPECT_EQ(MenuPlugin::resolvedActionType(older), 3);
    EXPECT_EQ(MenuPlugin::pathSteps(older),
              (std::vector<MenuPlugin::PathStep>{{"File", 0, Selection::nameFull},
                                                 {"Recent", 0, Selection::nameFull},
                                                 {"", 2, Selection::index}}));
    EXPECT_EQ(result(older), "(plain success)");
    EXPECT_EQ(ax->presses("b"), 1);
    EXPECT_EQ(MenuPlugin::splitMenuPath(" Text > Bold \r\nItalic\n\n"),
              (std::vector<std::string>{"Text > Bold", "Italic"}));
}

TEST_F(MenuPluginTest, ShowsPopUpCopiesThatPressTheRealItems) {
    menus.chooseNext({"File", "Recent", "b"});
    EXPECT_EQ(result({{"actionType", 1}}), "(plain success)");
    ASSERT_EQ(menus.shownMenus().size(), 1u);
    std::vector<std::string> titles;
    for (const auto& shown : menus.shownMenus()[0])
        titles.push_back(shown.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Apple", "File", "Edit", "View", "Tools & More"}));
    EXPECT_EQ(ax->presses("b"), 1);

    menus.chooseNext({"Auto Save"});
    EXPECT_EQ(result({{"subAction", "submenu"}, {"menuPath", "File"}}), "(plain success)");
    const auto& file = menus.shownMenus()[1];
    ASSERT_EQ(file.size(), 7u);
    EXPECT_TRUE(file[3].separator);
    EXPECT_FALSE(file[4].enabled) << "Export is greyed out";
    EXPECT_TRUE(file[6].checked);
    EXPECT_EQ(ax->presses("autosave"), 1);
    EXPECT_EQ(result({{"subAction", "submenu"}, {"menuPath", "Fil"}}),
              "failure: Menu \u201cFil\u201d not found in Alpha: no \u201cFil\u201d in the menu "
              "bar. Items there: Apple, File, Edit, View, Tools & More.");
}

TEST_F(MenuPluginTest, NeedsATargetWithAMenuBar) {
    use(json{{"front", 101},
             {"apps", {{{"pid", 101}, {"id", "org.example.Alpha"}, {"name", "Alpha"}}}},
             {"accessibility", {{"applications", {{{"pid", 101}}}}}}});
    const std::string missing = result({{"menuPath", "File > Save"}});
    EXPECT_TRUE(missing.starts_with("failure: Cannot read the menu bar of Alpha")) << missing;
    EXPECT_EQ(missing.find("System Settings"), std::string::npos);
    use(json{{"apps", json::array()}, {"accessibility", json::object()}});
    EXPECT_EQ(result({{"menuPath", "File > Save"}}),
              std::string("failure: ") + MenuPlugin::noFrontTarget);
}

}  // namespace
}  // namespace qivra::plugins
