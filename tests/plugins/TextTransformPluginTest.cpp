#include "plugins/input-text-scripts/TextTransformPlugin.h"

#include <gtest/gtest.h>

#include "platform/sim/SimAccessibility.h"
#include "platform/sim/SimClipboard.h"
#include "tests/plugins/SelectionApp.h"
#include "tests/plugins/TypingSession.h"
#include "tests/plugins/WorkerRun.h"

namespace qivra::plugins {
namespace {

using testing::runOnWorker;

class TextTransformPluginTest : public testing::TypingSession {
protected:
    PluginResult result(const AnyCodableMap& data) {
        return runOnWorker(loop, [&] { return plugin.execute(data, {}); }).result;
    }
    std::string outputOf(const AnyCodableMap& data) { return testing::described(result(data)); }

    platform::SimClipboard clipboard{loop};
    platform::SimAccessibility accessibility;
    testing::SelectionApp app{synth, clipboard};
    TextTransformPlugin plugin{loop, synth, workspace, typingTarget, clipboard, accessibility};
};

TEST_F(TextTransformPluginTest, Validation) {
    EXPECT_EQ(plugin.validate({}),
              "Enter a regular expression in the Regex pattern field (the Replacement may stay "
              "empty).");
    EXPECT_EQ(plugin.validate({{"transform", AnyCodable("extract")}}),
              "Enter a regular expression in the Regex pattern field. The first match is "
              "extracted.");
    EXPECT_EQ(plugin.validate({{"actionType", AnyCodable(std::int64_t{20})}}),
              "Unknown text transform 20. Choose a transform from the menu.");
    EXPECT_EQ(plugin.validate({{"transform", AnyCodable("foo")}}),
              "Unknown text transform foo. Choose a transform from the menu.");
    const auto invalid = plugin.validate({{"pattern", AnyCodable("(")}});
    ASSERT_TRUE(invalid);
    EXPECT_TRUE(invalid->starts_with("The regex pattern “(” is not valid: ")) << *invalid;
    EXPECT_EQ(plugin.validate({{"transform", AnyCodable("upper")},
                               {"useClipboard", AnyCodable(false)},
                               {"input", AnyCodable(" \n")}}),
              "Type the text to transform in the box, or turn on “Use clipboard as input”.");
}

TEST_F(TextTransformPluginTest, SourcesFollowTheFlags) {
    using Kind = TextTransformPlugin::Source::Kind;
    const std::vector<std::pair<AnyCodableMap, Kind>> cases = {
        {{}, Kind::selection},
        {{{"useClipboard", AnyCodable(true)}}, Kind::selection},
        {{{"useClipboard", AnyCodable(true)}, {"pasteAfter", AnyCodable(false)}}, Kind::clipboard},
        {{{"useClipboard", AnyCodable(false)}, {"pasteAfter", AnyCodable(true)}}, Kind::input},
        {{{"useClipboard", AnyCodable("yes")}, {"pasteAfter", AnyCodable(std::int64_t{0})}},
         Kind::clipboard},
    };
    for (const auto& [data, kind] : cases)
        EXPECT_EQ(TextTransformPlugin::source(data).kind, kind);
    EXPECT_FALSE(plugin.requiresAccessibility({{"useClipboard", AnyCodable(false)}}));
    EXPECT_TRUE(plugin.requiresAccessibility({}));
}

TEST_F(TextTransformPluginTest, ClipboardSource) {
    const AnyCodableMap upper = {{"transform", AnyCodable("upper")},
                                 {"useClipboard", AnyCodable(true)},
                                 {"pasteAfter", AnyCodable(false)}};
    EXPECT_EQ(outputOf(upper),
              "failure: The clipboard has no text. Copy some text first, or turn off “Use "
              "clipboard as input” and type the text to transform.");
    clipboard.setContent("abc");
    EXPECT_EQ(outputOf(upper), "Uppercase result (now on the clipboard):\nABC");
    EXPECT_EQ(clipboard.content(), "ABC");

    // Rich text alone still gives its words.
    clipboard.setContents({{"text/rtf", "{\\rtf1\\ansi rich}"}});
    auto reportOnly = upper;
    reportOnly["writeToClipboard"] = AnyCodable(false);
    EXPECT_EQ(outputOf(reportOnly), "Uppercase result:\nRICH");
    EXPECT_TRUE(synth.events().empty());
}

TEST_F(TextTransformPluginTest, SelectionIsReplaced) {
    const platform::ClipboardContents picture = {{"image/png", "png"}};
    clipboard.setContents(picture);
    app.select("hello");
    EXPECT_EQ(outputOf({{"transform", AnyCodable("count characters")},
                        {"writeToClipboard", AnyCodable(false)}}),
              "Count Characters: 5\n(The number replaced the selection.)");
    EXPECT_EQ(app.pasted(), std::vector<std::string>{"5"});
    EXPECT_EQ(clipboard.contents(), picture);

    app.select("Title Case");
    EXPECT_EQ(outputOf({{"transform", AnyCodable("Title Case")}}),
              "Title Case: the text was already in that form, nothing changed.\nTitle Case");

    const std::string long1000(1000, 'a');
    app.select("x");
    EXPECT_EQ(result({{"transform", AnyCodable("regex")},
                      {"pattern", AnyCodable("x")},
                      {"replacement", AnyCodable(long1000)}}),
              PluginResult::success());
    EXPECT_EQ(app.pasted().back(), long1000);
    EXPECT_EQ(clipboard.content(), long1000);  // left there: writeToClipboard defaults to true
}

TEST_F(TextTransformPluginTest, LongResultsAreShortenedOnlyInTheOutput) {
    const std::string long1000(1000, 'b');
    EXPECT_EQ(outputOf({{"transform", AnyCodable("lower")},
                        {"useClipboard", AnyCodable(false)},
                        {"pasteAfter", AnyCodable(false)},
                        {"input", AnyCodable(std::string(1000, 'B'))}}),
              "Lowercase result (now on the clipboard):\n" + std::string(400, 'b') +
                  "… (1000 characters)");
    EXPECT_EQ(clipboard.content(), long1000);
}

TEST_F(TextTransformPluginTest, FailuresLeaveTheClipboardAsItWas) {
    const platform::ClipboardContents picture = {{"image/png", "png"}};
    clipboard.setContents(picture);
    app.select("not base64 ~");
    EXPECT_EQ(outputOf({{"transform", AnyCodable("base64decode")},
                        {"writeToClipboard", AnyCodable(false)}}),
              "failure: The text is not valid Base64, so it cannot be decoded.");
    EXPECT_EQ(clipboard.contents(), picture);

    app.ignoreCopies();
    EXPECT_EQ(outputOf({{"transform", AnyCodable("upper")}}),
              "failure: Nothing was copied. Select some text in the target app first (the app in "
              "front before you clicked Test), then try again.");
    accessibility.setTrusted(false);
    EXPECT_TRUE(outputOf({{"transform", AnyCodable("upper")}})
                    .starts_with("failure: Accessibility permission is required to replace the "
                                 "selection (Qivra sends Ctrl+C and Ctrl+V)."));
}

}  // namespace
}  // namespace qivra::plugins
