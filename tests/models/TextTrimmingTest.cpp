#include "models/TextTrimming.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qivra {
namespace {

TEST(TextTrimmingTest, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"  Hello \n", "Hello"},
        {"\t\r\nA b\v\f", "A b"},
        {"\u00A0\u3000Safari\u2028\u0085", "Safari"},
        {"\u200BZero\u200B", "\u200BZero\u200B"},  // a zero-width space is no white space
        {"Caf\u00E9 ", "Caf\u00E9"},
        {" \u00E9", "\u00E9"},
        {"", ""},
        {" \n\u2003 ", ""},
        // Invalid UTF-8 at an end stays.
        {"\xC2 x \xC2", "\xC2 x \xC2"},
        {"\xA0x", "\xA0x"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(trimmedWhitespace(text), expected);
    }
}

}  // namespace
}  // namespace qivra
