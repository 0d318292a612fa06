#include "coach/views/CoachInlineMarkdown.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "coach/core/CoachMessageFormatting.h"
#include "platform/text/Utf8.h"

namespace tovira::CoachInlineMarkdown {
namespace {

constexpr std::string_view kOpen = "<span style=\"white-space:pre-wrap\">";
constexpr std::string_view kClose = "</span>";
// Deeper nesting than this is shown literally, so hostile input cannot
// exhaust the stack.
constexpr int kMaxDepth = 16;
// Longer link texts and addresses are not links; this bounds the scans for
// a closing bracket or parenthesis.
constexpr std::size_t kMaxLinkText = 1000;
constexpr std::size_t kMaxLinkAddress = 2048;

void appendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (const char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                if (attribute) {
                    out += "&quot;";
                    break;
                }
                [[fallthrough]];
            default:
                out += c;
        }
    }
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isAsciiPunctuation(char c) {
    return std::ispunct(static_cast<unsigned char>(c)) != 0;
}
bool isWordChar(char c) {
    // Bytes of multi-byte characters count as word characters, so "_" inside
    // a non-ASCII word stays literal too.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           (static_cast<unsigned char>(c) & 0x80);
}

std::size_t runLength(std::string_view s, std::size_t at) {
    std::size_t end = at;
    while (end < s.size() && s[end] == s[at])
        ++end;
    return end - at;
}

struct Output {
    std::string rich;
    std::string plain;
    void text(std::string_view t) {
        appendEscaped(rich, t, false);
        plain += t;
    }
    void tag(std::string_view t) { rich += t; }
};

// Searches of one text range that found nothing; a later search of the same
// kind from further on cannot find anything either, which keeps hostile runs
// of unclosed markers linear.
struct FailedSearches {
    std::array<bool, 4> emphasis[2] = {};  // by marker ('*', '_') and run length 1..3
    std::array<bool, 17> codeSpan = {};    // by backtick run length 1..16
    bool bracket = false;
};

// The start of the backtick run of exactly `run` ticks that closes a code
// span opened before `from`, or npos.
std::size_t findCodeSpanEnd(std::string_view s, std::size_t from, std::size_t run,
                            FailedSearches& failed) {
    const bool cached = run < failed.codeSpan.size();
    if (cached && failed.codeSpan[run]) return std::string_view::npos;
    for (std::size_t j = from; j < s.size();) {
        if (s[j] != '`') {
            ++j;
            continue;
        }
        const std::size_t length = runLength(s, j);
        if (length == run) return j;
        j += length;
    }
    if (cached) failed.codeSpan[run] = true;
    return std::string_view::npos;
}

class Parser {
public:
    explicit Parser(Output& out) : out_(out) {}

    void parse(std::string_view s, int depth, bool inLink) {
        FailedSearches failed;
        std::size_t literalStart = 0;
        std::size_t i = 0;
        const auto flush = [&](std::size_t upTo) {
            if (upTo > literalStart) out_.text(s.substr(literalStart, upTo - literalStart));
        };
        while (i < s.size()) {
            const char c = s[i];
            if (c == '\\' && i + 1 < s.size() && isAsciiPunctuation(s[i + 1])) {
                flush(i);
                literalStart = i + 1;  // the escaped character shows, the backslash not
                i += 2;
                continue;
            }
            if (c == '`') {
                const std::size_t run = runLength(s, i);
                const std::size_t close = findCodeSpanEnd(s, i + run, run, failed);
                if (close == std::string_view::npos) {
                    i += run;
                    continue;
                }
                flush(i);
                std::string_view code = s.substr(i + run, close - i - run);
                if (code.size() >= 2 && code.front() == ' ' && code.back() == ' ' &&
                    code.find_first_not_of(' ') != std::string_view::npos)
                    code = code.substr(1, code.size() - 2);
                out_.tag("<code>");
                out_.text(code);
                out_.tag("</code>");
                i = close + run;
                literalStart = i;
                continue;
            }
            if (c == '[' && !inLink && depth < kMaxDepth && !failed.bracket) {
                const std::size_t end = tryLink(s, i, depth, failed, [&] { flush(i); });
                if (end != std::string_view::npos) {
                    i = end;
                    literalStart = i;
                    continue;
                }
                ++i;
                continue;
            }
            if ((c == '*' || c == '_') && depth < kMaxDepth) {
                const std::size_t run = runLength(s, i);
                const std::size_t end =
                    tryEmphasis(s, i, run, depth, inLink, failed, [&] { flush(i); });
                if (end != std::string_view::npos) {
                    i = end;
                    literalStart = i;
                    continue;
                }
                i += run;
                continue;
            }
            ++i;
        }
        flush(s.size());
    }

private:
    // The position after "[text](address)" when it is a link that may be
    // shown; a well-formed link to another scheme is kept literally, as
    // written. npos when this is no link at all.
    template <typename Flush>
    std::size_t tryLink(std::string_view s, std::size_t open, int depth, FailedSearches& failed,
                        Flush flush) {
        std::size_t close = std::string_view::npos;
        int nesting = 0;
        const std::size_t limit = std::min(s.size(), open + 1 + kMaxLinkText);
        bool reachedEnd = true;
        for (std::size_t j = open + 1; j < s.size(); ++j) {
            if (j >= limit) {
                reachedEnd = false;
                break;
            }
            if (s[j] == '\\' && j + 1 < s.size()) {
                ++j;
            } else if (s[j] == '[') {
                ++nesting;
            } else if (s[j] == ']') {
                if (nesting == 0) {
                    close = j;
                    break;
                }
                --nesting;
            }
        }
        if (close == std::string_view::npos) {
            if (reachedEnd && nesting == 0) failed.bracket = true;
            return std::string_view::npos;
        }
        if (close + 1 >= s.size() || s[close + 1] != '(') return std::string_view::npos;
        // Links do not nest: the inner one is the link, the outer brackets text.
        if (s.substr(open + 1, close - open - 1).find("](") != std::string_view::npos)
            return std::string_view::npos;
        std::size_t end = std::string_view::npos;
        int parens = 0;
        for (std::size_t j = close + 2; j < s.size() && j < close + 2 + kMaxLinkAddress; ++j) {
            const char c = s[j];
            if (isSpace(c) || c == '<') return std::string_view::npos;
            if (c == '\\' && j + 1 < s.size()) {
                ++j;
            } else if (c == '(') {
                ++parens;
            } else if (c == ')') {
                if (parens == 0) {
                    end = j;
                    break;
                }
                --parens;
            }
        }
        if (end == std::string_view::npos || end == close + 2) return std::string_view::npos;
        flush();
        const std::string_view address = s.substr(close + 2, end - close - 2);
        if (!isOpenableLink(address)) {
            out_.text(s.substr(open, end + 1 - open));
            return end + 1;
        }
        out_.tag("<a href=\"");
        appendEscaped(out_.rich, address, true);
        out_.tag("\">");
        parse(s.substr(open + 1, close - open - 1), depth + 1, true);
        out_.tag("</a>");
        return end + 1;
    }

    template <typename Flush>
    std::size_t tryEmphasis(std::string_view s, std::size_t at, std::size_t run, int depth,
                            bool inLink, FailedSearches& failed, Flush flush) {
        const char marker = s[at];
        const std::size_t length = std::min<std::size_t>(run, 3);
        const std::size_t after = at + run;
        // An opener is followed by a visible character; "_" also needs no
        // word character before it (snake_case stays as written).
        if (after >= s.size() || isSpace(s[after])) return std::string_view::npos;
        if (marker == '_' && at > 0 && isWordChar(s[at - 1])) return std::string_view::npos;
        if (run > 3) return std::string_view::npos;
        bool& searchFailed = failed.emphasis[marker == '_'][length];
        if (searchFailed) return std::string_view::npos;
        std::size_t close = std::string_view::npos;
        for (std::size_t j = after; j < s.size();) {
            const char c = s[j];
            if (c == '\\' && j + 1 < s.size()) {
                j += 2;
                continue;
            }
            if (c == '`') {
                const std::size_t ticks = runLength(s, j);
                const std::size_t end = findCodeSpanEnd(s, j + ticks, ticks, failed);
                j = end == std::string_view::npos ? j + ticks : end + ticks;
                continue;
            }
            if (c != marker) {
                ++j;
                continue;
            }
            const std::size_t closeRun = runLength(s, j);
            const bool rightFlanking =
                !isSpace(s[j - 1]) &&
                (marker != '_' || j + closeRun >= s.size() || !isWordChar(s[j + closeRun]));
            if (closeRun == length && rightFlanking) {
                close = j;
                break;
            }
            j += closeRun;
        }
        if (close == std::string_view::npos) {
            searchFailed = true;
            return std::string_view::npos;
        }
        flush();
        static constexpr std::string_view opens[] = {"", "<i>", "<b>", "<b><i>"};
        static constexpr std::string_view closes[] = {"", "</i>", "</b>", "</i></b>"};
        out_.tag(opens[length]);
        parse(s.substr(after, close - after), depth + 1, inLink);
        out_.tag(closes[length]);
        return close + length;
    }

    Output& out_;
};

bool hasVisibleText(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return !isSpace(c); });
}

std::string withoutMarks(std::string text) {
    for (const std::string_view mark : {"**", "__", "`"}) {
        std::string kept;
        kept.reserve(text.size());
        for (std::size_t at = 0; at < text.size();) {
            if (text.compare(at, mark.size(), mark) == 0) {
                at += mark.size();
            } else {
                kept += text[at++];
            }
        }
        text = std::move(kept);
    }
    return text;
}

std::string_view trimmedEnd(std::string_view text) {
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

CoachStyledText parsed(std::string_view cleaned) {
    Output out;
    out.tag(kOpen);
    Parser(out).parse(cleaned, 0, false);
    out.tag(kClose);
    return {std::move(out.rich), std::move(out.plain)};
}

}  // namespace

CoachStyledText verbatim(std::string_view text) {
    const std::string repaired = qivra::platform::repairedUtf8(text);
    Output out;
    out.tag(kOpen);
    out.text(repaired);
    out.tag(kClose);
    return {std::move(out.rich), std::move(out.plain)};
}

CoachStyledText convert(std::string_view text) {
    const std::string normalized = CoachMessageFormatting::normalize(text);
    const std::string cleaned =
        qivra::platform::repairedUtf8(CoachMessageFormatting::cleanDisplayMarkdown(normalized));
    // Cleaning drops trailing asterisks, which would leave a closing "*now*"
    // open; the asterisk comes back when it closes an emphasis.
    const std::string_view ending = trimmedEnd(normalized);
    if (ending.size() >= 2 && ending.back() == '*' && ending[ending.size() - 2] != '*' &&
        !isSpace(ending[ending.size() - 2]) && !cleaned.empty() &&
        cleaned.back() == ending[ending.size() - 2]) {
        CoachStyledText closed = parsed(cleaned + '*');
        if (!closed.plainText.empty() && closed.plainText.back() != '*' &&
            hasVisibleText(closed.plainText))
            return closed;
    }
    CoachStyledText result = parsed(cleaned);
    if (hasVisibleText(result.plainText)) return result;
    return verbatim(withoutMarks(cleaned));
}

bool isOpenableLink(std::string_view url) {
    const auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    const bool control = std::any_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    return !control && (startsWith("http://") || startsWith("https://") || startsWith("mailto:"));
}

}  // namespace tovira::CoachInlineMarkdown
