#include "platform/text/RtfText.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <vector>

#include "platform/text/Encodings.h"

namespace qivra::platform {

namespace {

constexpr std::size_t maxDepth = 512;

// Groups whose text is not part of the document's text.
const std::set<std::string_view>& skippedDestinations() {
    static const std::set<std::string_view> names = {
        "fonttbl",
        "colortbl",
        "stylesheet",
        "info",
        "pict",
        "header",
        "footer",
        "headerl",
        "headerr",
        "footerl",
        "footerr",
        "listtable",
        "listoverridetable",
        "revtbl",
        "rsidtbl",
        "generator",
        "xmlnstbl",
        "themedata",
        "colorschememapping",
        "datastore",
        "latentstyles",
        "object",
        "fldinst",
        "filetbl",
        "pgdsctbl",
        "mmathPr",
        "operator",
        "author",
        "bkmkstart",
        "bkmkend",
        "nonshppict",
        "shpinst",
    };
    return names;
}

void appendCodePoint(std::string& out, UChar32 codePoint) {
    char buffer[4];
    std::int32_t length = 0;
    UBool error = false;
    U8_APPEND(buffer, length, 4, codePoint, error);
    if (!error) out.append(buffer, static_cast<std::size_t>(length));
}

struct Group {
    bool skip = false;
    int unicodeSkip = 1;  // characters standing in for each \u character
};

}  // namespace

std::optional<std::string> plainTextOfRtf(std::string_view rtf) {
    if (!rtf.starts_with("{\\rtf")) return std::nullopt;
    std::vector<Group> groups;
    Group state;
    std::string out;
    int fallbackToSkip = 0;     // stand-in characters after a \u still to drop
    UChar32 highSurrogate = 0;  // the first half of a pair given as two \u
    auto emit = [&](std::string_view text) {
        if (fallbackToSkip > 0) {
            --fallbackToSkip;
            return;
        }
        if (!state.skip) out += text;
    };
    std::size_t at = 0;
    while (at < rtf.size()) {
        const char c = rtf[at++];
        if (c == '{') {
            if (groups.size() == maxDepth) return std::nullopt;
            groups.push_back(state);
            fallbackToSkip = 0;
        } else if (c == '}') {
            if (groups.empty()) break;
            state = groups.back();
            groups.pop_back();
            fallbackToSkip = 0;
        } else if (c == '\r' || c == '\n') {
            continue;
        } else if (c != '\\') {
            emit(std::string_view(&rtf[at - 1], 1));
        } else if (at < rtf.size()) {
            const char symbol = rtf[at++];
            if (symbol == '\\' || symbol == '{' || symbol == '}') {
                emit(std::string_view(&rtf[at - 1], 1));
            } else if (symbol == '\'') {
                unsigned value = 0;
                if (at + 2 > rtf.size()) break;
                const char* end = rtf.data() + at + 2;
                if (std::from_chars(rtf.data() + at, end, value, 16).ptr != end) continue;
                at += 2;
                const char byte = static_cast<char>(value);
                emit(decodedToUtf8(std::string_view(&byte, 1), "windows-1252").value_or(""));
            } else if (symbol == '*') {
                state.skip = true;
            } else if (symbol == '~') {
                emit("\u00a0");
            } else if (symbol == '_') {
                emit("\u2011");
            } else if (symbol == '\r' || symbol == '\n') {
                emit("\n");
            } else if (std::isalpha(static_cast<unsigned char>(symbol))) {
                const std::size_t wordStart = at - 1;
                while (at < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[at])))
                    ++at;
                const std::string_view word = rtf.substr(wordStart, at - wordStart);
                std::optional<long> parameter;
                const std::size_t numberStart = at;
                if (at < rtf.size() && rtf[at] == '-') ++at;
                while (at < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[at])) &&
                       at - numberStart < 10)
                    ++at;
                long number = 0;
                if (at > numberStart &&
                    std::from_chars(rtf.data() + numberStart, rtf.data() + at, number).ec ==
                        std::errc())
                    parameter = number;
                if (at < rtf.size() && rtf[at] == ' ') ++at;  // the delimiter
                if (word == "par" || word == "line") {
                    emit("\n");
                } else if (word == "tab") {
                    emit("\t");
                } else if (word == "uc" && parameter) {
                    state.unicodeSkip = static_cast<int>(std::clamp(*parameter, 0L, 16L));
                } else if (word == "u" && parameter) {
                    auto unit =
                        static_cast<UChar32>(*parameter < 0 ? *parameter + 65536 : *parameter);
                    if (U16_IS_LEAD(unit)) {
                        highSurrogate = unit;
                    } else {
                        if (U16_IS_TRAIL(unit) && highSurrogate)
                            unit = U16_GET_SUPPLEMENTARY(highSurrogate, unit);
                        highSurrogate = 0;
                        if (!state.skip && unit >= 0 && unit <= 0x10FFFF && !U_IS_SURROGATE(unit))
                            appendCodePoint(out, unit);
                    }
                    fallbackToSkip = state.unicodeSkip;
                } else if (skippedDestinations().contains(word)) {
                    state.skip = true;
                }
            }
        }
    }
    return out;
}

}  // namespace qivra::platform
