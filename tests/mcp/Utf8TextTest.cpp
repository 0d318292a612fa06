#include "mcp/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace qivra::mcp {
namespace {

TEST(Utf8Text, acceptsOnlyWellFormedUtf8) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"plain ascii", true},
        {"em — dash, ⌘, 😀", true},
        {std::string("nul\0inside", 10), true},
        {"\xC3\x28", false},          // broken continuation
        {"\xC0\xAF", false},          // overlong slash
        {"\xE0\x80\xAF", false},      // overlong, three bytes
        {"\xED\xA0\x80", false},      // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xF0\x9F\x98", false},      // cut short at the end
        {"\x80", false},              // stray continuation byte
        {"\xFF", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
}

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
