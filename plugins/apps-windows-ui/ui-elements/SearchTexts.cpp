#include "plugins/apps-windows-ui/ui-elements/SearchTexts.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <initializer_list>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Trim.h"

namespace qivra::plugins {

namespace {

struct SynonymRow {
    std::initializer_list<std::string_view> titles;
    std::initializer_list<std::string_view> variants;
};

const std::array<SynonymRow, 5>& synonymRows() {
    static const std::array<SynonymRow, 5> rows{{
        {{"+", "plus", "add", "addition"}, {"+", "plus", "add", "addition"}},
        {{"-", "\u2212", "minus", "subtract", "subtraction"},
         {"-", "\u2212", "minus", "subtract", "subtraction"}},
        {{"*", "\u00d7", "x", "multiply", "times", "multiplication"},
         {"*", "\u00d7", "multiply", "times"}},
        {{"/", "\u00f7", "divide", "division"}, {"/", "\u00f7", "divide"}},
        {{"=", "equals", "equal"}, {"=", "equals", "equal"}},
    }};
    return rows;
}

bool oneCharacter(std::string_view text) {
    return !text.empty() && !platform::hasMoreGraphemesThan(text, 1);
}

bool isNumeric(std::string_view character) {
    UChar32 c = 0;
    std::int32_t at = 0;
    U8_NEXT(character.data(), at, static_cast<std::int32_t>(character.size()), c);
    if (c < 0) return false;
    const auto type = u_charType(c);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

}  // namespace

std::string foldedTitle(std::string_view title) {
    return platform::lowercased(platform::trimmedWhitespace(title));
}

std::string_view firstWord(std::string_view text) {
    const auto start = text.find_first_not_of(" (");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_first_of(" (", start) - start);
}

std::vector<std::string> queryVariants(std::string_view title) {
    const std::string trimmed = platform::trimmedWhitespace(title);
    if (trimmed.empty()) return {};
    std::vector<std::string> variants{trimmed};
    const std::string lower = platform::lowercased(trimmed);
    for (const auto& row : synonymRows())
        if (std::find(row.titles.begin(), row.titles.end(), lower) != row.titles.end()) {
            for (const auto variant : row.variants)
                variants.emplace_back(variant);
            break;
        }
    std::vector<std::string> unique, seen;
    for (auto& variant : variants) {
        std::string lowered = platform::lowercased(variant);
        if (std::find(seen.begin(), seen.end(), lowered) != seen.end()) continue;
        seen.push_back(std::move(lowered));
        unique.push_back(std::move(variant));
    }
    return unique;
}

bool textsMatch(const std::vector<std::string>& texts, std::string_view query) {
    const auto variants = queryVariants(query);
    if (variants.empty()) return false;
    std::vector<std::string> folded;
    for (const auto& variant : variants)
        folded.push_back(platform::foldedCase(variant));
    for (const auto& text : texts) {
        const std::string trimmed = platform::trimmedWhitespace(text);
        if (trimmed.empty()) continue;
        const std::string foldedText = platform::foldedCase(trimmed);
        for (std::size_t i = 0; i < variants.size(); ++i) {
            if (oneCharacter(variants[i])) {
                if (foldedText == folded[i]) return true;
            } else if (foldedText.find(folded[i]) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

bool isFindQuery(std::string_view title) {
    const std::string text = foldedTitle(title);
    return text.starts_with("find") || text.starts_with("search");
}

bool isSpellingOrWrapQuery(std::string_view title) {
    const std::string text = foldedTitle(title);
    return text.find("spelling") != std::string::npos ||
           text.find("grammar") != std::string::npos || text.find("wrap") != std::string::npos;
}

bool isCalculatorQuery(std::string_view title) {
    const std::string text = foldedTitle(title);
    if (oneCharacter(text)) {
        for (const std::string_view sign :
             {"+", "-", "\u2212", "*", "/", "=", "\u00d7", "\u00f7", ".", "%"})
            if (text == sign) return true;
        return isNumeric(text);
    }
    for (const std::string_view word : {"plus", "add", "minus", "subtract", "multiply", "times",
                                        "divide", "equals", "equal", "clear"})
        if (text == word) return true;
    return false;
}

bool isOutputVolumeQuery(std::string_view title) {
    const std::string text = foldedTitle(title);
    return !text.empty() && (text.find("volume") != std::string::npos || text == "output" ||
                             text.starts_with("output vol"));
}

}  // namespace qivra::plugins
