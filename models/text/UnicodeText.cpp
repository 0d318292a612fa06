#include "models/text/UnicodeText.h"

#include <memory>
#include <stdexcept>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace qivra::text {

namespace {

icu::StringPiece piece(std::string_view text) {
    return icu::StringPiece(text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace

bool isSingleLetter(std::string_view text) {
    if (platform::graphemeCount(text) != 1) return false;
    return u_isalpha(icu::UnicodeString::fromUTF8(piece(text)).char32At(0));
}

int compareNumericAware(std::string_view a, std::string_view b) {
    // One collator for the process, set up once and then only read.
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
    return static_cast<int>(collator->compareUTF8(piece(a), piece(b), status));
}

}  // namespace qivra::text
