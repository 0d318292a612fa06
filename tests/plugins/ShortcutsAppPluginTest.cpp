#include "plugins/input-text-scripts/ShortcutsAppPlugin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/linux/NoSystemShortcutsRunner.h"
#include "platform/sim/SimSystemShortcutsRunner.h"
#include "platform/sim/SimWorkspace.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

using testing::described;
using Outcome = platform::SystemShortcutsRunner::RunOutcome;

class ShortcutsAppPluginTest : public ::testing::Test {
protected:
    ShortcutsAppPluginTest() {
        tool.scriptList("Morning Routine\r\n  Resize Image  \n\nMorning Routine\xE2\x80\xA8Last");
        workspace.setURLHandler("shortcuts", true);
    }
    std::string run(ShortcutsAppPlugin& on, const AnyCodableMap& data) {
        return described(testing::runOnWorker(loop, [&] { return on.execute(data, {}); }).result);
    }
    std::string run(const AnyCodableMap& data) { return run(plugin, data); }
    // Whatever the run, no temporary file of it stays.
    void TearDown() override { EXPECT_TRUE(std::filesystem::is_empty(temporary.path())); }

    platform::VirtualTimeLoop loop;
    platform::SimWorkspace workspace;
    platform::SimSystemShortcutsRunner tool;
    testing::TempFolder temporary;
    ShortcutsAppPlugin plugin{&tool, workspace, loop, temporary.path()};
};

TEST_F(ShortcutsAppPluginTest, ListsAndResolvesNames) {
    EXPECT_EQ(
        plugin.listShortcutNames(),
        (std::vector<std::string>{"Morning Routine", "Resize Image", "Morning Routine", "Last"}));
    EXPECT_EQ(plugin.resolvedShortcutName("resize IMAGE"), "Resize Image");
    EXPECT_EQ(plugin.resolvedShortcutName("Unknown"), "Unknown");
    EXPECT_EQ(plugin.validate({{"name", AnyCodable("resize image")}}), std::nullopt);
    EXPECT_EQ(plugin.validate({{"name", AnyCodable("Nope")}}),
              "No shortcut named “Nope”. Pick one from the menu, or check the name in the "
              "Shortcuts app.");
    EXPECT_EQ(plugin.validate({{"name", AnyCodable("  ")}}), "Choose an Apple Shortcut to run.");
    tool.scriptList("");
    EXPECT_EQ(plugin.validate({{"name", AnyCodable("Nope")}}), std::nullopt);
}

TEST_F(ShortcutsAppPluginTest, RunsThroughPrivateTemporaryFiles) {
    tool.scriptRun({0, "  resized  \n", ""});
    EXPECT_EQ(run({{"shortcutName", AnyCodable("resize image")}, {"input", AnyCodable(" a b ")}}),
              "resized");
    auto call = tool.calls().back();
    EXPECT_EQ(call.verb, "runWithFiles");
    EXPECT_EQ(call.name, "Resize Image");
    EXPECT_EQ(call.input, " a b ");  // passed with its blanks
    const auto privateFile =
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    EXPECT_EQ(call.inputPermissions, privateFile);
    EXPECT_EQ(call.outputPermissions, privateFile);

    // Blank input is not passed.
    tool.scriptRun({0, "", ""});
    EXPECT_EQ(run({{"name", AnyCodable("Last")}, {"input", AnyCodable("  ")}}),
              "Ran “Last”. It produced no text.");
    EXPECT_EQ(tool.calls().back().input, std::nullopt);

    tool.scriptRun({1, "", "  The shortcut stopped.\n"});
    EXPECT_EQ(run({{"name", AnyCodable("Last")}}), "failure: The shortcut stopped.");
    tool.scriptRun({1, "", ""});
    EXPECT_EQ(run({{"name", AnyCodable("Last")}}),
              "failure: Apple Shortcut “Last” failed. Check the name in the Shortcuts app.");
    EXPECT_EQ(run({{"name", AnyCodable(" ")}}), "failure: Choose an Apple Shortcut to run.");
}

TEST_F(ShortcutsAppPluginTest, ATemporaryFolderVariableNamingAMissingFolderIsPassedOver) {
    const char* saved = std::getenv("TMPDIR");
    const std::string previous = saved ? saved : "";
    ::setenv("TMPDIR", (temporary.path() / "gone").c_str(), 1);
    // Made as the engine makes it: with the default folder.
    std::optional<ShortcutsAppPlugin> defaulted;
    EXPECT_NO_THROW(defaulted.emplace(&tool, workspace, loop));
    if (saved)
        ::setenv("TMPDIR", previous.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    tool.scriptRun({0, "done", ""});
    EXPECT_EQ(run(*defaulted, {{"name", AnyCodable("Last")}, {"input", AnyCodable("x")}}), "done");
    EXPECT_EQ(tool.calls().back().input, "x");
}

TEST_F(ShortcutsAppPluginTest, TheLinkRouteTakesOver) {
    // The tool cannot reach its helper: the app runs the shortcut instead.
    tool.scriptRun({1, "", "Couldn't communicate with a Helper Application."});
    EXPECT_EQ(run({{"name", AnyCodable("last")}, {"input", AnyCodable("x y")}}),
              "Opened the Shortcuts app to run “Last”.\nInput: x y");
    EXPECT_EQ(workspace.openedURLs().back(), "shortcuts://run-shortcut?name=Last&input=x%20y");

    // Asked for: the name as typed; "runInApp" holding a text is skipped.
    EXPECT_EQ(run({{"name", AnyCodable("last")},
                   {"runInApp", AnyCodable("yes")},
                   {"openInShortcuts", AnyCodable(1)}}),
              "Opened the Shortcuts app to run “last”.");
    // "runInApp" decides first.
    tool.scriptRun({0, "tool ran", ""});
    EXPECT_EQ(run({{"name", AnyCodable("Last")},
                   {"runInApp", AnyCodable(false)},
                   {"openInShortcuts", AnyCodable(true)}}),
              "tool ran");
}

TEST_F(ShortcutsAppPluginTest, OnLinuxNothingIsStartedAndNoLinkHandlerAnswers) {
    platform::NoSystemShortcutsRunner none;
    workspace.setURLHandler("shortcuts", false);
    ShortcutsAppPlugin onLinux{&none, workspace, loop, temporary.path()};
    EXPECT_TRUE(onLinux.listShortcutNames().empty());
    EXPECT_EQ(onLinux.validate({{"name", AnyCodable("X")}}), std::nullopt);
    EXPECT_EQ(run(onLinux, {{"name", AnyCodable("X")}, {"input", AnyCodable("in")}}),
              "failure: Could not open Shortcuts to run “X”.");
    EXPECT_TRUE(workspace.openedURLs().empty());
}

}  // namespace
}  // namespace qivra::plugins
