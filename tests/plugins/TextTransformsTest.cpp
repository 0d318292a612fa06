#include "plugins/input-text-scripts/TextTransforms.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/text/RegularExpression.h"

namespace qivra::plugins {
namespace {

using Transform = TextTransforms::Transform;

std::string applied(Transform transform, std::string_view text, std::string_view pattern = {},
                    std::string_view replacement = {}) {
    return TextTransforms::apply(transform, text, pattern, replacement);
}

std::string failureOf(Transform transform, std::string_view text, std::string_view pattern = {}) {
    try {
        applied(transform, text, pattern);
    } catch (const TextTransforms::TransformError& error) {
        return error.what();
    }
    return "(no failure)";
}

TEST(TextTransformsTest, NamesAndNumbersResolve) {
    const std::vector<std::pair<AnyCodableMap, std::optional<Transform>>> cases = {
        {{}, Transform::regexReplace},
        {{{"transform", AnyCodable("Title Case")}}, Transform::titleCase},
        {{{"transform", AnyCodable("title_case")}}, Transform::titleCase},
        {{{"transform", AnyCodable("TITLECASE")}}, Transform::titleCase},
        {{{"transform", AnyCodable("3")}}, Transform::titleCase},
        {{{"transform", AnyCodable("Find & Replace")}}, Transform::regexReplace},
        {{{"transform", AnyCodable("base-64 encode")}}, Transform::base64Encode},
        {{{"transform", AnyCodable("uniq")}}, Transform::removeDuplicates},
        {{{"transform", AnyCodable("17")}}, std::nullopt},
        {{{"transform", AnyCodable("foo")}}, std::nullopt},
        {{{"transform", AnyCodable("99999999999999999999999")}}, std::nullopt},
        {{{"transform", AnyCodable(std::int64_t{15})}}, Transform::prettifyJSON},
        {{{"actionType", AnyCodable(std::int64_t{20})}, {"transform", AnyCodable("upper")}},
         std::nullopt},
        {{{"actionType", AnyCodable(std::int64_t{5})}, {"transform", AnyCodable("upper")}},
         Transform::reverse},
    };
    for (const auto& [data, expected] : cases)
        EXPECT_EQ(TextTransforms::resolvedTransform(data), expected);
    EXPECT_STREQ(TextTransforms::title(Transform::regexExtract), "Regex Extract");
    EXPECT_EQ(TextTransforms::allCases().back(), Transform::regexExtract);
}

TEST(TextTransformsTest, TextResults) {
    struct Case {
        Transform transform;
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Transform::uppercase, "hello wörld ß", "HELLO WÖRLD SS"},
        {Transform::lowercase, "İSTANBUL ABC", "i̇stanbul abc"},
        {Transform::titleCase, "hello WORLD it's o'neil", "Hello World It's O'neil"},
        {Transform::trimWhitespace, "\n \n  a \t  b  \n\nc\n ", "a b\n\nc"},
        {Transform::reverse, "ae\u0301👍🏽b", "b👍🏽e\u0301a"},
        {Transform::urlEncode, "a b&c/é", "a%20b&c/%C3%A9"},
        {Transform::urlDecode, "a%20b%C3%A9", "a bé"},
        {Transform::urlDecode, "100%", "100%"},
        {Transform::urlDecode, "%FF", "%FF"},
        {Transform::base64Encode, "héllo", "aMOpbGxv"},
        {Transform::base64Decode, "aMOp\nbGxv", "héllo"},
        {Transform::base64Decode, "aGk", "hi"},
        {Transform::countCharacters, "e\u0301👍🏽x", "3"},
        {Transform::countWords, " one\ttwo\u2028three  ", "3"},
        {Transform::countLines, "a\nb\n", "3"},
        {Transform::countLines, "", "1"},
        {Transform::countLines, "a\r\nb", "2"},
        {Transform::sortLines, "pear\nApple\nbanana\napple", "Apple\napple\nbanana\npear"},
        {Transform::removeDuplicates, "a\nA\na\nb\nA", "a\nA\nb"},
        {Transform::prettifyJSON, "42", "42"},
        {Transform::prettifyJSON, "\"x\"", "\"x\""},
        {Transform::prettifyJSON, "{\"b\":[1,2],\"a\":null}",
         "{\n  \"a\": null,\n  \"b\": [\n    1,\n    2\n  ]\n}"},
    };
    for (const auto& [transform, text, expected] : cases)
        EXPECT_EQ(applied(transform, text), expected)
            << TextTransforms::title(transform) << ": " << text;
}

TEST(TextTransformsTest, Patterns) {
    EXPECT_EQ(applied(Transform::regexReplace, "John Smith", "(\\w+) (\\w+)", "$2 $1"),
              "Smith John");
    EXPECT_EQ(applied(Transform::regexReplace, "a1b22c", "\\d+", ""), "abc");
    EXPECT_EQ(applied(Transform::regexReplace, "price", "p", "\\$"), "$rice");
    EXPECT_EQ(applied(Transform::regexExtract, "id: 42, 7", "\\d+"), "42");
    EXPECT_EQ(failureOf(Transform::regexReplace, "x", ""),
              "Enter a regular expression in the Regex pattern field.");
    EXPECT_TRUE(failureOf(Transform::regexReplace, "x", "(")
                    .starts_with("The regex pattern “(” is not valid: "));
    EXPECT_EQ(failureOf(Transform::regexExtract, "abc", "\\d"),
              "No match for the pattern “\\d” in the text.");
}

TEST(TextTransformsTest, BadInputGivesTheUsersSentence) {
    const std::string base64 = "The text is not valid Base64, so it cannot be decoded.";
    const std::string json = "The text is not valid JSON, so it cannot be prettified.";
    EXPECT_EQ(failureOf(Transform::base64Decode, "a"), base64);
    EXPECT_EQ(failureOf(Transform::base64Decode, "/w=="), base64);  // byte 0xFF is no UTF-8
    EXPECT_EQ(failureOf(Transform::prettifyJSON, "{\"a\":"), json);
    EXPECT_EQ(failureOf(Transform::prettifyJSON, "\"\xff\""), json);
    EXPECT_EQ(failureOf(Transform::prettifyJSON, std::string(100000, '[')), json);
    // Invalid bytes never stop the other transforms.
    EXPECT_EQ(applied(Transform::countLines, "\xff\n\xfe"), "2");
    EXPECT_EQ(applied(Transform::uppercase, "a\xff"), "A\uFFFD");
}

TEST(TextTransformsTest, AStopEndsARunawayPattern) {
    std::stop_source stop;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.request_stop();
    });
    const std::string text = std::string(40, 'a') + "!";
    EXPECT_THROW(
        TextTransforms::apply(Transform::regexReplace, text, "(a+)+$", "", stop.get_token()),
        platform::RegexStopped);
    stopper.join();
}

TEST(TextTransformsTest, TransformReadsItsParameters) {
    EXPECT_EQ(TextTransforms::transform("a-b", {{"transform", AnyCodable("regex")},
                                                {"pattern", AnyCodable("-")},
                                                {"replacement", AnyCodable("+")}}),
              "a+b");
    EXPECT_THROW(TextTransforms::transform("x", {{"transform", AnyCodable("foo")}}),
                 TextTransforms::TransformError);
}

}  // namespace
}  // namespace qivra::plugins
