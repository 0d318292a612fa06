#include "platform/text/CaseInsensitive.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace qivra::platform {

std::string foldedCase(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
    std::string out;
    unicode.foldCase(U_FOLD_CASE_DEFAULT).toUTF8String(out);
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
