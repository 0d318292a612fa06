#include "coach/core/CoachText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>

namespace tovira {

namespace {

// Reads the code point that ends just before `end`.
UChar32 previousCodePoint(std::string_view text, int32_t& end) {
    UChar32 c = 0;
    U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), 0, end, c);
    return c;
}

UChar32 nextCodePoint(std::string_view text, int32_t& start) {
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), start, static_cast<int32_t>(text.size()),
            c);
    return c;
}

bool isSpaceOrBreak(UChar32 c) {
    return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

// Calls `visit(boundary)` for each grapheme boundary after the start, in
// UTF-16 units of `text`, until it returns false.
template <class Visit>
void forEachBoundary(const icu::UnicodeString& text, Visit visit) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        // Without break data, fall back to code points.
        for (int32_t i = 0; i < text.length();) {
            i = text.moveIndex32(i, 1);
            if (!visit(i)) return;
        }
        return;
    }
    breaks->setText(text);
    for (int32_t b = breaks->next(); b != icu::BreakIterator::DONE; b = breaks->next()) {
        if (!visit(b)) return;
    }
}

}  // namespace

std::string trimmed(std::string_view text) {
    int32_t start = 0;
    const auto size = static_cast<int32_t>(text.size());
    while (start < size) {
        int32_t next = start;
        if (!isSpaceOrBreak(nextCodePoint(text, next))) break;
        start = next;
    }
    int32_t end = size;
    while (end > start) {
        int32_t previous = end;
        if (!isSpaceOrBreak(previousCodePoint(text, previous))) break;
        end = previous;
    }
    return std::string(text.substr(start, end - start));
}

std::string lowercased(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

bool isValidUTF8(std::string_view text) {
    int32_t i = 0;
    const auto size = static_cast<int32_t>(text.size());
    while (i < size) {
        if (nextCodePoint(text, i) < 0) return false;
    }
    return true;
}

std::size_t characterCount(std::string_view text) {
    const auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::size_t count = 0;
    forEachBoundary(unicode, [&](int32_t) {
        ++count;
        return true;
    });
    return count;
}

std::string characterPrefix(std::string_view text, std::size_t count) {
    const auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    int32_t end = 0;
    std::size_t seen = 0;
    forEachBoundary(unicode, [&](int32_t boundary) {
        if (seen == count) return false;
        end = boundary;
        ++seen;
        return true;
    });
    std::string out;
    unicode.tempSubString(0, end).toUTF8String(out);
    return out;
}

}  // namespace tovira
