#include "plugins/input-text-scripts/TextTransforms.h"

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <vector>

#include "models/json/Base64.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"
#include "platform/text/JsonNesting.h"
#include "platform/text/PercentEncoding.h"
#include "platform/text/RegularExpression.h"
#include "platform/text/Utf8.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

using Transform = TextTransforms::Transform;
using TransformError = TextTransforms::TransformError;

// Deeper JSON than any document a person prettifies; refused before parsing
// so the recursive reader keeps its stack.
constexpr std::size_t jsonDepthLimit = 512;

struct Alias {
    std::string_view name;
    Transform transform;
};

constexpr Alias aliases[] = {
    {"regex", Transform::regexReplace},
    {"regexreplace", Transform::regexReplace},
    {"regexfindreplace", Transform::regexReplace},
    {"findreplace", Transform::regexReplace},
    {"replace", Transform::regexReplace},
    {"uppercase", Transform::uppercase},
    {"upper", Transform::uppercase},
    {"lowercase", Transform::lowercase},
    {"lower", Transform::lowercase},
    {"titlecase", Transform::titleCase},
    {"capitalize", Transform::titleCase},
    {"capitalized", Transform::titleCase},
    {"trim", Transform::trimWhitespace},
    {"trimwhitespace", Transform::trimWhitespace},
    {"reverse", Transform::reverse},
    {"reversetext", Transform::reverse},
    {"urlencode", Transform::urlEncode},
    {"urldecode", Transform::urlDecode},
    {"base64encode", Transform::base64Encode},
    {"base64", Transform::base64Encode},
    {"base64decode", Transform::base64Decode},
    {"countcharacters", Transform::countCharacters},
    {"countchars", Transform::countCharacters},
    {"characters", Transform::countCharacters},
    {"countwords", Transform::countWords},
    {"words", Transform::countWords},
    {"countlines", Transform::countLines},
    {"lines", Transform::countLines},
    {"sortlines", Transform::sortLines},
    {"sort", Transform::sortLines},
    {"removeduplicates", Transform::removeDuplicates},
    {"removeduplicatelines", Transform::removeDuplicates},
    {"unique", Transform::removeDuplicates},
    {"uniq", Transform::removeDuplicates},
    {"prettifyjson", Transform::prettifyJSON},
    {"json", Transform::prettifyJSON},
    {"formatjson", Transform::prettifyJSON},
    {"regexextract", Transform::regexExtract},
    {"extract", Transform::regexExtract},
};

// Reads the code point at `at` and moves past it; invalid bytes read as a
// negative value, one byte at a time.
UChar32 nextCodePoint(std::string_view text, std::size_t& at) {
    UChar32 c = 0;
    auto i = static_cast<std::int32_t>(at);
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i,
            static_cast<std::int32_t>(text.size()), c);
    at = static_cast<std::size_t>(i);
    return c;
}

bool isLineBreak(UChar32 c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

// The pieces between newline characters ("\r\n" is one); a final newline
// leaves an empty last piece.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t here = at;
        const UChar32 c = nextCodePoint(text, at);
        if (!isLineBreak(c)) continue;
        lines.push_back(text.substr(start, here - start));
        if (c == 0x0D && at < text.size() && text[at] == '\n') ++at;
        start = at;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::string joinLines(const std::vector<std::string_view>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

bool isBlank(UChar32 c) {
    return c == '\t' || u_charType(c) == U_SPACE_SEPARATOR;
}

// One line: no blanks at either end, every inner run of white space one space.
std::string tidiedLine(std::string_view line) {
    std::string out;
    bool pendingSpace = false;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t here = at;
        const UChar32 c = nextCodePoint(line, at);
        if (c >= 0 && (isBlank(c) || u_isUWhiteSpace(c))) {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        out.append(line.substr(here, at - here));
    }
    return out;
}

std::string trimmedLines(std::string_view text) {
    std::vector<std::string> lines;
    for (const auto line : splitLines(text))
        lines.push_back(tidiedLine(line));
    auto first = std::find_if(lines.begin(), lines.end(), [](auto& l) { return !l.empty(); });
    auto last = std::find_if(lines.rbegin(), lines.rend(), [](auto& l) { return !l.empty(); });
    std::string out;
    if (first == lines.end()) return out;
    for (auto line = first; line != last.base(); ++line) {
        if (line != first) out += '\n';
        out += *line;
    }
    return out;
}

std::string reversed(std::string_view text) {
    const auto bounds = platform::graphemeBoundaries(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = bounds.size() - 1; i > 0; --i)
        out.append(text.substr(bounds[i - 1], bounds[i] - bounds[i - 1]));
    return out;
}

std::string percentDecoded(std::string_view text) {
    auto decoded = platform::percentDecoded(text);
    if (!decoded || !platform::isValidUtf8(*decoded)) return std::string(text);
    return *decoded;
}

// Base64 that skips every character outside its alphabet, line breaks
// included; padding may be missing.
std::string base64Decoded(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/') digits += c;
    const char* invalid = "The text is not valid Base64, so it cannot be decoded.";
    if (digits.size() % 4 == 1) throw TransformError(invalid);
    while (digits.size() % 4 != 0)
        digits += '=';
    auto bytes = base64Decode(digits);
    if (!bytes) throw TransformError(invalid);
    std::string out(bytes->begin(), bytes->end());
    if (!platform::isValidUtf8(out)) throw TransformError(invalid);
    return out;
}

std::size_t wordCount(std::string_view text) {
    std::size_t words = 0;
    bool inWord = false;
    for (std::size_t at = 0; at < text.size();) {
        const UChar32 c = nextCodePoint(text, at);
        const bool separator = c >= 0 && (u_isUWhiteSpace(c) || isLineBreak(c));
        if (!separator && !inWord) ++words;
        inWord = !separator;
    }
    return words;
}

std::string sortedLines(std::string_view text) {
    auto lines = splitLines(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(status));
    if (U_FAILURE(status)) throw TransformError("The lines could not be sorted.");
    collator->setStrength(icu::Collator::SECONDARY);
    std::stable_sort(lines.begin(), lines.end(), [&](std::string_view a, std::string_view b) {
        UErrorCode order = U_ZERO_ERROR;
        return collator->compareUTF8(
                   icu::StringPiece(a.data(), static_cast<std::int32_t>(a.size())),
                   icu::StringPiece(b.data(), static_cast<std::int32_t>(b.size())),
                   order) == UCOL_LESS;
    });
    return joinLines(lines);
}

std::string withoutDuplicateLines(std::string_view text) {
    std::vector<std::string_view> kept;
    std::unordered_set<std::string_view> seen;
    for (const auto line : splitLines(text))
        if (seen.insert(line).second) kept.push_back(line);
    return joinLines(kept);
}

std::string prettified(std::string_view text) {
    const char* invalid = "The text is not valid JSON, so it cannot be prettified.";
    if (!platform::isValidUtf8(text) || platform::jsonNestsDeeperThan(text, jsonDepthLimit))
        throw TransformError(invalid);
    try {
        return nlohmann::json::parse(text).dump(2);
    } catch (const nlohmann::json::exception&) {
        throw TransformError(invalid);
    }
}

platform::RegularExpression compiled(std::string_view pattern) {
    if (pattern.empty())
        throw TransformError("Enter a regular expression in the Regex pattern field.");
    auto made = platform::makeRegularExpression(pattern);
    if (auto* fault = std::get_if<std::string>(&made))
        throw TransformError("The regex pattern “" + std::string(pattern) +
                             "” is not valid: " + *fault);
    return std::move(std::get<platform::RegularExpression>(made));
}

// Each word's first letter upper case and the rest lower case, words as
// ICU's root-locale word breaks find them.
std::string titleCased(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> words(
        icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return platform::uppercased(text);
    std::string out;
    icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toTitle(words.get(), icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

}  // namespace

std::optional<Transform> TextTransforms::fromRaw(std::int64_t raw) {
    if (raw < 0 || raw >= transformCount) return std::nullopt;
    return static_cast<Transform>(raw);
}

const char* TextTransforms::title(Transform transform) {
    static constexpr const char* titles[transformCount] = {
        "Regex Find & Replace", "Uppercase",     "Lowercase",         "Title Case",
        "Trim Whitespace",      "Reverse Text",  "URL Encode",        "URL Decode",
        "Base64 Encode",        "Base64 Decode", "Count Characters",  "Count Words",
        "Count Lines",          "Sort Lines",    "Remove Duplicates", "Prettify JSON",
        "Regex Extract",
    };
    return titles[static_cast<int>(transform)];
}

bool TextTransforms::usesPattern(Transform transform) {
    return transform == Transform::regexReplace || transform == Transform::regexExtract;
}

bool TextTransforms::isCount(Transform transform) {
    return transform == Transform::countCharacters || transform == Transform::countWords ||
           transform == Transform::countLines;
}

std::array<Transform, TextTransforms::transformCount> TextTransforms::allCases() {
    std::array<Transform, transformCount> all{};
    for (int i = 0; i < transformCount; ++i)
        all[i] = static_cast<Transform>(i);
    return all;
}

std::optional<Transform> TextTransforms::named(std::string_view name) {
    std::string normalised;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t here = at;
        const UChar32 c = nextCodePoint(name, at);
        if (c < 0 || !u_isalnum(c)) continue;
        normalised += platform::lowercased(name.substr(here, at - here));
    }
    for (const auto& alias : aliases)
        if (alias.name == normalised) return alias.transform;
    if (normalised.empty() || normalised.size() > 18 ||
        normalised.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return fromRaw(std::stoll(normalised));
}

std::optional<Transform> TextTransforms::resolvedTransform(const AnyCodableMap& data) {
    if (auto raw = firstInteger(data, {"actionType"})) return fromRaw(*raw);
    if (auto name = stringParameter(data, "transform"); name && !name->empty()) return named(*name);
    if (auto raw = firstInteger(data, {"transform"})) return fromRaw(*raw);
    return Transform::regexReplace;
}

std::string TextTransforms::apply(Transform transform, std::string_view text,
                                  std::string_view pattern, std::string_view replacement,
                                  std::stop_token stop) {
    switch (transform) {
        case Transform::uppercase:
            return platform::uppercased(text);
        case Transform::lowercase:
            return platform::lowercased(text);
        case Transform::titleCase:
            return titleCased(text);
        case Transform::trimWhitespace:
            return trimmedLines(text);
        case Transform::reverse:
            return reversed(text);
        case Transform::urlEncode:
            return platform::percentEncoded(text, platform::urlQueryAllowed);
        case Transform::urlDecode:
            return percentDecoded(text);
        case Transform::base64Encode:
            return base64Encode(Bytes(text.begin(), text.end()));
        case Transform::base64Decode:
            return base64Decoded(text);
        case Transform::countCharacters:
            return std::to_string(platform::graphemeCount(text));
        case Transform::countWords:
            return std::to_string(wordCount(text));
        case Transform::countLines:
            return std::to_string(splitLines(text).size());
        case Transform::sortLines:
            return sortedLines(text);
        case Transform::removeDuplicates:
            return withoutDuplicateLines(text);
        case Transform::prettifyJSON:
            return prettified(text);
        case Transform::regexReplace:
        case Transform::regexExtract: {
            const auto expression = compiled(pattern);
            try {
                if (transform == Transform::regexReplace)
                    return expression.replacingAll(text, replacement, stop);
                if (auto match = expression.firstMatch(text, stop)) return *match;
            } catch (const platform::RegexFailed& fault) {
                throw TransformError("The regex pattern “" + std::string(pattern) +
                                     "” could not be applied: " + fault.what());
            }
            throw TransformError("No match for the pattern “" + std::string(pattern) +
                                 "” in the text.");
        }
    }
    throw TransformError("Unknown text transform. Choose a transform from the menu.");
}

std::string TextTransforms::transform(std::string_view text, const AnyCodableMap& data,
                                      std::stop_token stop) {
    const auto resolved = resolvedTransform(data);
    if (!resolved)
        throw TransformError("Unknown text transform. Choose a transform from the menu.");
    return apply(*resolved, text, stringParameter(data, "pattern").value_or(""),
                 stringParameter(data, "replacement").value_or(""), std::move(stop));
}

}  // namespace qivra::plugins
