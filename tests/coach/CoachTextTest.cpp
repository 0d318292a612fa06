#include <gtest/gtest.h>

#include "coach/core/CoachText.h"

namespace tovira {
namespace {

TEST(CoachText, TrimsUnicodeSpaceAndLineBreaks) {
    EXPECT_EQ(trimmed(" \t\n\u00A0\u2028 key \u3000\r\n"), "key");
    EXPECT_EQ(trimmed("   "), "");
    EXPECT_EQ(trimmed("a b"), "a b");
}

TEST(CoachText, CountsAndCutsWholeCharacters) {
    // "e" + combining acute, a flag (two code points), a family emoji (ZWJ).
    const std::string text = "e\u0301\U0001F1E9\U0001F1EA\U0001F468\u200D\U0001F469x";
    EXPECT_EQ(characterCount(text), 4u);
    EXPECT_EQ(characterPrefix(text, 2), "e\u0301\U0001F1E9\U0001F1EA");
    EXPECT_EQ(characterPrefix(text, 0), "");
    EXPECT_EQ(characterPrefix(text, 99), text);
    EXPECT_EQ(characterCount(""), 0u);
}

TEST(CoachText, ValidatesUTF8AndLowercasesUnicode) {
    EXPECT_TRUE(isValidUTF8("caf\u00E9"));
    EXPECT_FALSE(isValidUTF8("caf\xE9"));
    EXPECT_FALSE(isValidUTF8("\xC0\x80"));  // overlong NUL
    EXPECT_EQ(lowercased("GPT-OSS \u00C9"), "gpt-oss \u00E9");
}

}  // namespace
}  // namespace tovira
