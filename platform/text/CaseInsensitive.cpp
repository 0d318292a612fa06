#include "platform/text/CaseInsensitive.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace qivra::platform {

std::string foldedCase(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    std::string out;
    unicode.foldCase(U_FOLD_CASE_DEFAULT).toUTF8String(out);
    return out;
}

std::string foldedCaseAndMarks(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decompose = icu::Normalizer2::getNFDInstance(status);
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    if (U_FAILURE(status)) return foldedCase(text);
    const icu::UnicodeString split = decompose->normalize(unicode, status);
    if (U_FAILURE(status)) return foldedCase(text);
    icu::UnicodeString kept;
    for (int32_t at = 0; at < split.length();) {
        const UChar32 c = split.char32At(at);
        if (u_charType(c) != U_NON_SPACING_MARK) kept.append(c);
        at += U16_LENGTH(c);
    }
    std::string out;
    kept.foldCase(U_FOLD_CASE_DEFAULT).toUTF8String(out);
    return out;
}

std::string lowercased(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

std::string uppercased(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a == b || foldedCase(a) == foldedCase(b);
}

}  // namespace qivra::platform
