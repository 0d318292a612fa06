#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/CommandOutput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"

namespace qivra {
namespace {

using nlohmann::json;

const std::string fixture = (testing::inSourceTree(QIVRA_TOOL_FIXTURES) / "desktop.json").string();

// What qivra-plugin-run prints for `arguments` (standard error included),
// and how it ended.
struct ToolRun {
    std::string printed;
    int status;
};
ToolRun pluginRun(const std::string& arguments) {
    const std::string marker = "\nexit=";
    const std::string text =
        testing::commandOutput(testing::inBuildTree(QIVRA_PLUGIN_RUN).string() + " " + arguments +
                               " 2>&1; printf '" + "\\nexit=%d' $?");
    const auto at = text.rfind(marker);
    if (at == std::string::npos) return {text, -1};
    return {text.substr(0, at), std::stoi(text.substr(at + marker.size()))};
}

json simulated(const std::string& classKey, const std::string& parameters,
               const std::string& fixtureFile = fixture) {
    const ToolRun run =
        pluginRun("--fixture " + fixtureFile + " " + classKey + " '" + parameters + "'");
    EXPECT_EQ(run.status, 0) << run.printed;
    return json::parse(run.printed, nullptr, false);
}

bool called(const json& printed, const std::string& call) {
    const auto calls = printed.value("calls", std::vector<std::string>{});
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Beta, in front, asks to save before it quits.
TEST(PluginRunTest, QuittingAnApplicationThatAsksToSaveWaitsAndForces) {
    const json polite = simulated("ApplicationShortcut", R"({"actionType": 14})");
    EXPECT_EQ(polite["result"],
              json({{"kind", "failure"},
                    {"message",
                     "Beta did not quit (it may be asking to save documents). Turn on Force to "
                     "quit without asking."}}))
        << polite.dump(2);
    EXPECT_NEAR(polite.value("seconds", 0.0), 12.0, 1.0);
    EXPECT_TRUE(called(polite, "requestQuit 102")) << polite.dump(2);
    EXPECT_FALSE(called(polite, "forceQuit 102")) << polite.dump(2);

    const json forced = simulated("ApplicationShortcut", R"({"actionType": 14, "force": 1})");
    EXPECT_EQ(forced["result"], json({{"kind", "successWithOutput"}, {"output", "Quit Beta."}}))
        << forced.dump(2);
    EXPECT_TRUE(called(forced, "forceQuit 102")) << forced.dump(2);
}

TEST(PluginRunTest, TheRunningMenuListsByNameAndActivatesTheFixturesChoice) {
    const json printed = simulated("ApplicationShortcut", R"({"actionType": 2, "order": 1})");
    EXPECT_EQ(printed["result"]["kind"], "success") << printed.dump(2);
    ASSERT_EQ(printed["menus"].size(), 1u) << printed.dump(2);
    std::vector<std::string> titles;
    std::vector<std::string> checked;
    for (const auto& item : printed["menus"][0]) {
        titles.push_back(item["title"]);
        if (item["checked"]) checked.push_back(item["title"]);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Alpha", "Beta", "gamma"}));
    EXPECT_EQ(checked, std::vector<std::string>{"Beta"});
    EXPECT_TRUE(called(printed, "activate 101")) << printed.dump(2);
}

// Documents, file operations and sounds run on real files with the
// fixture's recent documents and trash folder; sounds are recorded.
TEST(PluginRunTest, DocumentsFilesAndSoundsUseTheFixturesRecentListAndTrash) {
    testing::TempFolder folder;
    const auto note = folder / "note.txt";
    std::ofstream(note) << "the note";
    const auto fixtureFile = folder / "desktop.json";
    std::ofstream(fixtureFile) << json{
        {"recentDocuments", {{{"path", note.string()}, {"name", "My Note"}}}},
        {"trash", (folder / "trash").string()},
        {"menu", {"My Note"}}};

    const json recent = simulated("DocumentShortcut", R"({"actionType": 3})", fixtureFile);
    EXPECT_EQ(recent["result"]["kind"], "success") << recent.dump(2);
    EXPECT_EQ(recent["menus"], json::parse(R"([[{"title": "My Note", "checked": false,
                                                 "enabled": true}]])"))
        << recent.dump(2);
    EXPECT_EQ(recent["opened"], json::array({"file://" + note.string()})) << recent.dump(2);

    const json deleted =
        simulated("FileOperationAction",
                  json{{"subAction", "delete"}, {"sourcePath", note.string()}}.dump(), fixtureFile);
    EXPECT_EQ(deleted["result"]["output"], "Moved \u201cnote.txt\u201d to the Trash.")
        << deleted.dump(2);
    EXPECT_EQ(deleted["trashed"], json::array({note.string()})) << deleted.dump(2);
    EXPECT_TRUE(std::filesystem::exists(folder / "trash" / "note.txt"));
    EXPECT_FALSE(std::filesystem::exists(note));

    const json sound = simulated("SoundShortcut", R"({"soundName": "Tink"})", fixtureFile);
    EXPECT_EQ(sound["result"]["output"], "Played system sound \u201cTink\u201d.") << sound.dump(2);
    EXPECT_EQ(sound["sounds"], json::array({"Tink"})) << sound.dump(2);
}

TEST(PluginRunTest, RefusesWhatItCannotRun) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--fixture " + fixture + " NoSuchShortcut '{}'", "NoSuchShortcut"},
        {"--fixture " + fixture + " ApplicationShortcut '[1]'", "PARAMETERS is a JSON object"},
        {"--fixture /nonexistent/desktop.json ApplicationShortcut '{}'",
         "Cannot read the fixture /nonexistent/desktop.json"},
        {"ApplicationShortcut '{}'", "usage:"},
        // Longer than a simulated run may take.
        {"--fixture " + fixture + " PauseShortcut '{\"duration\": 100000}'",
         "had not finished after 24 hours of virtual time"},
    };
    for (const auto& [arguments, expected] : cases) {
        const ToolRun run = pluginRun(arguments);
        EXPECT_NE(run.status, 0) << arguments;
        EXPECT_NE(run.printed.find(expected), std::string::npos)
            << arguments << ": " << run.printed;
    }
}

}  // namespace
}  // namespace qivra
