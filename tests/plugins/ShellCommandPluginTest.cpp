#include "plugins/input-text-scripts/ShellCommandPlugin.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/script/TerminalScript.h"
#include "platform/sim/SimScriptHost.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

using testing::described;

AnyCodableMap commandLine(const std::string& line) {
    return {{"command", AnyCodable(line)}};
}

class ShellCommandPluginTest : public ::testing::Test {
protected:
    std::string run(const AnyCodableMap& data) { return described(plugin.execute(data)); }

    platform::SimScriptHost scripts;
    ShellCommandPlugin plugin{scripts, ShellCommandPlugin::availableShell()};
    testing::TempFolder folder;
};

TEST_F(ShellCommandPluginTest, ReportsOutputAndStatusOfTheLine) {
    const std::string longOutput(3000, 'a');
    struct Case {
        std::string line;
        std::string result;
    };
    const Case cases[] = {
        {"echo hi", "hi"},
        {"exit 3", "failure: The command exited with status 3."},
        {"echo err 1>&2; exit 1", "failure: The command exited with status 1.\nerr"},
        {"echo out; exit 2", "failure: The command exited with status 2.\nout"},
        {"echo out; echo err 1>&2", "out\nerr"},
        {"echo err 1>&2", "err"},
        {"true", "The command finished. It printed nothing."},
        {"  echo '  padded  '  \n", "padded"},
        {"head -c 3000 /dev/zero | tr '\\0' a", std::string(2000, 'a') + "… (3000 characters)"},
        // Bytes that are not UTF-8 make their stream count as empty.
        {"printf '\\377\\376'", "The command finished. It printed nothing."},
        {"printf '\\377'; echo ok 1>&2", "ok"},
        {"kill -TERM $$", "failure: The command exited with status 15."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(commandLine(c.line)), c.result) << c.line;
}

TEST_F(ShellCommandPluginTest, ModesKeysAndValidation) {
    const auto file = folder / "two-lines.sh";
    std::ofstream(file) << "x=one\necho $x\necho two\n";
    EXPECT_EQ(run({{"actionType", AnyCodable(2)}, {"path", AnyCodable(file.string())}}),
              "one\ntwo");
    EXPECT_EQ(
        run({{"subAction", AnyCodable("runFile")}, {"commandFile", AnyCodable(file.string())}}),
        "one\ntwo");
    // Not an alias: with no mode number the command text runs.
    EXPECT_EQ(run({{"subAction", AnyCodable("scriptFile")},
                   {"command", AnyCodable("echo text")},
                   {"scriptPath", AnyCodable(file.string())}}),
              "text");
    EXPECT_EQ(run({{"command", AnyCodable("  ")}, {"Source", AnyCodable("echo source")}}),
              "source");

    const auto empty = folder / "empty.sh";
    std::ofstream(empty) << " \n\n";
    const auto binary = folder / "binary.sh";
    std::ofstream(binary) << "echo \xff\n";
    const std::string missing = (folder / "missing.sh").string();
    const std::string base = folder.path().string();
    struct Case {
        AnyCodableMap data;
        std::string message;
    };
    const Case cases[] = {
        {{}, "Enter a command to run, for example: say hello"},
        {{{"actionType", AnyCodable(2)}}, "Choose a script file with Browse…"},
        {{{"actionType", AnyCodable(2)}, {"path", AnyCodable(base)}},
         "“" + base + "” is a folder, not a script file. Choose a text file with Browse…"},
        {{{"actionType", AnyCodable(2)}, {"path", AnyCodable(missing)}},
         "The script file “" + missing + "” can't be found. Choose it again with Browse…"},
        {{{"Action", AnyCodable(5)}, {"command", AnyCodable("echo no")}},
         "Unknown shell command. Choose Type command text or Run command file."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plugin.validate(c.data), c.message);
        EXPECT_EQ(run(c.data), "failure: " + c.message);
    }
    EXPECT_EQ(run({{"actionType", AnyCodable(2)}, {"path", AnyCodable(empty.string())}}),
              "failure: The script file is empty.");
    EXPECT_EQ(run({{"actionType", AnyCodable(2)}, {"path", AnyCodable(binary.string())}}),
              "failure: Cannot read script file: The file is not UTF-8 text.");
}

TEST_F(ShellCommandPluginTest, TheTerminalRouteHandsTheEscapedLineToTheScriptHost) {
    const std::string line = R"(echo "a\b" > out)";
    scripts.answerNext(platform::ScriptOutcome::answered(""));
    // A text flag is skipped; the next key decides.
    EXPECT_EQ(run({{"command", AnyCodable(line)},
                   {"runInTerminal", AnyCodable("yes")},
                   {"InTerminal", AnyCodable(1)}}),
              "Opened Terminal and ran:\n" + line);
    const std::string expected =
        "tell application \"Terminal\"\n"
        "    activate\n"
        "    if (count of windows) is 0 then\n"
        "        do script \"echo \\\"a\\\\b\\\" > out\"\n"
        "    else\n"
        "        do script \"echo \\\"a\\\\b\\\" > out\" in front window\n"
        "    end if\n"
        "end tell";
    ASSERT_EQ(scripts.scripts().size(), 1u);
    EXPECT_EQ(scripts.scripts()[0], expected);
    EXPECT_EQ(platform::terminalScriptLine(expected), line);

    const auto inTerminal = [&](const std::string& text) {
        return run({{"command", AnyCodable(text)}, {"runInTerminal", AnyCodable(true)}});
    };
    scripts.answerNext(platform::ScriptOutcome::answered(""));
    EXPECT_EQ(inTerminal(std::string(250, 'x')),
              "Opened Terminal and ran:\n" + std::string(200, 'x') + "… (250 characters)");
    EXPECT_EQ(inTerminal("ls"), "failure: Could not run in Terminal.");
    scripts.answerNext(platform::ScriptOutcome::failed("Terminal got an error: -1743"));
    EXPECT_EQ(inTerminal("ls"),
              "failure: The desktop refused to open a terminal window. Check that a terminal "
              "program (x-terminal-emulator) is installed, then click Test again.");
    scripts.answerNext(platform::ScriptOutcome::failed("No window."));
    EXPECT_EQ(inTerminal("ls"), "failure: No window.");
}

TEST_F(ShellCommandPluginTest, WithoutZshTheLineRunsInShAndTheLogSaysSoOnce) {
    std::vector<std::string> notes;
    ShellCommandPlugin sh{scripts, ShellCommandPlugin::fallbackShell,
                          [&](const std::string& line) { notes.push_back(line); }};
    EXPECT_EQ(described(sh.execute(commandLine("readlink /proc/$$/exe"))),
              std::filesystem::canonical("/bin/sh").string());
    EXPECT_EQ(described(sh.execute(commandLine("echo again"))), "again");
    EXPECT_EQ(notes, std::vector<std::string>{
                         "/bin/zsh is not installed; shell commands run with /bin/sh."});
}

}  // namespace
}  // namespace qivra::plugins
