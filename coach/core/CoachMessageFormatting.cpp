#include "coach/core/CoachMessageFormatting.h"

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>

#include "coach/core/CoachText.h"

namespace tovira::CoachMessageFormatting {

namespace {

using icu::UnicodeString;

// Work limit of one match, in ICU's units of about ten thousand steps: far
// above what a megabyte of ordinary text needs, and it stops the
// backtracking of hostile input.
constexpr int32_t matchTimeLimit = 200;

constexpr std::array<std::string_view, 22> actionPhrases = {
    "Click",    "Select",    "Open",   "In the", "Name your", "Add a",  "Add an", "Press",
    "Type",     "Toggle",    "Ensure", "Verify", "Switch",    "Return", "Grant",  "Test",
    "Optional", "Would you", "After ", "Now ",   "Try ",      "Restart"};

UnicodeString unicode(std::string_view text) {
    return UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// A compiled pattern. Compiling costs far more than matching a reply, and a
// conversation formats every reply it shows, so each pattern of this file is
// compiled once, into a constant; compiled patterns are immutable, so
// matchers of one may run on several threads. Null when it did not compile.
using Pattern = std::shared_ptr<const icu::RegexPattern>;

Pattern compile(std::string_view pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    Pattern made(icu::RegexPattern::compile(unicode(pattern), 0, parseError, status));
    return U_FAILURE(status) ? nullptr : made;
}

// A matcher over `text`, which must outlive it.
std::unique_ptr<icu::RegexMatcher> matcher(const Pattern& pattern, const UnicodeString& text) {
    if (!pattern) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> result(pattern->matcher(text, status));
    if (U_FAILURE(status)) return nullptr;
    result->setTimeLimit(matchTimeLimit, status);
    return result;
}

// Every match of `pattern` replaced by `replacement` ($1, $2 name groups).
UnicodeString replacing(const UnicodeString& text, const Pattern& pattern,
                        std::string_view replacement) {
    auto regex = matcher(pattern, text);
    if (!regex) return text;
    UErrorCode status = U_ZERO_ERROR;
    UnicodeString result = regex->replaceAll(unicode(replacement), status);
    return U_FAILURE(status) ? text : result;
}

UnicodeString trimmed(const UnicodeString& text) {
    return unicode(trimmedWhitespace(utf8(text)));
}

// What "\s*\**$" removes: the asterisks that end the text and the white
// space ([\t\n\f\r\p{Z}], as ICU reads \s) before them. A scan from the end
// rather than the pattern, which ICU tries at every position of a long reply.
UnicodeString withoutTrailingAsterisks(const UnicodeString& text) {
    int32_t end = text.length();
    while (end > 0 && text.charAt(end - 1) == u'*')
        --end;
    while (end > 0) {
        const UChar32 c = text.char32At(end - 1);
        const bool space = c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r' ||
                           (U_GET_GC_MASK(c) & U_GC_Z_MASK) != 0;
        if (!space) break;
        end -= U16_LENGTH(c);
    }
    return UnicodeString(text, 0, end);
}

// Drops the lines that hold nothing but "#" marks, spaces and tabs (and at
// least one "#"); every other line stays exactly as it was.
UnicodeString withoutHashOnlyLines(const UnicodeString& text) {
    const std::string source = utf8(text);
    std::string kept;
    std::size_t at = 0;
    bool first = true;
    while (at <= source.size()) {
        auto end = source.find('\n', at);
        if (end == std::string::npos) end = source.size();
        const std::string_view line(source.data() + at, end - at);
        const bool hashOnly = line.find('#') != std::string_view::npos &&
                              line.find_first_not_of("# \t") == std::string_view::npos;
        if (!hashOnly) {
            if (!first) kept += '\n';
            kept += line;
            first = false;
        }
        at = end + 1;
    }
    return unicode(kept);
}

std::string escapedForPattern(std::string_view phrase) {
    std::string out;
    for (char c : phrase) {
        if (std::string_view("\\^$.|?*+()[]{}/-#&~").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// One pass for all action phrases glued to the text before them. Every
// phrase starts with the only capital letter it has, so no phrase starts
// inside another's match, and one pass inserts the line feeds that one pass
// per phrase, in list order, would.
const std::string& actionPhrasePattern() {
    static const std::string pattern = [] {
        std::string alternatives;
        for (std::string_view phrase : actionPhrases) {
            if (!alternatives.empty()) alternatives += '|';
            alternatives += escapedForPattern(phrase);
        }
        return "(?<=[a-zA-Z0-9!)])(" + alternatives + ")";
    }();
    return pattern;
}

UnicodeString normalized(std::string_view text) {
    UnicodeString result = unicode(text);
    result.findAndReplace(unicode("\r\n"), unicode("\n"));
    result = trimmed(result);
    result = withoutHashOnlyLines(result);
    static const Pattern stepBeforeText = compile("(?i)(Step\\s+\\d+\\s*:)([A-Za-z])");
    static const Pattern stepInLine = compile("(?<!\\n)(Step\\s+\\d+\\s*:)");
    static const Pattern numberInLine = compile("(?<!\\n)(\\d+\\.\\s)");
    static const Pattern stepAfterSentence = compile("([:.!?])(Step\\s+\\d+)");
    static const Pattern actionPhrase = compile(actionPhrasePattern());
    static const Pattern blankLines = compile("\\n{3,}");
    result = replacing(result, stepBeforeText, "$1\n\n$2");
    result = replacing(result, stepInLine, "\n\n$1\n");
    result = replacing(result, numberInLine, "\n\n$1");
    result = replacing(result, stepAfterSentence, "$1\n\n$2");
    result = replacing(result, actionPhrase, "\n$1");
    result = withoutHashOnlyLines(result);
    result = replacing(result, blankLines, "\n\n");
    return trimmed(result);
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    for (auto found = text.find(separator, at); found != std::string_view::npos;
         found = text.find(separator, at)) {
        pieces.emplace_back(text.substr(at, found - at));
        at = found + separator.size();
    }
    pieces.emplace_back(text.substr(at));
    return pieces;
}

}  // namespace

std::string normalize(std::string_view text) {
    return utf8(normalized(text));
}

std::string cleanDisplayMarkdown(std::string_view text) {
    UnicodeString result = trimmed(unicode(text));
    static const Pattern leadingHeading = compile("^\\**\\s*#+\\s*");
    static const Pattern wholeBold = compile("^\\*\\*(.+?)\\*\\*$");
    static const Pattern leadingBullet = compile("^[-*]\\s+");
    result = replacing(result, leadingHeading, "");
    result = withoutTrailingAsterisks(result);
    result = replacing(result, wholeBold, "$1");
    result = replacing(result, leadingBullet, "");
    result.findAndReplace(unicode("**"), UnicodeString());
    result.findAndReplace(unicode("__"), UnicodeString());
    return utf8(trimmed(result));
}

std::vector<std::string> blocks(std::string_view text) {
    std::vector<std::string> result;
    for (const auto& piece : split(normalize(text), "\n\n")) {
        std::string block = trimmedWhitespace(piece);
        if (!block.empty()) result.push_back(std::move(block));
    }
    return result;
}

std::optional<ProceduralContent> parseProceduralContent(std::string_view text) {
    const UnicodeString source = normalized(text);
    static const Pattern stepMarker = compile("(?i)Step\\s+(\\d+)\\s*:\\s*");
    auto regex = matcher(stepMarker, source);
    if (!regex) return std::nullopt;
    std::vector<std::pair<int32_t, int32_t>> markers;  // start, end of each match
    UErrorCode status = U_ZERO_ERROR;
    while (regex->find(status) && U_SUCCESS(status)) {
        markers.emplace_back(regex->start(status), regex->end(status));
    }
    if (U_FAILURE(status) || markers.size() < 2) return std::nullopt;

    ProceduralContent content;
    content.intro = trimmedWhitespace(utf8(UnicodeString(source, 0, markers.front().first)));
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const int32_t from = markers[i].second;
        const int32_t to = i + 1 < markers.size() ? markers[i + 1].first : source.length();
        const std::string segment = trimmedWhitespace(utf8(UnicodeString(source, from, to - from)));
        if (segment.empty()) continue;
        std::vector<std::string> lines;
        for (const auto& line : split(segment, "\n")) {
            std::string kept = trimmedWhitespace(line);
            if (!kept.empty()) lines.push_back(std::move(kept));
        }
        ProceduralStep step{cleanDisplayMarkdown(lines.front()), {}};
        for (std::size_t line = 1; line < lines.size(); ++line) {
            std::string detail = cleanDisplayMarkdown(lines[line]);
            if (!detail.empty()) step.details.push_back(std::move(detail));
        }
        content.steps.push_back(std::move(step));
    }
    if (content.steps.size() < 2) return std::nullopt;
    return content;
}

}  // namespace tovira::CoachMessageFormatting
