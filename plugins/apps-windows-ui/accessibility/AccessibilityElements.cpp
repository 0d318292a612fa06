#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/text/WholeNumber.h"

namespace qivra::plugins {

using platform::AXElement;
using platform::AXValue;

namespace {

// Whether `number` is whole and an int64 holds it.
bool fitsInteger(double number) {
    return std::isfinite(number) && number == std::trunc(number) && number >= -0x1p63 &&
           number < 0x1p63;
}

}  // namespace

std::optional<double> wholeDouble(const std::string& text) {
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return number;
}

std::string decimalText(double number) {
    if (fitsInteger(number)) return std::to_string(static_cast<std::int64_t>(number));
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.begin(), buffer.end(), number).ptr;
    return std::string(buffer.begin(), end);
}

AXElement axElementAttribute(platform::Accessibility& ax, const AXElement& element,
                             std::string_view name) {
    if (!element) return nullptr;
    auto value = ax.attribute(element, name);
    if (auto* found = std::get_if<AXElement>(&value)) return std::move(*found);
    return nullptr;
}

std::optional<std::string> axStringAttribute(platform::Accessibility& ax, const AXElement& element,
                                             std::string_view name) {
    if (!element) return std::nullopt;
    const auto value = ax.attribute(element, name);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<double>(&value)) return decimalText(*number);
    if (const auto* flag = std::get_if<bool>(&value)) return std::string(*flag ? "1" : "0");
    return std::nullopt;
}

std::optional<double> axNumberAttribute(platform::Accessibility& ax, const AXElement& element,
                                        std::string_view name) {
    if (!element) return std::nullopt;
    const auto value = ax.attribute(element, name);
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? 1.0 : 0.0;
    if (const auto* text = std::get_if<std::string>(&value)) return wholeDouble(*text);
    return std::nullopt;
}

std::optional<std::int64_t> axIntegerAttribute(platform::Accessibility& ax,
                                               const AXElement& element, std::string_view name) {
    if (!element) return std::nullopt;
    const auto value = ax.attribute(element, name);
    if (const auto* number = std::get_if<double>(&value)) {
        const double whole = std::trunc(*number);
        if (!fitsInteger(whole)) return std::nullopt;
        return static_cast<std::int64_t>(whole);
    }
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
    if (const auto* text = std::get_if<std::string>(&value))
        return platform::wholeNumber<std::int64_t>(*text);
    return std::nullopt;
}

bool axIsHidden(platform::Accessibility& ax, const AXElement& element) {
    if (!element) return false;
    const auto value = ax.attribute(element, "AXHidden");
    if (const auto* flag = std::get_if<bool>(&value)) return *flag;
    if (const auto* number = std::get_if<double>(&value)) return *number != 0;
    return false;
}

platform::AXElementList axElementArray(platform::Accessibility& ax, const AXElement& element,
                                       std::string_view name) {
    if (!element) return {};
    auto value = ax.attribute(element, name);
    platform::AXElementList out;
    if (auto* list = std::get_if<platform::AXElementList>(&value))
        for (auto& item : *list)
            if (item) out.push_back(std::move(item));
    return out;
}

std::optional<AXFrame> axFrame(platform::Accessibility& ax, const AXElement& element) {
    if (!element) return std::nullopt;
    const auto position = ax.attribute(element, "AXPosition");
    const auto size = ax.attribute(element, "AXSize");
    const auto* point = std::get_if<platform::ScreenPoint>(&position);
    const auto* extent = std::get_if<platform::AXSize>(&size);
    if (!point || !extent) return std::nullopt;
    return AXFrame{point->x, point->y, extent->width, extent->height};
}

std::string readableValue(platform::Accessibility& ax, const AXElement& element) {
    const auto value = ax.attribute(element, "AXValue");
    if (const auto* text = std::get_if<std::string>(&value); text && !text->empty()) return *text;
    std::optional<double> number;
    if (const auto* n = std::get_if<double>(&value)) number = *n;
    if (const auto* flag = std::get_if<bool>(&value)) number = *flag ? 1 : 0;
    if (number) {
        if (fitsInteger(*number)) return std::to_string(static_cast<std::int64_t>(*number));
        std::array<char, 64> buffer{};
        std::snprintf(buffer.data(), buffer.size(), "%g", *number);
        return buffer.data();
    }
    if (auto title = axStringAttribute(ax, element, "AXTitle"); title && !title->empty())
        return *title;
    if (auto description = axStringAttribute(ax, element, "AXDescription")) return *description;
    return {};
}

}  // namespace qivra::plugins
