#include "models/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stsearch.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>
#include <stdexcept>

namespace qivra::unicode {
namespace {

icu::UnicodeString utf16(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

void check(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

}  // namespace

std::vector<std::string> characters(std::string_view text) {
    const icu::UnicodeString wide = utf16(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    check(status, "character break iterator");
    breaks->setText(wide);
    std::vector<std::string> out;
    for (int32_t start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks->next())
        out.push_back(utf8(wide.tempSubStringBetween(start, end)));
    return out;
}

std::string prefix(std::string_view text, std::size_t count) {
    std::string out;
    for (const auto& character : characters(text)) {
        if (count-- == 0) break;
        out += character;
    }
    return out;
}

bool isUppercase(std::string_view character) {
    if (character.empty()) return false;
    int32_t offset = 0;
    UChar32 first = 0;
    U8_NEXT(character.data(), offset, int32_t(character.size()), first);
    return first >= 0 && u_isUUppercase(first);
}

std::string capitalizingFirst(std::string_view text) {
    auto all = characters(text);
    if (all.empty()) return {};
    std::string out = utf8(utf16(all.front()).toUpper(icu::Locale::getRoot()));
    for (std::size_t i = 1; i < all.size(); ++i)
        out += all[i];
    return out;
}

bool localizedCaseInsensitiveContains(std::string_view text, std::string_view part) {
    if (part.empty() || text.empty()) return false;
    // The C/POSIX locale ("en_US_POSIX") collates ASCII by code point, so
    // case would count; it states no preference, so the root rules apply.
    icu::Locale locale = icu::Locale::getDefault();
    if (std::string_view(locale.getVariant()) == "POSIX") locale = icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    check(status, "collator");
    // Secondary strength tells accents apart but not case.
    collator->setStrength(icu::Collator::SECONDARY);
    auto* ruleBased = dynamic_cast<icu::RuleBasedCollator*>(collator.get());
    if (ruleBased == nullptr) throw std::runtime_error("collator: not rule based");
    const icu::UnicodeString pattern = utf16(part);
    const icu::UnicodeString target = utf16(text);
    icu::StringSearch search(pattern, target, ruleBased, nullptr, status);
    check(status, "string search");
    const int32_t found = search.first(status);
    check(status, "string search");
    return found != USEARCH_DONE;
}

}  // namespace qivra::unicode
