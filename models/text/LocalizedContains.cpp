#include "models/text/LocalizedContains.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace qivra {
namespace {

icu::UnicodeString utf16(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

void check(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

// The user's locale's collator at secondary strength (accents count, case
// does not). The C/POSIX locale ("en_US_POSIX") collates ASCII by code
// point, so case would count; it states no preference, so the root rules
// apply.
std::unique_ptr<icu::Collator> caseBlindCollator() {
    icu::Locale locale = icu::Locale::getDefault();
    if (std::string_view(locale.getVariant()) == "POSIX") locale = icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    check(status, "collator");
    collator->setStrength(icu::Collator::SECONDARY);
    return collator;
}

}  // namespace

int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b) {
    const auto collator = caseBlindCollator();
    UErrorCode status = U_ZERO_ERROR;
    const auto order =
        collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                              icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    check(status, "collation");
    return static_cast<int>(order);
}

bool localizedCaseInsensitiveContains(std::string_view text, std::string_view part) {
    if (part.empty() || text.empty()) return false;
    const auto collator = caseBlindCollator();
    UErrorCode status = U_ZERO_ERROR;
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

}  // namespace qivra
