#include "plugins/files-system/documents/DocumentPlugin.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/sim/SimPopupMenuPresenter.h"
#include "platform/sim/SimRecentDocuments.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimWorkspace.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

namespace fs = std::filesystem;
using Params = AnyCodableMap;
using testing::described;

class DocumentPluginTest : public ::testing::Test {
protected:
    DocumentPluginTest() {
        workspace.install({"org.example.Editor", "Editor", "/Applications/Editor.app", 0});
        for (const char* name : {"a.txt", "b.txt", "c.txt", "Notes.md", "zeta.txt", "Alpha.txt"})
            std::ofstream(root / name) << name;
        fs::create_directories(root / "Folder");
        fs::create_directories(root / "Tool.app");
    }
    PluginResult run(const Params& data) {
        return testing::runOnWorker(loop, [&] { return plugin.execute(data, {}); }).result;
    }
    std::string home(const std::string& name) const { return (root / name).string(); }
    std::string url(const std::string& name) const { return "file://" + home(name); }
    std::vector<std::string> menuTitles(std::size_t index = 0) const {
        std::vector<std::string> titles;
        for (const auto& item : menus.shownMenus().at(index))
            titles.push_back(item.title);
        return titles;
    }

    testing::TempFolder root;
    platform::VirtualTimeLoop loop;
    platform::SimWorkspace workspace;
    platform::SimScriptHost scripts;
    platform::SimPopupMenuPresenter menus;
    platform::SimRecentDocuments recent;
    DocumentPlugin plugin{workspace, loop, scripts, &menus, &recent, root.path()};
};

TEST_F(DocumentPluginTest, ResolvesCommandsAndValidatesTheirParameters) {
    using Command = DocumentPlugin::Command;
    struct Case {
        Params data;
        std::optional<Command> command;
    };
    const Case cases[] = {
        {{{"actionType", AnyCodable(4)}}, Command::openSelectionWith},
        {{{"actionType", AnyCodable(9)}}, std::nullopt},
        {{{"actionType", AnyCodable(0)}, {"subAction", AnyCodable("recent")}}, Command::recentMenu},
        {{{"subAction", AnyCodable("Recent")}}, Command::open},
        {{{"Action", AnyCodable("2")}}, Command::openWith},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentPlugin::resolvedCommand(c.data), c.command);
    EXPECT_TRUE(plugin.tracker().started());
    struct Failure {
        Params data;
        std::string message;
    };
    const Failure failures[] = {
        {{{"actionType", AnyCodable(9)}},
         "Unknown document command 9. Choose a command from the menu."},
        {{{"documentPath", AnyCodable("  ")}, {"path", AnyCodable("~/a.txt")}},
         "Choose the document to open with Browse…"},
        {{{"DocPath", AnyCodable("~/gone.txt")}},
         "The document \"" + home("gone.txt") + "\" can't be found. Choose it again with Browse…"},
        {{{"actionType", AnyCodable(2)},
          {"path", AnyCodable("a.txt")},
          {"appName", AnyCodable("Nope")}},
         "The application \"Nope\" can't be found. Choose it again with Browse Apps, or leave it "
         "blank for the default application."},
    };
    for (const Failure& f : failures)
        EXPECT_EQ(described(run(f.data)), "failure: " + f.message);
}

TEST_F(DocumentPluginTest, OpensDocumentsAndRemembersThem) {
    EXPECT_EQ(described(run({{"path", AnyCodable("~/a.txt")}})), "(plain success)");
    EXPECT_EQ(workspace.openedURLs(), std::vector<std::string>{url("a.txt")});
    EXPECT_EQ(described(run({{"actionType", AnyCodable(2)},
                             {"documentPath", AnyCodable(home("b.txt"))},
                             {"AppName", AnyCodable(" Editor ")}})),
              "(plain success)");
    EXPECT_EQ(workspace.calls().back(), "open /Applications/Editor.app " + home("b.txt"));
    workspace.refuseURLs([](const std::string&) { return true; });
    EXPECT_EQ(described(run({{"path", AnyCodable("c.txt")}})),
              "failure: Unable to open \"c.txt\". No application is set to open this kind of "
              "file. Use Open Document with App to choose one.");
    EXPECT_EQ(plugin.tracker().stored(), (std::vector<std::string>{home("b.txt"), home("a.txt")}));
}

TEST_F(DocumentPluginTest, OpensTheOpenableDocumentsOfTheSelection) {
    workspace.refuseURLs([this](const std::string& address) { return address == url("b.txt"); });
    scripts.answerNext(platform::ScriptOutcome::answered(
        url("a.txt") + "\n" + home("Folder") + "\n~/b.txt\n\n  " + home("c.txt") + "  \n"));
    EXPECT_EQ(described(run({{"actionType", AnyCodable(4)}})),
              "Opened 2 of 3 selected document(s).\nUnable to open \"b.txt\". No application is "
              "set to open this kind of file. Use Open Document with App to choose one.");
    EXPECT_EQ(scripts.scripts().back(), DocumentPlugin::selectionScript);
    scripts.answerNext(platform::ScriptOutcome::answered(home("Folder") + "\n" + home("Tool.app")));
    EXPECT_EQ(described(run({{"subAction", AnyCodable("selection")}})),
              "failure: No document is selected. The file manager's selection is a folder or an "
              "application; select a file and try again.");
    scripts.answerNext(platform::ScriptOutcome::failed("The file manager shares no selection."));
    EXPECT_EQ(described(run({{"subAction", AnyCodable("openSelection")}})),
              "failure: The file manager shares no selection.");
}

TEST_F(DocumentPluginTest, TheRecentMenuListsOwnOpensFirstThenTheDesktopsOnce) {
    recent.setDocuments({{home("Notes.md"), "Notes"},
                         {home("a.txt") + "/", ""},
                         {home("Folder"), ""},
                         {home("Tool.app"), ""},
                         {home("gone.txt"), ""},
                         {home("./zeta.txt"), ""}});
    for (const char* name : {"a.txt", "Alpha.txt", "a.txt"})
        run({{"path", AnyCodable(name)}});
    menus.chooseNext({"zeta.txt"});
    EXPECT_EQ(described(run({{"subAction", AnyCodable("recent")}})), "(plain success)");
    EXPECT_EQ(menuTitles(), (std::vector<std::string>{"a.txt", "Alpha.txt", "Notes", "zeta.txt"}));
    EXPECT_EQ(plugin.tracker().stored().front(), home("zeta.txt")) << "the choice was opened";

    run({{"subAction", AnyCodable("recent")}, {"Order", AnyCodable(1)}});
    EXPECT_EQ(menuTitles(1), (std::vector<std::string>{"a.txt", "Alpha.txt", "Notes", "zeta.txt"}));

    recent.setDocuments({});
    DocumentPlugin empty{workspace, loop, scripts, &menus, &recent, root.path()};
    EXPECT_EQ(described(testing::runOnWorker(
                            loop,
                            [&] {
                                return empty.execute({{"actionType", AnyCodable(3)}}, {});
                            })
                            .result),
              "(plain success)");
    ASSERT_EQ(menus.shownMenus().back().size(), 1u);
    EXPECT_EQ(menus.shownMenus().back()[0].title, "No recent documents");
    EXPECT_FALSE(menus.shownMenus().back()[0].enabled);
}

TEST(RecentDocumentsTrackerTest, KeepsFifteenNewestOnceEach) {
    RecentDocumentsTracker tracker;
    for (int i = 0; i < 16; ++i)
        tracker.record("/docs/" + std::to_string(i));
    tracker.record("/docs/15/");
    tracker.record("/docs/./14");
    const auto stored = tracker.stored();
    ASSERT_EQ(stored.size(), 15u);
    EXPECT_EQ(stored[0], "/docs/14");
    EXPECT_EQ(stored[1], "/docs/15");
    EXPECT_EQ(stored.back(), "/docs/1");
}

}  // namespace
}  // namespace qivra::plugins
