#include "plugins/input-text-scripts/AppleScriptPlugin.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/linux/LinuxScriptHost.h"
#include "platform/sim/SimScriptHost.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

using platform::ScriptLoadFailure;
using platform::ScriptOutcome;
using platform::SimScriptHost;
using testing::described;

class AppleScriptPluginTest : public ::testing::Test {
protected:
    std::string run(const AnyCodableMap& data) { return described(plugin.execute(data, {})); }
    static AnyCodableMap text(const char* script) { return {{"script", AnyCodable(script)}}; }
    AnyCodableMap file(const std::string& name, const std::string& content) {
        const auto path = folder / name;
        std::ofstream(path) << content;
        return {{"subAction", AnyCodable("scriptFile")}, {"path", AnyCodable(path.string())}};
    }

    SimScriptHost scripts;
    AppleScriptPlugin plugin{scripts};
    testing::TempFolder folder;
};

TEST_F(AppleScriptPluginTest, ResultsAndErrorsOfScriptText) {
    using Error = ScriptOutcome::Error;
    struct Case {
        SimScriptHost::UserAnswer answer;
        std::string result;
    };
    const Case cases[] = {
        {ScriptOutcome::answered("  done\n"), "done"},
        {ScriptOutcome{}, "The script finished."},
        {ScriptOutcome::answered(" "), "The script finished."},
        {SimScriptHost::NotCompiled{}, "failure: The AppleScript could not be compiled."},
        {ScriptOutcome{std::nullopt, Error{std::nullopt, std::nullopt, 1728}},
         "failure: AppleScript error 1728."},
        {ScriptOutcome{std::nullopt, Error{"", "Can’t get window 1.", -1728}},
         "failure: Can’t get window 1."},
        {ScriptOutcome{std::nullopt, Error{"Full words.", "Brief.", 1}}, "failure: Full words."},
        {ScriptOutcome::failed(std::nullopt), "failure: AppleScript error."},
    };
    for (const auto& c : cases) {
        scripts.answerNextUserScript(c.answer);
        EXPECT_EQ(run(text("  beep  ")), c.result);
        EXPECT_EQ(scripts.userCalls().back().source, "beep");
    }
}

TEST_F(AppleScriptPluginTest, ModesAndValidation) {
    const std::string bundle = (folder / "Tool.scptd").string();
    std::filesystem::create_directory(bundle);
    const std::string missing = (folder / "gone.scpt").string();
    struct Case {
        AnyCodableMap data;
        std::string message;
    };
    const Case cases[] = {
        {{}, "Enter an AppleScript, for example: beep"},
        {{{"actionType", AnyCodable(5)}, {"script", AnyCodable("beep")}},
         "Unknown AppleScript command. Choose Enter script text or Run script file."},
        {{{"actionType", AnyCodable(2)}}, "Choose a script file with Browse…"},
        {{{"actionType", AnyCodable(2)}, {"scriptFile", AnyCodable(bundle)}},
         "“" + bundle +
             "” is a folder, not a script file. Choose a .scpt or .applescript file "
             "with Browse…"},
        {{{"actionType", AnyCodable(2)}, {"Path", AnyCodable(missing)}},
         "The script file “" + missing + "” can't be found. Choose it again with Browse…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.data), "failure: " + c.message);
    // "RunFile" is no file alias: the text runs.
    scripts.answerNextUserScript(ScriptOutcome::answered("text ran"));
    EXPECT_EQ(run({{"subAction", AnyCodable("RunFile")},
                   {"actionType", AnyCodable(0)},
                   {"script", AnyCodable("beep")}}),
              "text ran");
    EXPECT_TRUE(scripts.userCalls().back().source.has_value());
}

TEST_F(AppleScriptPluginTest, ScriptFiles) {
    // A compiled script runs from its file; one that does not load says why.
    const auto compiled = file("a.scpt", "compiled");
    scripts.answerNextUserScript(ScriptOutcome::answered("from file"));
    EXPECT_EQ(run(compiled), "from file");
    EXPECT_EQ(scripts.userCalls().back().file, folder / "a.scpt");
    scripts.answerNextUserScript(ScriptLoadFailure{});
    EXPECT_EQ(run(compiled),
              "failure: The script “" + (folder / "a.scpt").string() + "” is not valid.");
    scripts.answerNextUserScript(ScriptLoadFailure{ScriptOutcome::Error{"Bad file."}});
    EXPECT_EQ(run(compiled), "failure: Bad file.");

    // A text file failing the first route is compiled from its text.
    const auto source = file("b.applescript", "  say \"hi\"\n");
    scripts.answerNextUserScript(ScriptOutcome::failed("first route failed"));
    scripts.answerNextUserScript(ScriptOutcome::answered("second route"));
    EXPECT_EQ(run(source), "second route");
    EXPECT_EQ(scripts.userCalls().back().source, "  say \"hi\"\n");
    scripts.answerNextUserScript(ScriptLoadFailure{});
    EXPECT_EQ(run(file("c.txt", " \n")), "failure: The script file is empty.");
}

TEST_F(AppleScriptPluginTest, OnLinuxNothingRunsAndTheReasonIsGiven) {
    platform::LinuxScriptHost linuxHost;
    AppleScriptPlugin onLinux{linuxHost};
    const std::string reason =
        "failure: AppleScript is not available on Linux. Use a Shell Command or JavaScript "
        "command for this step.";
    EXPECT_EQ(described(onLinux.execute(text("beep"), {})), reason);
    EXPECT_EQ(described(onLinux.execute(file("d.applescript", "beep"), {})), reason);
    EXPECT_EQ(described(onLinux.execute({}, {})),
              "failure: Enter an AppleScript, for example: beep");
}

}  // namespace
}  // namespace qivra::plugins
