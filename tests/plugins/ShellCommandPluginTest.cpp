#include "plugins/input-text-scripts/ShellCommandPlugin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stop_token>

#include "platform/linux/PosixProcessRunner.h"
#include "platform/script/TerminalScript.h"
#include "platform/sim/SimProcessRunner.h"
#include "platform/sim/SimScriptHost.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

// A login shell of this system the tests run lines in.
constexpr const char* zsh = "/bin/zsh";

using testing::described;

AnyCodableMap commandLine(const std::string& line) {
    return {{"command", AnyCodable(line)}};
}

// The plugin over a fake shell that prints the line it was given, unless a
// test scripts its answer.
class ShellCommandPluginTest : public ::testing::Test {
protected:
    ShellCommandPluginTest() {
        answerWith([](const auto& call) { return printed(call); });
    }

    static platform::ProcessResult printed(const platform::SimProcessRunner::Call& call) {
        platform::ProcessResult result;
        result.exitStatus = 0;
        result.output = call.arguments.at(2);
        return result;
    }
    void answerWith(platform::SimProcessRunner::Answer answer) {
        processes.addProgram(zsh, std::move(answer));
    }
    std::string run(const AnyCodableMap& data) { return described(plugin.execute(data, {})); }

    platform::SimScriptHost scripts;
    platform::SimProcessRunner processes;
    ShellCommandPlugin plugin{scripts, processes, zsh};
    testing::TempFolder folder;
};

TEST_F(ShellCommandPluginTest, ReportsTheOutputsAndStatusOfTheShell) {
    const std::string longOutput(3000, 'a');
    struct Case {
        std::optional<int> status;
        std::optional<int> signal;
        std::string output, errorOutput;
        std::string result;
    };
    const Case cases[] = {
        {0, {}, "hi\n", "", "hi"},
        {3, {}, "", "", "failure: The command exited with status 3."},
        {1, {}, "", "err\n", "failure: The command exited with status 1.\nerr"},
        {2, {}, "out\n", "", "failure: The command exited with status 2.\nout"},
        {2, {}, "out\n", "err\n", "failure: The command exited with status 2.\nerr"},
        {0, {}, "out\n", "err\n", "out\nerr"},
        {0, {}, "", "err\n", "err"},
        {0, {}, "", "", "The command finished. It printed nothing."},
        {0, {}, "  padded  \n\n", "", "padded"},
        {0, {}, longOutput, "", std::string(2000, 'a') + "… (3000 characters)"},
        // Bytes that are not UTF-8 make their stream count as empty.
        {0, {}, "\xff\xfe", "", "The command finished. It printed nothing."},
        {0, {}, "\xff", "ok", "ok"},
        // A signal's number stands as the status.
        {{}, 15, "", "", "failure: The command exited with status 15."},
    };
    for (const auto& c : cases) {
        answerWith([&](const auto&) {
            platform::ProcessResult result;
            result.exitStatus = c.status;
            result.signal = c.signal;
            result.output = c.output;
            result.errorOutput = c.errorOutput;
            return result;
        });
        EXPECT_EQ(run(commandLine("line")), c.result) << c.result;
    }
}

TEST_F(ShellCommandPluginTest, TheLineGoesToTheShellWithTheValuesOfItsReferencesOnly) {
    run(commandLine("echo hi"));
    run({{"command", AnyCodable("echo \"${QIVRA_CLIPBOARD}\"")},
         {std::string(programTextValuesKey),
          AnyCodable(AnyCodable::Dictionary{{"QIVRA_CLIPBOARD", AnyCodable("$(touch C)")}})}});
    const auto calls = processes.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{zsh, "-c", "echo hi"}));
    // No values: the shell gets this process's environment as it is.
    EXPECT_FALSE(calls[0].environment);
    EXPECT_FALSE(calls[0].workingDirectory);
    ASSERT_TRUE(calls[1].environment);
    EXPECT_EQ(calls[1].environment->back(), "QIVRA_CLIPBOARD=$(touch C)");
    EXPECT_EQ(*calls[1].environment,
              platform::environmentWith({{"QIVRA_CLIPBOARD", "$(touch C)"}}));
}

TEST_F(ShellCommandPluginTest, AMissingShellOrAStopIsReportedAsSuch) {
    platform::SimProcessRunner none;
    ShellCommandPlugin missing{scripts, none, "/bin/zsh"};
    EXPECT_EQ(described(missing.execute(commandLine("true"), {})),
              "failure: Failed to launch: No such file or directory");

    processes.addEndlessProgram(zsh);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(plugin.execute(commandLine("sleep 600"), stop.get_token()).kind(),
              PluginResult::Kind::stopped);
}

// The real shells: a line with its status, a signal and a long output.
TEST(ShellCommandPluginOnThisSystem, RunsTheLineInARealShell) {
    platform::SimScriptHost scripts;
    const platform::PosixProcessRunner processes;
    for (const char* shell : {zsh, ShellCommandPlugin::fallbackShell}) {
        ShellCommandPlugin plugin{scripts, processes, shell};
        const auto run = [&](const std::string& line) {
            return described(plugin.execute(commandLine(line), {}));
        };
        EXPECT_EQ(run("echo out; echo err 1>&2"), "out\nerr") << shell;
        EXPECT_EQ(run("echo err 1>&2; exit 1"), "failure: The command exited with status 1.\nerr")
            << shell;
        EXPECT_EQ(run("kill -TERM $$"), "failure: The command exited with status 15.") << shell;
        EXPECT_EQ(run("head -c 3000 /dev/zero | tr '\\0' a"),
                  std::string(2000, 'a') + "… (3000 characters)")
            << shell;
    }
}

TEST_F(ShellCommandPluginTest, ModesKeysAndValidation) {
    const auto file = folder / "two-lines.sh";
    std::ofstream(file) << "x=one\necho $x\necho two\n";
    // The whole file goes to one shell.
    const std::string script = "x=one\necho $x\necho two";
    EXPECT_EQ(run({{"actionType", AnyCodable(2)}, {"path", AnyCodable(file.string())}}), script);
    EXPECT_EQ(
        run({{"subAction", AnyCodable("runFile")}, {"commandFile", AnyCodable(file.string())}}),
        script);
    // Not an alias: with no mode number the command text runs.
    EXPECT_EQ(run({{"subAction", AnyCodable("scriptFile")},
                   {"command", AnyCodable("echo text")},
                   {"scriptPath", AnyCodable(file.string())}}),
              "echo text");
    EXPECT_EQ(run({{"command", AnyCodable("  ")}, {"Source", AnyCodable("echo source")}}),
              "echo source");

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
        {{}, "Enter a command to run, for example: echo hello"},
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

// The user's login shell runs the lines when it is a POSIX shell; any
// other (or none) gives /bin/sh, which runs them.
TEST_F(ShellCommandPluginTest, TheLoginShellRunsTheLinesWhenItIsAPosixShell) {
    const std::pair<const char*, const char*> cases[] = {
        {"/bin/bash", "/bin/bash"}, {"/bin/sh", "/bin/sh"},           {"/usr/bin/fish", "/bin/sh"},
        {"bash", "/bin/sh"},        {"/nowhere/bin/bash", "/bin/sh"}, {"", "/bin/sh"},
    };
    for (const auto& [login, chosen] : cases)
        EXPECT_EQ(ShellCommandPlugin::shellFor(login), chosen) << login;

    const platform::PosixProcessRunner real;
    ShellCommandPlugin sh{scripts, real, ShellCommandPlugin::shellFor("/usr/bin/fish")};
    EXPECT_EQ(described(sh.execute(commandLine("readlink /proc/$$/exe"), {})),
              std::filesystem::canonical("/bin/sh").string());
}

}  // namespace
}  // namespace qivra::plugins
