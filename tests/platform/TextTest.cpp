#include <gtest/gtest.h>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"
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

TEST(TextTest, CaseInsensitiveEqualityFoldsFully) {
    EXPECT_TRUE(equalsIgnoringCase("My Shortcut", "my shortcut"));
    EXPECT_TRUE(equalsIgnoringCase("STRASSE", "straße"));
    EXPECT_FALSE(equalsIgnoringCase("resume", "résumé"));
    EXPECT_EQ(lowercased("GPT-OSS \u00C9"), "gpt-oss \u00E9");
}

TEST(TextTest, Utf8ValidityIsStrict) {
    EXPECT_TRUE(isValidUtf8("plain ✓ 👍"));
    EXPECT_TRUE(isValidUtf8(""));
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x9C", "\x80"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(bad)));
        EXPECT_FALSE(isValidUtf8(bad));
    }
}

TEST(TextTest, ReferenceDateIsTheStartOf2001) {
    const TimePoint date = TimePoint(std::chrono::milliseconds(978307210500));
    EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(date), 10.5);
    EXPECT_EQ(dateFromReferenceSeconds(10.5), date);
    EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(dateFromReferenceSeconds(-3.25)), -3.25);
}

}  // namespace
}  // namespace qivra::platform
