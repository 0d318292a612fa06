#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/accessibility/Accessibility.h"

namespace qivra::plugins {

// Typed readers of another application's accessibility attributes. Each
// reads one attribute; an absent or unreadable one, or one of another kind,
// gives nothing (or the empty list, or false). Any thread but the main
// one, as each waits for the other application's answer.

// An attribute holding an element.
platform::AXElement axElementAttribute(platform::Accessibility& ax,
                                       const platform::AXElement& element, std::string_view name);
// A text as it is; a number as its shortest decimal text (1 gives "1"); a
// boolean as "1" or "0".
std::optional<std::string> axStringAttribute(platform::Accessibility& ax,
                                             const platform::AXElement& element,
                                             std::string_view name);
// A number; a boolean as 1 or 0; a text parsed whole as a decimal number.
std::optional<double> axNumberAttribute(platform::Accessibility& ax,
                                        const platform::AXElement& element, std::string_view name);
// A number truncated toward zero (nothing outside the 64-bit range); a
// boolean as 1 or 0; a text that is wholly a base-10 integer with an
// optional sign ("+7"; not "7.0" nor " 7").
std::optional<std::int64_t> axIntegerAttribute(platform::Accessibility& ax,
                                               const platform::AXElement& element,
                                               std::string_view name);
// "AXHidden" as a boolean or a number; false otherwise.
bool axIsHidden(platform::Accessibility& ax, const platform::AXElement& element);
// The elements of a list attribute, in order.
platform::AXElementList axElementArray(platform::Accessibility& ax,
                                       const platform::AXElement& element, std::string_view name);

struct AXFrame {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const AXFrame&) const = default;
};
// "AXPosition" and "AXSize" together; nothing when either is missing.
std::optional<AXFrame> axFrame(platform::Accessibility& ax, const platform::AXElement& element);

// The element's value as display text: "AXValue" as text, else as a number
// (whole numbers without a fraction, others as "%g"), else "AXTitle", else
// "AXDescription"; the empty text when none has any.
std::string readableValue(platform::Accessibility& ax, const platform::AXElement& element);

// The number as the shortest decimal text that reads back the same ("0.25", "3").
std::string decimalText(double number);
// The whole of `text` as a number ("0.5"; not " 0.5", "half" or "").
std::optional<double> wholeDouble(const std::string& text);

}  // namespace qivra::plugins
