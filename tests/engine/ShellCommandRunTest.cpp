#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/PluginRunner.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/process/ProcessGroups.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimScriptHost.h"
#include "plugins/input-text-scripts/ShellCommandPlugin.h"
#include "tests/engine/EngineRunFixture.h"
#include "tests/support/TempFolder.h"

namespace qivra::testing {
namespace {

// The shell command starts real shells here.
const platform::PosixProcessRunner realProcesses;

// Values that would run `touch C` if they were spliced into a shell line.
const std::vector<std::string>& hostileValues() {
    static const std::vector<std::string> values{"$(touch C)", "\"; touch C; \"", "'; touch C; '",
                                                 "`touch C`", "x\ntouch C"};
    return values;
}

// The shell command plugin behind the plugin runner, run in a folder of its
// own so a stray `touch C` would show.
class ShellTemplateTest : public ::testing::TestWithParam<const char*> {
protected:
    ShellTemplateTest() {
        runner.registerPlugin(
            std::make_shared<plugins::ShellCommandPlugin>(scripts, realProcesses, GetParam()),
            "CommandShortcut");
    }
    std::string run(const std::string& line, const std::string& previous = "") {
        const Action action{
            EntityID(1),
            "Shell",
            "CommandShortcut",
            {{"command", AnyCodable("cd '" + folder.path().string() + "' && " + line)}}};
        const auto result = runner.run(action, previous);
        return result.output().value_or("failure: " + result.failureMessage().value_or(""));
    }

    platform::VirtualTimeLoop loop;
    platform::SimClipboard clipboard{loop};
    platform::SimScriptHost scripts;
    PluginRunner runner{clipboard, loop};
    TempFolder folder;
};

TEST_P(ShellTemplateTest, ValuesArePrintedExactlyAndNeverRun) {
    const char* lines[] = {"echo {{clipboard}}",         "echo \"<{{clipboard}}>\"",
                           "echo '<{{clipboard}}>'",     "printf %s \"$(echo \"{{clipboard}}\")\"",
                           "echo {{previousResult}}",    "echo \"<{{previousResult}}>\"",
                           "echo '<{{previousResult}}>'"};
    for (const auto& value : hostileValues()) {
        clipboard.setContent(value);
        for (const std::string line : lines) {
            const bool quoted = line.find("<{{") != std::string::npos;
            const std::string expected = quoted ? "<" + value + ">" : value;
            // The output is trimmed; the values hold no blanks at their ends.
            EXPECT_EQ(run(line, value), expected) << line << " with " << value;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "C"));
}

TEST_P(ShellTemplateTest, ATemplateInACommentStaysAndDatesGetTheirOwnVariables) {
    clipboard.setContent("$(touch C)");
    EXPECT_EQ(run("echo {{date:yyyy}}-{{date:MM}} # {{clipboard}}"), "2026-01");
    // The child gets exactly the variables of the line's references.
    EXPECT_EQ(run("printenv QIVRA_CLIPBOARD QIVRA_PREVIOUS_RESULT QIVRA_DATE_1; : {{clipboard}} "
                  "{{previousResult}}",
                  "p"),
              "$(touch C)\np");
    EXPECT_FALSE(std::filesystem::exists(folder / "C"));
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellTemplateTest,
                         ::testing::Values("/bin/zsh", plugins::ShellCommandPlugin::fallbackShell));

TEST(ShellTerminalRoute, ReferencesTravelInTheLineAndValuesInTheEnvironment) {
    platform::VirtualTimeLoop loop;
    platform::SimClipboard clipboard{loop};
    platform::SimScriptHost scripts;
    PluginRunner runner{clipboard, loop};
    runner.registerPlugin(
        std::make_shared<plugins::ShellCommandPlugin>(scripts, realProcesses, "/bin/zsh"),
        "CommandShortcut");
    clipboard.setContent("$(touch C)");
    scripts.answerNext(platform::ScriptOutcome::answered(""));
    runner.run(
        {EntityID(1),
         "Shell",
         "CommandShortcut",
         {{"command", AnyCodable("echo {{clipboard}}")}, {"runInTerminal", AnyCodable(true)}}});
    ASSERT_EQ(scripts.scripts().size(), 1u);
    EXPECT_NE(scripts.scripts()[0].find(R"(echo \"${QIVRA_CLIPBOARD}\")"), std::string::npos);
    EXPECT_EQ(scripts.scripts()[0].find("touch"), std::string::npos);
    EXPECT_EQ(scripts.environments()[0],
              (platform::ScriptEnvironment{{"QIVRA_CLIPBOARD", "$(touch C)"}}));
}

class ShellStopTest : public EngineRunTest {
protected:
    ShellStopTest() : EngineRunTest(&realProcesses) {}
};

TEST_F(ShellStopTest, EngineStopEndsAnEndlessCommandAndItsWholeGroup) {
    TempFolder folder;
    const auto pidFile = folder / "pid";
    const Action endless{EntityID(1),
                         "Sleep",
                         "CommandShortcut",
                         {{"command", AnyCodable("echo $$ > '" + pidFile.string() +
                                                 "'; sleep 600 & sleep 600; wait")}}};
    std::optional<ExecutionOutcome> outcome;
    engine->executor().execute(shortcutOf(2, "Sleeper", {1}), {endless},
                               [&](const ExecutionOutcome& done) { outcome = done; });
    pid_t group = 0;
    for (int wait = 0; wait < 500 && group == 0; ++wait) {
        std::ifstream(pidFile) >> group;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(group, 0);
    ASSERT_TRUE(platform::groupHasProcesses(group));

    const auto stopAt = std::chrono::steady_clock::now();
    engine->stop();
    ASSERT_TRUE(loop.runUntil([&] { return outcome.has_value(); }, platform::seconds(10)));
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, std::chrono::seconds(1));
    EXPECT_TRUE(outcome->succeeded());  // stopped, not failed
    for (int wait = 0; wait < 100 && platform::groupHasProcesses(group); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(platform::groupHasProcesses(group));
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, std::chrono::seconds(1));
}

}  // namespace
}  // namespace qivra::testing
