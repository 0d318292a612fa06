#include "models/text/UnicodeText.h"

#include <memory>
#include <stdexcept>

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace qivra::text {

namespace {

icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Grapheme boundaries of `text` (UTF-16), through a fresh iterator: ICU
// iterators are not safe to share between threads.
std::unique_ptr<icu::BreakIterator> graphemes(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) throw std::runtime_error("ICU: no grapheme iterator");
    iterator->setText(text);
    return iterator;
}

}  // namespace

std::string trimmed(std::string_view text) {
    const icu::UnicodeString unicode = fromUtf8(text);
    int32_t start = 0;
    int32_t end = unicode.length();
    while (start < end && u_isUWhiteSpace(unicode.char32At(start)))
        start = unicode.moveIndex32(start, 1);
    while (end > start) {
        const int32_t before = unicode.moveIndex32(end, -1);
        if (!u_isUWhiteSpace(unicode.char32At(before))) break;
        end = before;
    }
    return toUtf8(unicode.tempSubStringBetween(start, end));
}

bool isBlank(std::string_view text) {
    return trimmed(text).empty();
}

std::string uppercased(std::string_view text) {
    return toUtf8(fromUtf8(text).toUpper(icu::Locale::getRoot()));
}

std::string lowercased(std::string_view text) {
    return toUtf8(fromUtf8(text).toLower(icu::Locale::getRoot()));
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return fromUtf8(a).caseCompare(fromUtf8(b), U_FOLD_CASE_DEFAULT) == 0;
}

std::size_t graphemeCount(std::string_view text) {
    const icu::UnicodeString unicode = fromUtf8(text);
    auto iterator = graphemes(unicode);
    std::size_t count = 0;
    for (int32_t at = iterator->next(); at != icu::BreakIterator::DONE; at = iterator->next())
        ++count;
    return count;
}

std::string graphemePrefix(std::string_view text, std::size_t count) {
    const icu::UnicodeString unicode = fromUtf8(text);
    auto iterator = graphemes(unicode);
    int32_t end = 0;
    for (std::size_t taken = 0; taken < count; ++taken) {
        const int32_t next = iterator->next();
        if (next == icu::BreakIterator::DONE) break;
        end = next;
    }
    return toUtf8(unicode.tempSubStringBetween(0, end));
}

bool isSingleLetter(std::string_view text) {
    const icu::UnicodeString unicode = fromUtf8(text);
    if (unicode.isEmpty() || graphemeCount(text) != 1) return false;
    return u_isalpha(unicode.char32At(0));
}

int compareNumericAware(std::string_view a, std::string_view b) {
    // One collator for the process: set up once, then only read.
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(
            icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) throw std::runtime_error("ICU: no collator");
        made->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        made->setStrength(icu::Collator::SECONDARY);
        return made;
    }();
    UErrorCode status = U_ZERO_ERROR;
    const auto order =
        collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                              icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    return static_cast<int>(order);
}

}  // namespace qivra::text
