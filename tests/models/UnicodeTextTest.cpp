#include "models/UnicodeText.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ScopedIcuLocale.h"

namespace qivra {
namespace {

using testing::ScopedIcuLocale;

TEST(UnicodeTextTest, CharactersAreWhatAReaderCounts) {
    // e + combining acute, a flag of two regional indicators, CR LF.
    const std::string text = "e\u0301\U0001F1E9\U0001F1EA\r\nx";
    EXPECT_EQ(unicode::characters(text),
              (std::vector<std::string>{"e\u0301", "\U0001F1E9\U0001F1EA", "\r\n", "x"}));
    EXPECT_EQ(unicode::prefix(text, 2), "e\u0301\U0001F1E9\U0001F1EA");
    EXPECT_EQ(unicode::prefix(text, 10), text);
    EXPECT_EQ(unicode::prefix("", 3), "");
}

TEST(UnicodeTextTest, UppercaseAndCapitalizing) {
    EXPECT_TRUE(unicode::isUppercase("A"));
    EXPECT_TRUE(unicode::isUppercase("\u00C9"));
    EXPECT_FALSE(unicode::isUppercase("a"));
    EXPECT_FALSE(unicode::isUppercase("1"));
    EXPECT_FALSE(unicode::isUppercase(""));
    EXPECT_EQ(unicode::capitalizingFirst("word"), "Word");
    EXPECT_EQ(unicode::capitalizingFirst("\u00E9t\u00E9"), "\u00C9t\u00E9");
    EXPECT_EQ(unicode::capitalizingFirst("\u00DF"), "SS");
    EXPECT_EQ(unicode::capitalizingFirst("iPhone"), "IPhone");
    EXPECT_EQ(unicode::capitalizingFirst(""), "");
}

TEST(UnicodeTextTest, ContainmentIgnoresCaseButNotAccents) {
    ScopedIcuLocale english("en_US");
    EXPECT_TRUE(unicode::localizedCaseInsensitiveContains("Open Editor", "EDITOR"));
    EXPECT_TRUE(unicode::localizedCaseInsensitiveContains("Open Editor", "n ed"));
    EXPECT_TRUE(unicode::localizedCaseInsensitiveContains("Caf\u00E9", "CAFE\u0301"));
    EXPECT_FALSE(unicode::localizedCaseInsensitiveContains("Cafe", "caf\u00E9"));
    EXPECT_FALSE(unicode::localizedCaseInsensitiveContains("Open Editor", "Editors"));
    EXPECT_FALSE(unicode::localizedCaseInsensitiveContains("Open Editor", ""));
    EXPECT_FALSE(unicode::localizedCaseInsensitiveContains("", "a"));
}

TEST(UnicodeTextTest, ContainmentFollowsTheLocale) {
    {
        ScopedIcuLocale turkish("tr_TR");
        // In Turkish the capital of i is İ; I belongs to dotless ı.
        EXPECT_FALSE(unicode::localizedCaseInsensitiveContains("Open Editor", "EDITOR"));
        EXPECT_TRUE(unicode::localizedCaseInsensitiveContains("Open Editor", "ED\u0130TOR"));
    }
    // The C locale stands for no preference: case is still ignored.
    ScopedIcuLocale posix("en_US_POSIX");
    EXPECT_TRUE(unicode::localizedCaseInsensitiveContains("Open Editor", "EDITOR"));
}

}  // namespace
}  // namespace qivra
