#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Encodings.h"
#include "platform/text/Graphemes.h"
#include "platform/text/RtfText.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"
#include "platform/text/WholeNumber.h"
#include "platform/time/ReferenceDate.h"

namespace qivra::platform {
namespace {

TEST(TextTest, TrimmingRemovesUnicodeWhiteSpaceOnly) {
    EXPECT_EQ(trimmedWhitespace("  \t my shortcut \n"), "my shortcut");
    EXPECT_EQ(trimmedWhitespace("\u00A0\u3000x\u2028"), "x");  // no-break, ideographic, line sep
    EXPECT_EQ(trimmedWhitespace(" \xFF "), "\xFF");
    EXPECT_EQ(trimmedWhitespace("   "), "");
    EXPECT_EQ(trimmedBlanks(" \tline\n "), "line\n");
}

TEST(TextTest, GraphemesCountWhatAReaderSees) {
    const std::string combined = "e\u0301x";  // é as e + combining acute, then x
    EXPECT_EQ(graphemeBoundaries(combined), (std::vector<std::size_t>{0, 3, 4}));
    EXPECT_EQ(graphemeCount(combined), 2u);
    EXPECT_EQ(graphemeCount("👍🏽👨‍👩‍👧"), 2u);
    EXPECT_EQ(graphemeCount(""), 0u);
    EXPECT_EQ(graphemePrefix(combined, 1), "e\u0301");
    EXPECT_EQ(graphemePrefix("ab", 5), "ab");
}

// Cluster ends as ICU finds them reading the whole text at once.
std::vector<std::size_t> icuBoundaries(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    UText* utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    characters->setText(utext, status);
    std::vector<std::size_t> bounds{0};
    for (int32_t at = characters->next(); at != icu::BreakIterator::DONE; at = characters->next())
        bounds.push_back(static_cast<std::size_t>(at));
    utext_close(utext);
    return bounds;
}

TEST(TextTest, GraphemesAgreeWithReadingTheWholeText) {
    // ASCII beside marks, joiners, prepended and spacing marks, CR LF runs,
    // keycaps, flags, Hangul jamo, conjuncts and bytes that are not UTF-8.
    const std::string texts[] = {
        "plain ASCII, with punctuation!",
        "\r\n\r\r\n\n a\r\nb\n\r",
        "cafe\u0301 au lait\u0308\u0301 x\u0300",
        "1\uFE0F\u20E3 #\uFE0F\u20E3 keycaps",
        "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1EFa flags",
        "a\u200D\U0001F44D b\U0001F468\u200D\U0001F469\u200D\U0001F467 ok \U0001F44D\U0001F3FD.",
        "x\u0600a \u0600\u0600b prepended",
        "\u0915\u094D\u0937a \u0915\u093F spacing",
        "\u1100\u1161\u11A8a\uAC00\u11A8 jamo",
        "ab\xFF\xFE"
        "cd\xE2\x9C e\x80\u0301",
        "\u00E9\u00E9\u00E9",
        "\u0301starts with a mark",
        std::string(200, 'z') + "e\u0301" + std::string(100, 'y') + "\r\n",
        // All ASCII, CR LF across the first 64-byte block's end and at the text's end.
        std::string(63, 'q') + "\r\n" + std::string(70, 'w') + "\r\r\n\n\r\n",
        std::string(130, 'v') + "\r",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(::testing::PrintToString(text));
        const auto expected = icuBoundaries(text);
        const std::size_t count = expected.size() - 1;
        EXPECT_EQ(graphemeBoundaries(text), expected);
        EXPECT_EQ(graphemeCount(text), count);
        for (std::size_t n = 0; n <= count + 1; ++n) {
            EXPECT_EQ(hasMoreGraphemesThan(text, n), n < count) << n;
            EXPECT_EQ(graphemePrefix(text, n), text.substr(0, expected[std::min(n, count)])) << n;
        }
    }
}

TEST(TextTest, CaseInsensitiveEqualityFoldsFully) {
    EXPECT_TRUE(equalsIgnoringCase("My Shortcut", "my shortcut"));
    EXPECT_TRUE(equalsIgnoringCase("STRASSE", "straße"));
    EXPECT_FALSE(equalsIgnoringCase("resume", "résumé"));
    EXPECT_EQ(lowercased("GPT-OSS \u00C9"), "gpt-oss \u00E9");
}

TEST(TextTest, Utf8ValidityIsStrict) {
    EXPECT_TRUE(isValidUtf8("plain ✓ 👍"));
    EXPECT_TRUE(isValidUtf8(""));
    EXPECT_TRUE(isValidUtf8(std::string(37, 'a') + "✓" + std::string(9, 'b')));
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x9C", "\x80"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(bad)));
        EXPECT_FALSE(isValidUtf8(bad));
        // Behind and between long ASCII runs, at offsets across the first two 64-byte blocks.
        for (std::size_t before = 1; before <= 140; before += 3)
            EXPECT_FALSE(isValidUtf8(std::string(before, 'a') + bad + std::string(11, 'z')));
    }
}

TEST(TextTest, AsciiIsEveryByteBelow0x80) {
    EXPECT_TRUE(isAscii(""));
    EXPECT_TRUE(isAscii(std::string(200, '\x7F') + "\t\r\n"));
    for (const char* other : {"\x80", "\xFF", "\u00E9"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(other)));
        EXPECT_FALSE(isAscii(other));
        // In, behind and between 64-byte blocks.
        for (std::size_t before = 0; before <= 140; before += 7)
            EXPECT_FALSE(isAscii(std::string(before, 'a') + other + std::string(before % 3, 'z')));
    }
}

TEST(TextTest, LegacyEncodingsDecodeOrRefuse) {
    EXPECT_EQ(decodedToUtf8("caf\x8e", "macintosh"), "caf\u00e9");
    EXPECT_EQ(decodedToUtf8("\x80", "windows-1252"), "\u20ac");
    EXPECT_EQ(decodedToUtf8("\xe9", "ISO-8859-1"), "\u00e9");
    EXPECT_EQ(decodedToUtf8("x", "no-such-encoding"), std::nullopt);
}

TEST(TextTest, RtfPlainText) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}{\\colortbl;\\red0;}\\f0 caf\\'e9 "
         "\\u8364? \\uc0\\u55357\\u56832 x\\par y\\tab z}",
         "caf\u00e9 \u20ac \U0001F600x\ny\tz"},
        {"{\\rtf1 a\\{b\\}\\\\c{\\*\\unknown hidden} d\\~e}", "a{b}\\c d\u00a0e"},
        {"{\\rtf1 line one\r\nline\\line two}", "line oneline\ntwo"},
        {"{\\rtf1 \\u-3913?}", "\uf0b7"},  // negative: a code unit above 32767
        {"{\\rtf1 cut\\'e", "cut"},        // truncated escape, unclosed group
        {"plain text", std::nullopt},
        {"{\\rtf1" + std::string(600, '{') + "deep", std::nullopt},
    };
    for (const auto& [rtf, text] : cases)
        EXPECT_EQ(plainTextOfRtf(rtf), text) << rtf;
}

TEST(TextTest, ReferenceDateIsTheStartOf2001) {
    const TimePoint date = TimePoint(std::chrono::milliseconds(978307210500));
    EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(date), 10.5);
    EXPECT_EQ(dateFromReferenceSeconds(10.5), date);
    EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(dateFromReferenceSeconds(-3.25)), -3.25);
}

TEST(TextTest, WholeNumbersAreDigitsWithAtMostOneSignAndNothingElse) {
    EXPECT_EQ(wholeNumber<int>("42"), 42);
    EXPECT_EQ(wholeNumber<int>("+42"), 42);
    EXPECT_EQ(wholeNumber<int>("-42"), -42);
    EXPECT_EQ(wholeNumber<int>("007"), 7);
    EXPECT_EQ(wholeNumber<std::uint32_t>("4294967295"), 4294967295u);
    for (const char* refused : {"", "+", "-", "++1", "+-1", "-+1", " 1", "1 ", "1x", "0x10", "1.0",
                                "1e3", "\xef\xbc\x91"})
        EXPECT_EQ(wholeNumber<int>(refused), std::nullopt) << refused;
    EXPECT_EQ(wholeNumber<std::uint32_t>("-1"), std::nullopt);
    EXPECT_EQ(wholeNumber<std::uint32_t>("4294967296"), std::nullopt);
    EXPECT_EQ(wholeNumber<std::int64_t>("-9223372036854775808"), INT64_MIN);
}

}  // namespace
}  // namespace qivra::platform
