#include "plugins/input-text-scripts/JavaScriptPlugin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/paths/AppPaths.h"
#include "platform/qt/QtJavaScriptRuntime.h"
#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimClipboard.h"
#include "tests/plugins/SelectionApp.h"
#include "tests/plugins/TypingSession.h"
#include "tests/plugins/WorkerRun.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/TempFolder.h"

namespace qivra::plugins {
namespace {

using testing::runOnWorker;

class JavaScriptPluginTest : public testing::TypingSession {
protected:
    PluginResult result(const AnyCodableMap& data) {
        return runOnWorker(loop, [&] { return plugin.execute(data, {}); }).result;
    }
    std::string outputOf(const AnyCodableMap& data) { return testing::described(result(data)); }
    static AnyCodableMap script(const char* program, AnyCodableMap more = {}) {
        more["script"] = AnyCodable(program);
        return more;
    }

    testing::QtTestApp<QCoreApplication> qt;  // QJSEngine needs one
    platform::SimClipboard clipboard{loop};
    platform::SimAccessibility accessibility;
    platform::QtJavaScriptRuntime runtime;
    testing::SelectionApp app{synth, clipboard};
    std::map<std::string, std::string, std::less<>> environment{
        {"HOME", "/home/ada"}, {"LANG", "C.UTF-8"}, {"SECRET_TOKEN", "hidden"}};
    JavaScriptPlugin plugin{loop,
                            synth,
                            workspace,
                            typingTarget,
                            clipboard,
                            accessibility,
                            runtime,
                            [this](std::string_view name) -> std::optional<std::string> {
                                auto found = environment.find(name);
                                if (found == environment.end()) return std::nullopt;
                                return found->second;
                            }};
};

TEST_F(JavaScriptPluginTest, ResultsLogsAndTheClipboard) {
    clipboard.setContent("abc");
    EXPECT_EQ(outputOf(script("clipboard.toUpperCase()")), "ABC");
    EXPECT_EQ(clipboard.content(), "ABC");

    EXPECT_EQ(outputOf(script("log('one'); console.log(2); undefined")), "one\n2");
    EXPECT_EQ(clipboard.content(), "one\n2");

    EXPECT_EQ(outputOf(script("setClipboard('chosen'); 'result'",
                              {{"writeToClipboard", AnyCodable(false)}})),
              "result");
    EXPECT_EQ(clipboard.content(), "chosen");
    EXPECT_EQ(outputOf(script("setClipboard(undefined); 'kept'")), "kept");
    EXPECT_EQ(clipboard.content(), "chosen");  // an empty pending text writes nothing

    EXPECT_EQ(outputOf(script("[1, 2, false]")), "1,2,false");
    EXPECT_EQ(outputOf(script("null")), "The script finished. It produced no result.");
    EXPECT_EQ(outputOf(script("log(Object.create(null)); log(null); undefined")), "\n");
}

TEST_F(JavaScriptPluginTest, ThrownErrorsLeaveTheClipboard) {
    clipboard.setContent("mine");
    EXPECT_EQ(outputOf(script("setClipboard('x'); throw new Error('x')")),
              "failure: JavaScript error: Error: x");
    EXPECT_EQ(outputOf(script("throw 1")), "failure: JavaScript error: 1");
    EXPECT_EQ(outputOf(script("this is not javascript")).rfind("failure: JavaScript error: ", 0),
              0u);
    EXPECT_EQ(clipboard.content(), "mine");
    // An Error that is only the last value is a result, not a failure.
    EXPECT_EQ(outputOf(script("new Error('quiet')")), "Error: quiet");
}

TEST_F(JavaScriptPluginTest, EnvironmentHoldsOnlyTheAllowedVariablesThatAreSet) {
    EXPECT_EQ(outputOf(script("JSON.stringify(env)")), R"({"HOME":"/home/ada","LANG":"C.UTF-8"})");
    // A fresh context per run: nothing a program leaves behind is seen by the next.
    EXPECT_EQ(outputOf(script("this.leftover = 1; 'set'")), "set");
    EXPECT_EQ(outputOf(script("typeof leftover")), "undefined");
}

TEST_F(JavaScriptPluginTest, ValidationAndScriptFiles) {
    testing::TempFolder folder;
    EXPECT_EQ(plugin.validate({}), "Enter JavaScript to run, for example: clipboard.toUpperCase()");
    const auto missing = folder.path() / "missing.js";
    EXPECT_EQ(plugin.validate({{"scriptPath", AnyCodable(missing.string())}}),
              "The script file “" + missing.string() + "” can't be found.");
    EXPECT_EQ(plugin.validate({{"scriptPath", AnyCodable("~/no/such.js")}}),
              "The script file “" + platform::AppPaths::homeFolder().string() +
                  "/no/such.js” can't be found.");
    const auto blank = folder.path() / "blank.js";
    std::ofstream(blank) << "  \n";
    EXPECT_EQ(plugin.validate({{"scriptPath", AnyCodable(blank.string())}}),
              "The script file is empty.");
    const auto binary = folder.path() / "binary.js";
    std::ofstream(binary) << "\xff\xfe";
    EXPECT_EQ(plugin.validate({{"scriptPath", AnyCodable(binary.string())}}),
              "The script file is empty.");
    const auto file = folder.path() / "run.js";
    std::ofstream(file) << "  6 * 7\n";
    EXPECT_EQ(outputOf({{"scriptPath", AnyCodable(file.string())}}), "42");
    EXPECT_EQ(
        outputOf({{"code", AnyCodable(" 'typed' ")}, {"scriptPath", AnyCodable(file.string())}}),
        "typed");
}

TEST_F(JavaScriptPluginTest, Pasting) {
    EXPECT_FALSE(plugin.requiresAccessibility(script("1")));
    EXPECT_TRUE(plugin.requiresAccessibility(script("1", {{"pasteAfter", AnyCodable(true)}})));
    EXPECT_EQ(outputOf(script("'hi'", {{"pasteAfter", AnyCodable(true)}})),
              "hi\n(Pasted into the front app.)");
    EXPECT_EQ(app.pasted(), std::vector<std::string>{"hi"});
    EXPECT_EQ(
        outputOf(script("setClipboard('only'); undefined", {{"pasteAfter", AnyCodable(true)}})),
        "The script finished. It produced nothing to paste.");
    EXPECT_EQ(app.pasted().back(), "only");
    EXPECT_EQ(outputOf(script("undefined", {{"pasteAfter", AnyCodable(true)}})),
              "The script finished. It produced nothing to paste.");
    EXPECT_EQ(app.pasted().size(), 2u);

    workspace.bringToFront(ownPid);
    EXPECT_EQ(outputOf(script("'hi'", {{"pasteAfter", AnyCodable(true)}})),
              "failure: No app to paste into. Click into the app that should receive the text, "
              "then click Test again.");
    accessibility.setTrusted(false);
    EXPECT_TRUE(outputOf(script("'hi'", {{"pasteAfter", AnyCodable(true)}}))
                    .starts_with("failure: Accessibility permission is required to paste the "
                                 "result (Qivra sends Ctrl+V)."));
}

TEST_F(JavaScriptPluginTest, AStopInterruptsAnEndlessProgram) {
    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    const auto outcome = plugin.execute(script("while (true) {}"), stop.get_token());
    stopper.join();
    EXPECT_EQ(outcome, PluginResult::stopped());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// A stop that comes before the program starts (here: already requested)
// interrupts the runtime's own set-up; that is still a stop, not a context
// that could not be made.
TEST_F(JavaScriptPluginTest, AStopBeforeTheProgramStartsIsAStop) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(plugin.execute(script("'never'"), stop.get_token()), PluginResult::stopped());
}

}  // namespace
}  // namespace qivra::plugins
