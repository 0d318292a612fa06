#include "plugins/input-text-scripts/ClipboardPlugin.h"

#include <gtest/gtest.h>

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimClipboard.h"
#include "platform/sim/SimScriptHost.h"
#include "tests/plugins/SelectionApp.h"
#include "tests/plugins/TypingSession.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra::plugins {
namespace {

using testing::runOnWorker;

AnyCodableMap command(std::int64_t type, AnyCodableMap more = {}) {
    more["actionType"] = AnyCodable(type);
    return more;
}

class ClipboardPluginTest : public testing::TypingSession {
protected:
    auto run(const AnyCodableMap& data) {
        return runOnWorker(loop, [&] { return plugin.execute(data, {}); });
    }
    PluginResult result(const AnyCodableMap& data) { return run(data).result; }
    std::string outputOf(const AnyCodableMap& data) { return testing::described(result(data)); }
    std::vector<platform::SynthesizedKeyEvent> commandKeys() const {
        std::vector<platform::SynthesizedKeyEvent> keys;
        for (const auto& event : synth.events())
            if (event.keyDown) keys.push_back(event);
        return keys;
    }

    platform::SimClipboard clipboard{loop};
    platform::SimAccessibility accessibility;
    platform::SimScriptHost scripts;
    testing::SelectionApp app{synth, clipboard};
    ClipboardPlugin plugin{loop, synth, workspace, typingTarget, clipboard, accessibility, scripts};
};

TEST_F(ClipboardPluginTest, CommandsAndValidation) {
    const std::string unknown = "Unknown clipboard command 13. Choose a command from the menu.";
    EXPECT_EQ(plugin.validate(command(13)), unknown);
    EXPECT_EQ(plugin.validate({{"actionType", AnyCodable(13)}, {"Action", AnyCodable(3)}}),
              unknown);
    EXPECT_EQ(ClipboardPlugin::resolvedCommand({}), ClipboardPlugin::Command::setText);
    EXPECT_EQ(ClipboardPlugin::resolvedCommand({{"Action", AnyCodable(11)}}),
              ClipboardPlugin::Command::save);
    EXPECT_EQ(plugin.validate({{"text", AnyCodable("  \n ")}}),
              "No text specified. Type the text to place on the clipboard in the box. This command "
              "does not copy the current selection — use Copy (Ctrl+C) for that.");
    EXPECT_EQ(plugin.validate(command(
                  9, {{"rules", AnyCodable(AnyCodable::Array{AnyCodable(
                                    AnyCodable::Dictionary{{"search", AnyCodable("")}})})}})),
              "Enter the text to find in the Search field.");
    EXPECT_FALSE(plugin.requiresAccessibility({}));
    EXPECT_TRUE(plugin.requiresAccessibility({{"paste", AnyCodable(1)}}));
    EXPECT_TRUE(plugin.requiresAccessibility(command(6)));
    EXPECT_FALSE(plugin.requiresAccessibility(command(11)));
    EXPECT_FALSE(plugin.requiresAccessibility(command(13)));
    EXPECT_STREQ(ClipboardPlugin::title(ClipboardPlugin::Command::cut), "Cut (Ctrl+X)");
}

TEST_F(ClipboardPluginTest, SetTextAppendsPastesAndShortens) {
    EXPECT_EQ(outputOf({{"text", AnyCodable(5)}, {"Text", AnyCodable("hello")}}),
              "Clipboard now contains:\nhello");
    clipboard.setContent("abc");
    EXPECT_EQ(outputOf({{"text", AnyCodable("def")}, {"add", AnyCodable(true)}}),
              "Clipboard now contains:\nabcdef");
    EXPECT_EQ(clipboard.content(), "abcdef");

    const std::string long1000(1000, 'x');
    EXPECT_EQ(outputOf({{"text", AnyCodable(long1000)}}),
              "Clipboard now contains:\n" + std::string(400, 'x') + "… (1000 characters)");
    EXPECT_EQ(clipboard.content(), long1000);

    EXPECT_EQ(result({{"text", AnyCodable("pasted")}, {"pasteAfter", AnyCodable(1)}}),
              PluginResult::success());
    ASSERT_EQ(commandKeys().size(), 1u);
    EXPECT_EQ(commandKeys()[0],
              (platform::SynthesizedKeyEvent{
                  platform::KeySourceState::privateState, 9, true, 0x100000, {}}));
    EXPECT_EQ(app.pasted(), std::vector<std::string>{"pasted"});
}

TEST_F(ClipboardPluginTest, WithoutTrustNothingChanges) {
    accessibility.setTrusted(false);
    clipboard.setContent("mine");
    const auto refused =
        testing::described(result({{"text", AnyCodable("new")}, {"pasteAfter", AnyCodable(1)}}));
    EXPECT_TRUE(refused.starts_with(
        "failure: Accessibility permission is required for clipboard commands that send "
        "keystrokes."))
        << refused;
    EXPECT_EQ(refused.find("System Settings"), std::string::npos);
    EXPECT_EQ(clipboard.content(), "mine");
    EXPECT_TRUE(synth.events().empty());
}

TEST_F(ClipboardPluginTest, SetDateFormatsNow) {
    const auto output = outputOf(command(2, {{"dateFormat", AnyCodable("'year' yyyy")}}));
    EXPECT_TRUE(output.starts_with("Clipboard now contains the date:\nyear 20")) << output;
}

TEST_F(ClipboardPluginTest, CopyAndCut) {
    clipboard.setContent("before ");
    app.select("chosen");
    EXPECT_EQ(outputOf(command(3)), "Copied to clipboard:\nchosen");
    EXPECT_EQ(commandKeys().back().keyCode, 8);
    clipboard.setContent("before ");
    EXPECT_EQ(outputOf(command(4, {{"appendToClipboard", AnyCodable(true)}})),
              "Cut and appended. Clipboard now contains:\nbefore chosen");
    EXPECT_EQ(commandKeys().back().keyCode, 7);
    EXPECT_EQ(clipboard.content(), "before chosen");
    EXPECT_EQ(plugin.clipboardHistory(), (std::vector<std::string>{"before chosen", "chosen"}));
}

TEST_F(ClipboardPluginTest, CopyFailures) {
    app.ignoreCopies();
    const auto outcome = run(command(3));
    EXPECT_EQ(testing::described(outcome.result),
              "failure: Nothing was copied. Select some text in the target app first (the app in "
              "front before you clicked Test), then try again.");
    EXPECT_NEAR(outcome.seconds, 0.1 + 1.0, 1e-9);

    testing::SelectionApp picture(synth, clipboard);
    picture.selectContents({{"image/png", "\x89PNG"}});
    EXPECT_EQ(outputOf(command(3)),
              "failure: The selection was copied but it is not text (an image or file). Qivra can "
              "only work with text here.");

    workspace.bringToFront(ownPid);
    EXPECT_EQ(outputOf(command(3)),
              "failure: No app to copy from. Click into the app with the text you want, then "
              "click Test again.");
}

TEST_F(ClipboardPluginTest, CaseChangesPasteAndPutTheClipboardBack) {
    const platform::ClipboardContents picture = {{"image/png", std::string("\x89PNG\0x", 6)}};
    clipboard.setContents(picture);
    app.select("hello wörld");
    EXPECT_EQ(result(command(6)), PluginResult::success());
    EXPECT_EQ(app.pasted(), std::vector<std::string>{"HELLO WÖRLD"});
    EXPECT_EQ(clipboard.contents(), picture);
    EXPECT_TRUE(plugin.clipboardHistory().empty());

    app.select("Hello Again");
    EXPECT_EQ(result(command(7)), PluginResult::success());
    app.select("hello again");
    EXPECT_EQ(result(command(8)), PluginResult::success());
    EXPECT_EQ(app.pasted().back(), "Hello Again");

    app.select("ALREADY");
    EXPECT_EQ(outputOf(command(6)),
              "UPPERCASE: the selection was already in that form, nothing changed.\nALREADY");
    EXPECT_EQ(app.pasted().back(), "ALREADY");

    app.select("");
    EXPECT_EQ(outputOf(command(6)), "failure: The selection is empty. Select some text first.");
    EXPECT_EQ(clipboard.contents(), picture);
}

TEST_F(ClipboardPluginTest, ReplaceRules) {
    using Rule = ClipboardPlugin::ReplaceRule;
    auto rule = [](const char* search, const char* replace, std::optional<bool> caseSensitive) {
        AnyCodable::Dictionary map{{"search", AnyCodable(search)},
                                   {"replace", AnyCodable(replace)}};
        if (caseSensitive) map["Case"] = AnyCodable(*caseSensitive);
        return AnyCodable(map);
    };
    const AnyCodableMap data = command(
        9, {{"rules", AnyCodable(AnyCodable::Array{rule("abc", "x$1", false), AnyCodable("no map"),
                                                   rule("", "skipped", true)})},
            {"Rules", AnyCodable(AnyCodable::Array{rule("x$1", "done", std::nullopt)})},
            {"searchText", AnyCodable("ignored")}});
    const auto rules = ClipboardPlugin::replaceRules(data);
    EXPECT_EQ(rules, (std::vector<Rule>{{"abc", "x$1", false}, {"x$1", "done", true}}));
    EXPECT_EQ(ClipboardPlugin::apply(rules, "ABC and abc"), "done and done");
    EXPECT_EQ(ClipboardPlugin::replaceRules(
                  command(9, {{"Search", AnyCodable("a.")}, {"Replace", AnyCodable("\\")}})),
              (std::vector<Rule>{{"a.", "\\", true}}));
    EXPECT_EQ(ClipboardPlugin::apply({{"a.", "\\", true}}, "a.b ab"), "\\b ab");

    app.select("say ABC");
    EXPECT_EQ(result(data), PluginResult::success());
    EXPECT_EQ(app.pasted().back(), "say done");
}

TEST_F(ClipboardPluginTest, SaveAndRestore) {
    EXPECT_EQ(outputOf(command(11)),
              "The clipboard is empty; saved an empty clipboard. Restore Clipboard will clear it.");
    clipboard.setContent("later");
    EXPECT_EQ(outputOf(command(12)),
              "Clipboard restored to the saved contents: (0 non-text item(s))");
    EXPECT_EQ(clipboard.contents(), platform::ClipboardContents{});
    EXPECT_EQ(outputOf(command(12)),
              "failure: Nothing has been saved yet. Run a Save Clipboard command first, then "
              "Restore Clipboard.");

    // A picture in two encodings is kept once, as its PNG.
    clipboard.setContents({{"image/png", "png"}, {"image/bmp", "bmp"}});
    EXPECT_EQ(outputOf(command(11)),
              "Saved the clipboard. Restore Clipboard brings this back: (1 non-text item(s))");
    clipboard.setContent("changed");
    EXPECT_EQ(outputOf(command(12)),
              "Clipboard restored to the saved contents: (1 non-text item(s))");
    EXPECT_EQ(clipboard.contents(), (platform::ClipboardContents{{"image/png", "png"}}));

    clipboard.setContent("words");
    EXPECT_EQ(outputOf(command(11)),
              "Saved the clipboard. Restore Clipboard brings this back:\nwords");
}

TEST_F(ClipboardPluginTest, HistoryKeepsTheFiftyNewest) {
    for (int i = 1; i <= 60; ++i)
        ASSERT_TRUE(result({{"text", AnyCodable("t" + std::to_string(i))}}).isSuccess());
    const auto history = plugin.clipboardHistory();
    ASSERT_EQ(history.size(), 50u);
    EXPECT_EQ(history.front(), "t60");
    EXPECT_EQ(history.back(), "t11");
}

TEST_F(ClipboardPluginTest, FinderSelectionGoesThroughTheScriptHost) {
    scripts.answerNext(platform::ScriptOutcome::answered("/a\n/b c\n/d\n"));
    EXPECT_EQ(outputOf(command(10)), "Clipboard now contains the selected path(s):\n/a\n/b c\n/d");
    EXPECT_EQ(scripts.scripts(),
              std::vector<std::string>{ClipboardPlugin::finderSelectionScript()});
    EXPECT_EQ(clipboard.content(), "/a\n/b c\n/d");

    scripts.answerNext(platform::ScriptOutcome::answered(" \n"));
    EXPECT_EQ(outputOf(command(10)),
              "failure: Nothing is selected in the file manager and no file manager window is "
              "open. Select a "
              "file or folder first.");
    scripts.answerNext(platform::ScriptOutcome::failed("no file manager"));
    EXPECT_EQ(outputOf(command(10)),
              "failure: Could not read the file manager's selection: no file manager");
    scripts.answerNext(platform::ScriptOutcome::failed(std::nullopt));
    EXPECT_EQ(
        outputOf(command(10)),
        "failure: Could not read the file manager's selection: The file manager did not answer.");
}

TEST_F(ClipboardPluginTest, AStopEndsTheCopyWait) {
    app.ignoreCopies();
    std::stop_source stop;
    loop.postAfter(platform::seconds(0.3), [&] { stop.request_stop(); });
    const auto outcome =
        runOnWorker(loop, [&] { return plugin.execute(command(3), stop.get_token()); });
    EXPECT_EQ(outcome.result, PluginResult::stopped());
    EXPECT_LT(outcome.seconds, 0.5);
}

}  // namespace
}  // namespace qivra::plugins
