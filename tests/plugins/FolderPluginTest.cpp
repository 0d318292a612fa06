#include "plugins/files-system/finder/FolderPlugin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/script/FinderScripts.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimPopupMenuPresenter.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimWorkspace.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

namespace fs = std::filesystem;
using Params = AnyCodableMap;
using platform::PopupMenuItem;
using platform::ScriptOutcome;
using testing::described;

// Keeps every menu it is shown, submenus unopened, so a test can open them
// later; then hands the menu on to the simulated presenter's scripted choice.
class KeepingMenus final : public platform::PopupMenuPresenter {
public:
    void show(const std::vector<PopupMenuItem>& items) override {
        kept.push_back(items);
        choices.show(items);
    }
    std::vector<std::vector<PopupMenuItem>> kept;
    platform::SimPopupMenuPresenter choices;
};

std::vector<std::string> titles(const std::vector<PopupMenuItem>& items) {
    std::vector<std::string> out;
    for (const auto& item : items)
        out.push_back(item.separator ? "-" : item.title);
    return out;
}

const PopupMenuItem& item(const std::vector<PopupMenuItem>& items, const std::string& title) {
    for (const auto& candidate : items)
        if (candidate.title == title) return candidate;
    throw std::runtime_error("no item " + title);
}

class FolderPluginTest : public ::testing::Test {
protected:
    FolderPluginTest() {
        fs::create_directories(root / "Top/b");
        fs::create_directories(root / "Top/A/Inner/Deepest");
        fs::create_directories(root / "Top/Tool.app");
        for (const char* name : {"Top/c.txt", "Top/Report.pdf", "Top/.profile", "Top/secret"})
            std::ofstream(root / name) << "x";
        std::ofstream(root / "Top/.hidden") << "secret\n";
        fs::create_directories(root / "Empty");
    }
    PluginResult run(const Params& data) {
        return testing::runOnWorker(loop, [&] { return plugin.execute(data, {}); }).result;
    }
    std::string home(const std::string& name) const { return (root / name).string(); }

    testing::TempFolder root;
    platform::VirtualTimeLoop loop;
    platform::SimScriptHost scripts;
    platform::SimFileManager fileManager;
    platform::SimWorkspace workspace;
    platform::SimAccessibility accessibility;
    KeepingMenus menus;
    FolderPlugin plugin{loop, scripts, &fileManager, workspace, accessibility, &menus, root.path()};
};

TEST_F(FolderPluginTest, ResolvesCommandsAndChecksTheFolder) {
    struct Case {
        Params data;
        std::optional<FolderPlugin::Command> command;
        std::optional<std::string> problem;
    };
    const Case cases[] = {
        {{{"subAction", AnyCodable("selection")}}, FolderPlugin::Command::selection, std::nullopt},
        // The name decides before the folder does; a code of 1 lets the folder decide.
        {{{"subAction", AnyCodable("selection")}, {"path", AnyCodable("~/Top")}},
         FolderPlugin::Command::selection,
         std::nullopt},
        {{{"actionType", AnyCodable(1)},
          {"subAction", AnyCodable("selection")},
          {"path", AnyCodable("~/Top")}},
         FolderPlugin::Command::hierarchy,
         std::nullopt},
        {{{"actionType", AnyCodable(5)}},
         std::nullopt,
         "Unknown folder command 5. Choose a command from the menu."},
        {{}, FolderPlugin::Command::hierarchy, "Choose the folder to show with Browse…"},
        {{{"url", AnyCodable("file:///tmp")}},
         FolderPlugin::Command::hierarchy,
         "Choose the folder to show with Browse…"},
        {{{"folderPath", AnyCodable("~/Top/c.txt")}},
         FolderPlugin::Command::hierarchy,
         "\"" + home("Top/c.txt") + "\" is a file, not a folder. Choose a folder with Browse…"},
        {{{"Path", AnyCodable("~/Gone")}},
         FolderPlugin::Command::hierarchy,
         "The folder \"" + home("Gone") + "\" can't be found. Choose it again with Browse…"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plugin.resolvedCommand(c.data), c.command);
        EXPECT_EQ(plugin.validate(c.data), c.problem);
    }
    struct Depth {
        Params data;
        std::int64_t depth;
    };
    const Depth depths[] = {{{{"depth", AnyCodable(0)}}, 1},
                            {{{"depth", AnyCodable(20)}}, 8},
                            {{{"Depth", AnyCodable("5")}}, 5},
                            {{}, 3}};
    for (const Depth& d : depths)
        EXPECT_EQ(FolderMenuOptions::from(d.data).depth, d.depth);
}

TEST_F(FolderPluginTest, ListsEntriesByNameWithoutInvisibleOnes) {
    EXPECT_EQ(described(run({{"path", AnyCodable("~/Top")}, {"showExtensions", AnyCodable(0)}})),
              "(plain success)");
    ASSERT_EQ(menus.kept.size(), 1u);
    EXPECT_EQ(titles(menus.kept[0]),
              (std::vector<std::string>{"Show in File Manager", "Update menu", "-", "A", "b", "c",
                                        "Report", "Tool"}));
    EXPECT_EQ(item(menus.kept[0], "A").icon, "folder");
    EXPECT_EQ(item(menus.kept[0], "Tool").icon, "application-x-executable");
    EXPECT_FALSE(item(menus.kept[0], "Tool").submenu);
    run({{"path", AnyCodable("~/Top")},
         {"ShowInvisible", AnyCodable(true)},
         {"showExtensions", AnyCodable(false)},
         {"ShowDocument", AnyCodable(false)},
         {"showPackageContents", AnyCodable(1)}});
    EXPECT_EQ(
        titles(menus.kept[1]),
        (std::vector<std::string>{"Show in File Manager", "Update menu", "-", "A", "b", "Tool"}));
    EXPECT_TRUE(item(menus.kept[1], "Tool").submenu);
    run({{"path", AnyCodable("~/Top")}, {"showInvisible", AnyCodable(true)}});
    EXPECT_EQ(
        titles(menus.kept[2]),
        (std::vector<std::string>{"Show in File Manager", "Update menu", "-", ".hidden", ".profile",
                                  "A", "b", "c.txt", "Report.pdf", "secret", "Tool.app"}));
}

TEST_F(FolderPluginTest, SubmenusReachTheDepthAndReadTheirFolderWhenOpened) {
    run({{"path", AnyCodable("~/Top")}});
    const auto& a = item(menus.kept.at(0), "A");
    ASSERT_TRUE(a.submenu);
    // Read when opened, not when the menu was made.
    std::ofstream(root / "Top/A/late.txt") << "x";
    const auto second = a.submenu();
    EXPECT_EQ(titles(second),
              (std::vector<std::string>{"Show in File Manager", "-", "Inner", "late.txt"}));
    const auto third = item(second, "Inner").submenu();
    EXPECT_FALSE(item(third, "Deepest").submenu);
    const auto emptyLevel = item(menus.kept[0], "b").submenu();
    EXPECT_EQ(titles(emptyLevel),
              (std::vector<std::string>{"Show in File Manager", "-", "(empty)"}));
    EXPECT_FALSE(item(emptyLevel, "(empty)").enabled);
    // Depth 20 stops at 8 levels of contents.
    fs::path deep = root / "Deep";
    for (int level = 0; level < 12; ++level)
        deep /= "d" + std::to_string(level);
    fs::create_directories(deep);
    run({{"path", AnyCodable("~/Deep")}, {"depth", AnyCodable(20)}});
    std::vector<PopupMenuItem> level = menus.kept.back();
    int levels = 1;
    for (int index = 0; item(level, "d" + std::to_string(index)).submenu; ++index, ++levels)
        level = item(level, "d" + std::to_string(index)).submenu();
    EXPECT_EQ(levels, 8);
}

TEST_F(FolderPluginTest, ShowsTheFirstFourHundredEntries) {
    fs::create_directories(root / "Many");
    for (int index = 0; index < 450; ++index) {
        char name[16];
        std::snprintf(name, sizeof name, "f%03d", 449 - index);
        std::ofstream(root / "Many" / name) << "x";
    }
    run({{"path", AnyCodable("~/Many")}});
    const auto shown = titles(menus.kept.at(0));
    ASSERT_EQ(shown.size(), 403u);
    EXPECT_EQ(shown[3], "f000");
    EXPECT_EQ(shown.back(), "f399");
}

TEST_F(FolderPluginTest, ChoosingEntriesRevealsOrOpensThem) {
    menus.choices.chooseNext({"A"});
    run({{"path", AnyCodable("~/Top")}});
    menus.choices.chooseNext({"A"});
    run({{"path", AnyCodable("~/Top")}, {"FolderOpen", AnyCodable(true)}});
    menus.choices.chooseNext({"c.txt"});
    run({{"path", AnyCodable("~/Top")}});
    menus.choices.chooseNext({"Show in File Manager"});
    run({{"path", AnyCodable("~/Top")}});
    EXPECT_EQ(fileManager.revealed(), (std::vector<fs::path>{home("Top/A"), home("Top")}));
    EXPECT_EQ(workspace.openedURLs(),
              (std::vector<std::string>{"file://" + home("Top/A"), "file://" + home("Top/c.txt")}));
}

TEST_F(FolderPluginTest, UpdateMenuReadsTheFolderAgain) {
    menus.choices.chooseNext({"Update menu"});
    run({{"path", AnyCodable("~/Empty")}});
    ASSERT_EQ(menus.kept.size(), 2u);
    EXPECT_EQ(titles(menus.kept[1]),
              (std::vector<std::string>{"Show in File Manager", "Update menu", "-", "(empty)"}));
}

TEST_F(FolderPluginTest, SelectionUsesTheFileManagersFolder) {
    struct Case {
        ScriptOutcome outcome;
        std::string result;
        std::optional<std::string> menuFolderEntry;
    };
    const Case cases[] = {
        {ScriptOutcome::answered(home("Top/c.txt") + "\n" + home("Empty") + "\n"),
         "(plain success)", "A"},
        {ScriptOutcome::failed("Linux file managers do not share their selection."),
         "failure: No folder is selected. Open a file manager window (or select a folder) and try "
         "again.",
         std::nullopt},
        {ScriptOutcome::failed("OSStatus -1743"),
         "failure: The file manager refused to tell Qivra Pro its folder. Open a file manager "
         "window (or select a folder) and run this again.",
         std::nullopt},
    };
    for (const Case& c : cases) {
        const std::size_t before = menus.kept.size();
        scripts.answerNext(c.outcome);
        EXPECT_EQ(described(run({{"subAction", AnyCodable("selection")}})), c.result);
        EXPECT_EQ(scripts.scripts().back(), platform::finderFolderScript);
        if (c.menuFolderEntry) {
            ASSERT_EQ(menus.kept.size(), before + 1);
            // The selected file's folder, without the update item.
            EXPECT_EQ(titles(menus.kept.back())[1], "-");
            EXPECT_NO_THROW(item(menus.kept.back(), *c.menuFolderEntry));
        } else {
            EXPECT_EQ(menus.kept.size(), before);
        }
    }
}

// Where the file manager takes no script, its windows are read through
// accessibility: a window's document, then the items selected in the window
// or in a view inside it, each item by its address.
TEST_F(FolderPluginTest, SelectionFallsBackToTheFileManagersWindows) {
    using nlohmann::json;
    const auto url = [&](const std::string& name) { return fileURL(home(name)); };
    // A window holding a panel holding a list view: `selected` are the items
    // the view holds selected (as `attribute` lists them), `windowAttributes`
    // the window's own. Node ids start with `prefix`, one to a window.
    const auto window = [](const std::string& prefix, json windowAttributes, json selected,
                           const char* attribute = "AXSelectedChildren") {
        json items = json::array();
        json ids = json::array();
        for (std::size_t i = 0; i < selected.size(); ++i) {
            const std::string id = prefix + "item" + std::to_string(i);
            items.push_back({{"id", id}, {"role", "AXRow"}, {"attributes", selected[i]}});
            ids.push_back(id);
        }
        json view = {{"id", prefix + "view"}, {"role", "AXList"}, {"children", items}};
        view["elementLists"][attribute] = ids;
        json panel = {{"id", prefix + "panel"}, {"role", "AXGroup"}};
        panel["children"] = json::array({view});
        json out = {
            {"id", prefix + "window"}, {"role", "AXWindow"}, {"attributes", windowAttributes}};
        out["children"] = json::array({panel});
        return out;
    };
    struct Case {
        std::string what;
        std::optional<std::string> fileManager;
        json window;
        std::string result;
        std::optional<std::string> menuEntry;  // an entry of the menu shown
    };
    const std::string none =
        "failure: No folder is selected. Open a file manager window (or select a folder) and try "
        "again.";
    const Case cases[] = {
        {"a selected file: its folder", "org.example.Files",
         window("files-", json::object(), {{{"AXURL", url("Top/c.txt")}}}), "(plain success)",
         "Report.pdf"},
        {"a table's selected row", "org.example.Files",
         window("files-", json::object(), {{{"AXURL", url("Top/A")}}}, "AXSelectedRows"),
         "(plain success)", "Inner"},
        {"a selected folder given as a path", "org.example.Files",
         window("files-", json::object(), {{{"AXURL", "~/Top/A"}}}), "(plain success)", "Inner"},
        {"items without an address, then the window's folder", "org.example.Files",
         window("files-", {{"AXDocument", url("Top/A/Inner")}}, {{{"AXTitle", "c.txt"}}}),
         "(plain success)", "Deepest"},
        {"an address that is gone or not a file", "org.example.Files",
         window("files-", json::object(),
                {{{"AXURL", url("Gone")}}, {{"AXURL", "https://example.com/x"}}}),
         none, std::nullopt},
        {"no file manager named", std::nullopt,
         window("files-", json::object(), {{{"AXURL", url("Top/A")}}}), none, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::SimWorkspace running;
        for (const auto& [identifier, pid] :
             {std::pair{"org.example.Other", 200}, std::pair{"org.example.Files", 300}}) {
            platform::RunningApplication application;
            application.bundleIdentifier = identifier;
            application.pid = pid;
            running.launch(application);
        }
        fileManager.setApplicationIdentifier(c.fileManager);
        json other = {{"pid", 200}};
        other["windows"] =
            json::array({window("other-", json::object(), {{{"AXURL", url("Empty")}}})});
        json files = {{"pid", 300}};
        files["windows"] = json::array({c.window});
        json fixture = {{"trusted", true}};
        fixture["applications"] = json::array({other, files});
        const auto windows = platform::SimAccessibility::fromFixture(fixture);
        FolderPlugin fallback{loop, scripts, &fileManager, running, *windows, &menus, root.path()};
        scripts.answerNext(
            ScriptOutcome::failed("Linux file managers do not share their selection."));
        const std::size_t before = menus.kept.size();
        const auto result =
            testing::runOnWorker(loop, [&] {
                return fallback.execute({{"subAction", AnyCodable("selection")}}, {});
            }).result;
        EXPECT_EQ(described(result), c.result);
        if (c.menuEntry) {
            ASSERT_EQ(menus.kept.size(), before + 1);
            EXPECT_NO_THROW(item(menus.kept.back(), *c.menuEntry));
        } else {
            EXPECT_EQ(menus.kept.size(), before) << "no menu, not the other application's folder";
        }
    }
}

}  // namespace
}  // namespace qivra::plugins
