#include "plugins/files-system/finder/FinderWindowPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/script/FinderScripts.h"
#include "platform/sim/SimFileManager.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimWorkspace.h"
#include "plugins/files-system/finder/FinderItems.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

namespace fs = std::filesystem;
using Params = AnyCodableMap;
using platform::ScriptOutcome;
using testing::described;

std::string folderScript(const std::string& escaped, const std::string& extra = "") {
    const std::string literal = "POSIX file \"" + escaped + "\" as alias";
    return "tell application \"Finder\"\nactivate\nif (count of Finder windows) is 0 then\n"
           "set w to make new Finder window\nset target of w to " +
           literal + "\nelse\nset target of front Finder window to " + literal + "\nend if\n" +
           extra + "end tell";
}

std::string newWindowScript(const std::string& path, const std::string& bounds) {
    return "tell application \"Finder\"\nactivate\nset w to make new Finder window\n"
           "set target of w to POSIX file \"" +
           path + "\" as alias\nset bounds of front Finder window to {" + bounds + "}\nend tell";
}

class FinderWindowPluginTest : public ::testing::Test {
protected:
    FinderWindowPluginTest() {
        for (const char* folder : {"Work", "a \"q\" \\b", "One", "Two", "Three", "Tool.app"})
            fs::create_directories(root / folder);
        std::ofstream(root / "note.txt") << "n";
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
    FinderWindowPlugin plugin{loop, scripts, &fileManager, workspace, root.path()};
};

TEST_F(FinderWindowPluginTest, ResolvesTheCommandFromCodesNamesAndTheFolder) {
    using Command = FinderWindowPlugin::Command;
    struct Case {
        Params data;
        std::optional<Command> command;
    };
    const Case cases[] = {
        {{{"actionType", AnyCodable(1)}, {"subAction", AnyCodable("currentSelection")}},
         Command::showSelection},
        {{{"actionType", AnyCodable(1)},
          {"subAction", AnyCodable("currentSelection")},
          {"path", AnyCodable("~/Work")}},
         Command::showFolder},
        {{{"actionType", AnyCodable(0)}, {"subAction", AnyCodable("selection")}},
         Command::showSelection},
        {{{"actionType", AnyCodable("2")}}, Command::showSelection},
        {{{"actionType", AnyCodable(7)}}, std::nullopt},
        {{{"Action", AnyCodable(-1)}}, std::nullopt},
        {{{"path", AnyCodable("/tmp")}}, Command::showFolder},
        {{}, Command::showFolder},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plugin.resolvedCommand(c.data), c.command);
}

TEST_F(FinderWindowPluginTest, ReadsTheFolderPathFromPathKeysAndFileURLs) {
    struct Case {
        Params data;
        std::string path;
    };
    const Case cases[] = {
        {{{"path", AnyCodable("")}, {"folderPath", AnyCodable("/x")}}, ""},
        {{{"folderPath", AnyCodable(" ~/Work \n")}}, home("Work")},
        {{{"url", AnyCodable("file:///Users/a%20b/")}}, "/Users/a b"},
        {{{"url", AnyCodable("https://example.com/x")}}, ""},
        {{{"url", AnyCodable("~/One")}}, home("One")},
        {{{"path", AnyCodable(3)}, {"Path", AnyCodable("/p")}}, "/p"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plugin.targetFolderPath(c.data), c.path);
}

TEST_F(FinderWindowPluginTest, ReadsWindowOptionsAndRejectsUnusableRectangles) {
    struct Case {
        Params data;
        std::optional<FinderWindowRect> rect;
        bool newWindow;
    };
    const Case cases[] = {
        {{{"customWindow", AnyCodable(true)}}, FinderWindowRect{100, 100, 800, 600}, false},
        {{{"WindowRect", AnyCodable("{{10, 20}, {300, 200}}")}},
         FinderWindowRect{10, 20, 300, 200},
         false},
        {{{"customWindow", AnyCodable(false)}, {"WindowRect", AnyCodable("{{10, 20}, {0, 200}}")}},
         std::nullopt,
         false},
        {{{"WindowRect", AnyCodable("{{nan, 20}, {300, 200}}")}}, std::nullopt, false},
        {{{"WindowRect", AnyCodable("{{1e300, 20}, {300, 200}}")}}, std::nullopt, false},
        {{{"WindowRect", AnyCodable("{{1e999, 20}, {300, 200}}")}}, std::nullopt, false},
        {{{"newWindow", AnyCodable("true")}, {"NewWindow", AnyCodable(1)}}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        const auto options = FinderWindowPlugin::options(c.data);
        EXPECT_EQ(options.windowRect, c.rect);
        EXPECT_EQ(options.newWindow, c.newWindow);
        EXPECT_EQ(options.viewType, 3);
    }
}

TEST_F(FinderWindowPluginTest, ValidatesCodesSizesAndFolders) {
    struct Case {
        Params data;
        std::optional<std::string> message;
    };
    const std::string badSize =
        "Custom window size needs a width and height greater than 0 (or turn Custom window size "
        "off).";
    const Case cases[] = {
        {{{"actionType", AnyCodable(3)}},
         "Unknown file manager navigation command 3. Choose a command from the menu."},
        {{{"actionType", AnyCodable(2)},
          {"customWindow", AnyCodable(true)},
          {"windowW", AnyCodable(0)}},
         badSize},
        {{}, "No folder chosen. Click Browse… and pick the folder to show in the file manager."},
        {{{"path", AnyCodable("~/note.txt")}},
         "The folder \"" + home("note.txt") +
             "\" can't be found. Click Browse… and choose an existing folder."},
        {{{"path", AnyCodable("~/Tool.app")}},
         "The folder \"" + home("Tool.app") +
             "\" can't be found. Click Browse… and choose an existing folder."},
        {{{"path", AnyCodable("~/Work")}}, std::nullopt},
        {{{"actionType", AnyCodable(2)}}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plugin.validate(c.data), c.message);
        if (c.message) {
            EXPECT_EQ(described(run(c.data)), "failure: " + *c.message);
        }
    }
    EXPECT_TRUE(scripts.scripts().empty());
}

TEST_F(FinderWindowPluginTest, SendsTheFolderScriptByteForByteAndReportsTheWindow) {
    scripts.answerNext(ScriptOutcome::answered(""));
    const auto result = run({{"path", AnyCodable("~/a \"q\" \\b")},
                             {"WindowRect", AnyCodable("{{100, 50}, {800, 600}}")}});
    ASSERT_EQ(scripts.scripts().size(), 1u);
    EXPECT_EQ(scripts.scripts()[0],
              folderScript(home("a \\\"q\\\" \\\\b"),
                           "set bounds of front Finder window to {100, 50, 900, 650}\n"));
    EXPECT_EQ(described(result), "The file manager now shows " + home("a \"q\" \\b") +
                                     "\n(front window, at 100,50 size 800×600)");
    // The platform's reader gives back exactly the folder the script names.
    EXPECT_EQ(platform::finderWindowRequest(scripts.scripts()[0])->folder, home("a \"q\" \\b"));
    EXPECT_TRUE(fileManager.shownFolders().empty());
}

TEST_F(FinderWindowPluginTest, AllOptionsGiveTheirLinesAndParts) {
    scripts.answerNext(ScriptOutcome::answered(""));
    const auto result = run({{"path", AnyCodable("~/Work")},
                             {"closeAll", AnyCodable(1)},
                             {"newWindow", AnyCodable(true)},
                             {"viewType", AnyCodable(2)}});
    EXPECT_EQ(scripts.scripts().at(0),
              "tell application \"Finder\"\nactivate\nclose every Finder window\n"
              "set w to make new Finder window\nset target of w to POSIX file \"" +
                  home("Work") +
                  "\" as alias\nset current view of front Finder window to column view\nend tell");
    EXPECT_EQ(described(result),
              "The file manager now shows " + home("Work") +
                  "\n(new window, other file manager windows closed, column view)");
}

TEST_F(FinderWindowPluginTest, AFailedScriptStillShowsTheFolderWithANote) {
    struct Case {
        std::optional<std::string> error;
        bool revealWorks;
        std::string expected;
    };
    const std::string work = home("Work");
    const Case cases[] = {
        {"Linux file managers cannot be told a view.", true,
         "The file manager now shows " + work +
             ".\nThe view and window options were skipped because the file manager reported: Linux "
             "file "
             "managers cannot be told a view."},
        {"Not authorized to send Apple events to Finder. (-1743)", true,
         "The file manager now shows " + work +
             ".\nThe view and window options were skipped because Qivra Pro is not allowed to "
             "control the file manager."},
        {"errAEEventNotPermitted", false,
         "failure: " + std::string(FinderWindowPlugin::automationDeniedMessage)},
        {std::nullopt, false,
         "failure: The file manager could not show \"" + work + "\": File manager error"},
    };
    for (const Case& c : cases) {
        fileManager.refuse(!c.revealWorks);
        workspace.refuseURLs([&](const std::string&) { return !c.revealWorks; });
        scripts.answerNext(ScriptOutcome::failed(c.error));
        EXPECT_EQ(described(run({{"path", AnyCodable(work)}, {"viewType", AnyCodable(1)}})),
                  c.expected);
    }
    // Each reveal asked the file manager first, then the workspace when it refused.
    EXPECT_EQ(fileManager.shownFolders().size(), 4u);
    EXPECT_EQ(workspace.openedURLs(),
              (std::vector<std::string>{"file://" + work, "file://" + work}));
}

TEST_F(FinderWindowPluginTest, OpensANewWindowPerSelectedFolderStepByStep) {
    scripts.answerNext(ScriptOutcome::answered(home("One") + "\n" + home("note.txt") + "\nfile://" +
                                               home("Two") + "/\n\n~/Three\n/gone\n"));
    scripts.answerNext(ScriptOutcome::answered("0, 0, 500, +400\n"));
    for (int i = 0; i < 3; ++i)
        scripts.answerNext(ScriptOutcome::answered(""));
    const auto result = run({{"actionType", AnyCodable(2)}});
    const auto sent = scripts.scripts();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0], platform::finderSelectionScript);
    EXPECT_EQ(sent[1], platform::finderBoundsScript);
    EXPECT_EQ(sent[2], newWindowScript(home("One"), "24, 24, 524, 424"));
    EXPECT_EQ(sent[3], newWindowScript(home("Two"), "48, 48, 548, 448"));
    EXPECT_EQ(sent[4], newWindowScript(home("Three"), "72, 72, 572, 472"));
    EXPECT_EQ(described(result), "Opened 3 new file manager windows:\n" + home("One") + "\n" +
                                     home("Two") + "\n" + home("Three"));
}

TEST_F(FinderWindowPluginTest, SelectionFailuresSayWhatWasMissing) {
    struct Case {
        ScriptOutcome selection;
        std::string expected;
    };
    const Case cases[] = {
        {ScriptOutcome::answered(home("note.txt") + "\n"),
         "failure: No folder is selected. Select one or more folders in the file manager (a "
         "selected file "
         "does not count), or select nothing to show the front file manager window's folder."},
        {ScriptOutcome::answered(""),
         "failure: No folder is selected. Open a file manager window or select a folder in it, "
         "then try again."},
        {ScriptOutcome::failed("Linux file managers do not share their selection."),
         "failure: Could not read the file manager's selection: Linux file managers do not share "
         "their "
         "selection."},
        {ScriptOutcome::failed("Operation not permitted"),
         "failure: " + std::string(FinderWindowPlugin::automationDeniedMessage)},
    };
    for (const Case& c : cases) {
        scripts.answerNext(c.selection);
        EXPECT_EQ(described(run({{"actionType", AnyCodable(2)}})), c.expected);
    }
}

TEST_F(FinderWindowPluginTest, OneSelectedFolderIsReportedInTheSingular) {
    scripts.answerNext(ScriptOutcome::answered(home("Work")));
    scripts.answerNext(ScriptOutcome::failed(std::nullopt));  // no front window bounds
    scripts.answerNext(ScriptOutcome::answered(""));
    EXPECT_EQ(described(run({{"actionType", AnyCodable(2)}, {"viewType", AnyCodable(0)}})),
              "Opened 1 new file manager window:\n" + home("Work") + "\n(icon view)");
    EXPECT_EQ(scripts.scripts().back().find("set bounds"), std::string::npos);
}

TEST(FinderItems, TellsFoldersApplicationsAndDocumentsApart) {
    testing::TempFolder root;
    fs::create_directories(root / "f");
    fs::create_directories(root / "X.APP");
    std::ofstream(root / "d.txt") << "d";
    fs::create_directory_symlink(root / "f", root / "link");
    struct Case {
        std::string name;
        FolderItemKind kind;
    };
    const Case cases[] = {
        {"f", FolderItemKind::folder},          {"link", FolderItemKind::folder},
        {"X.APP", FolderItemKind::application}, {"Missing.app", FolderItemKind::application},
        {"d.txt", FolderItemKind::document},    {"missing", FolderItemKind::document}};
    for (const Case& c : cases)
        EXPECT_EQ(folderItemKind((root / c.name).string()), c.kind) << c.name;
    EXPECT_EQ(finderPathList(" ~/f \r\nfile://localhost" + (root / "d.txt").string() +
                                 "\nfile://host/x\nfile:%zz\n" + (root / "gone").string(),
                             root.path()),
              (std::vector<std::string>{(root / "f").string(), (root / "d.txt").string()}));
}

TEST(FinderScripts, RecognisesOnlyTheScriptsItBuilds) {
    const platform::FinderWindowRequest plain{"/a \"b\"\\c", false, false, 3, std::nullopt};
    const platform::FinderWindowRequest full{"/x", true, true, 1,
                                             platform::FinderBounds{1, 2, 3, 4}};
    for (const auto& request : {plain, full})
        EXPECT_EQ(platform::finderWindowRequest(platform::finderWindowScript(request)), request);
    EXPECT_TRUE(plain.plain());
    EXPECT_FALSE(full.plain());
    std::string tampered = platform::finderWindowScript(plain);
    tampered.insert(tampered.find("end tell"), "do shell script \"x\"\n");
    for (const std::string& text :
         {tampered, std::string(platform::finderSelectionScript), std::string("")})
        EXPECT_EQ(platform::finderWindowRequest(text), std::nullopt);
}

}  // namespace
}  // namespace qivra::plugins
