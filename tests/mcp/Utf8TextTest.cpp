#include "mcp/Utf8Text.h"

#include <gtest/gtest.h>

namespace qivra::mcp {
namespace {

TEST(Utf8Text, trimsUnicodeWhitespaceAndLineBreaksAtBothEnds) {
    EXPECT_EQ(trimWhitespace("  {\"a\": 1}\r"), "{\"a\": 1}");
    EXPECT_EQ(trimWhitespace("\t\xC2\xA0x y\xE2\x80\xA8\xE3\x80\x80"),
              "x y");  // NBSP, LS, ideographic
    EXPECT_EQ(trimWhitespace(" \r\n\t "), "");
    EXPECT_EQ(trimWhitespace("é"), "é");  // a two-byte letter is kept whole
}

TEST(Utf8Text, countsCharactersNotBytes) {
    EXPECT_EQ(characterCount("abc"), 3u);
    EXPECT_EQ(characterCount("ééééé"), 5u);
    EXPECT_EQ(characterCount("😀"), 1u);
}

}  // namespace
}  // namespace qivra::mcp
