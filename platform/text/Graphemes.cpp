#include "platform/text/Graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

#include "platform/text/Utf8.h"

namespace qivra::platform {

namespace {

bool isAsciiByte(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// Whether a cluster ends between text[at - 1] and text[at] whatever comes
// around them: no rule of extended grapheme clusters joins two ASCII
// characters other than CR LF, and none looks back across such a point.
// ICU then reads only the stretches around other characters, which keeps
// plain text from costing a break iterator step per byte.
bool endsBetweenAscii(std::string_view text, std::size_t at) {
    return isAsciiByte(text[at - 1]) && isAsciiByte(text[at]) &&
           !(text[at - 1] == '\r' && text[at] == '\n');
}

struct UTextCloser {
    void operator()(UText* text) const { utext_close(text); }
};

// Calls `onEnd(offset)` with the end of each cluster in order until it
// returns false.
template <typename OnEnd>
void forEachClusterEnd(std::string_view text, OnEnd onEnd) {
    // One prototype; clones are cheap and each caller gets its own.
    static const std::unique_ptr<icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<icu::BreakIterator>(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    }();
    std::unique_ptr<icu::BreakIterator> characters;  // made for the first stretch that needs it
    std::unique_ptr<UText, UTextCloser> utext;
    std::size_t start = 0;
    bool onlyAscii = true;
    for (std::size_t at = 1; at <= text.size(); ++at) {
        onlyAscii = onlyAscii && isAsciiByte(text[at - 1]);
        if (at < text.size() && !endsBetweenAscii(text, at)) continue;
        // [start, at) is one cluster when it is ASCII (a character or CR LF).
        if (onlyAscii) {
            if (!onEnd(at)) return;
        } else {
            const std::string_view stretch = text.substr(start, at - start);
            UErrorCode status = U_ZERO_ERROR;
            utext.reset(utext_openUTF8(utext.release(), stretch.data(),
                                       static_cast<int64_t>(stretch.size()), &status));
            if (!characters && prototype) characters.reset(prototype->clone());
            if (characters && U_SUCCESS(status)) characters->setText(utext.get(), status);
            if (!characters || U_FAILURE(status)) {
                if (!onEnd(at)) return;  // unreadable: the stretch counts once
            } else {
                for (int32_t end = characters->next(); end != icu::BreakIterator::DONE;
                     end = characters->next())
                    if (!onEnd(start + static_cast<std::size_t>(end))) return;
            }
        }
        start = at;
        onlyAscii = true;
    }
}

}  // namespace

std::vector<std::size_t> graphemeBoundaries(std::string_view text) {
    std::vector<std::size_t> bounds{0};
    forEachClusterEnd(text, [&](std::size_t end) {
        bounds.push_back(end);
        return true;
    });
    return bounds;
}

std::size_t graphemeCount(std::string_view text) {
    // Plain ASCII: one cluster per character, CR LF being one.
    if (isAscii(text)) {
        std::size_t crlf = 0;
        for (auto at = text.find("\r\n"); at != std::string_view::npos;
             at = text.find("\r\n", at + 2))
            ++crlf;
        return text.size() - crlf;
    }
    std::size_t count = 0;
    forEachClusterEnd(text, [&](std::size_t) {
        ++count;
        return true;
    });
    return count;
}

bool hasMoreGraphemesThan(std::string_view text, std::size_t count) {
    // Every cluster takes at least one byte.
    if (text.size() <= count) return false;
    std::size_t seen = 0;
    forEachClusterEnd(text, [&](std::size_t) { return ++seen <= count; });
    return seen > count;
}

std::string graphemePrefix(std::string_view text, std::size_t count) {
    if (text.size() <= count) return std::string(text);
    std::size_t seen = 0, prefixEnd = 0;
    bool more = false;
    forEachClusterEnd(text, [&](std::size_t end) {
        if (++seen <= count) {
            prefixEnd = end;
            return true;
        }
        more = true;
        return false;
    });
    return std::string(more ? text.substr(0, prefixEnd) : text);
}

std::string graphemesShortened(std::string_view text, std::size_t count) {
    if (!hasMoreGraphemesThan(text, count)) return std::string(text);
    return graphemePrefix(text, count) + "\u2026";
}

}  // namespace qivra::platform
