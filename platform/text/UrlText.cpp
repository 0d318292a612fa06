#include "platform/text/UrlText.h"

#include "platform/text/HexDigits.h"

namespace qivra::platform {

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool isURLText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c >= 0x7f) return false;
        if (std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
        if (c == '%' && (i + 2 >= text.size() || hexDigitValue(text[i + 1]) < 0 ||
                         hexDigitValue(text[i + 2]) < 0))
            return false;
    }
    return true;
}

std::optional<std::string> urlScheme(std::string_view text) {
    if (!isURLText(text)) return std::nullopt;
    const auto colon = text.find(':');
    if (colon == 0 || colon == std::string_view::npos || !isAsciiLetter(text.front()))
        return std::nullopt;
    for (const char c : text.substr(0, colon)) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }
    return std::string(text.substr(0, colon));
}

}  // namespace qivra::platform
