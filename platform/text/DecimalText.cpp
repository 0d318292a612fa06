#include "platform/text/DecimalText.h"

#include <charconv>

namespace qivra::platform {

namespace {

template <class Number>
std::string decimalText(Number value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    if (text.find_first_of(".einf") == std::string::npos) text += ".0";
    return text;
}

}  // namespace

std::string shortestDecimalText(float value) {
    return decimalText(value);
}

std::string shortestDecimalText(double value) {
    return decimalText(value);
}

}  // namespace qivra::platform
