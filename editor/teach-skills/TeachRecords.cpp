#include "editor/teach-skills/TeachRecords.h"

#include <array>
#include <utility>

#include "platform/text/Graphemes.h"

namespace qivra::editor {

namespace {

using Type = TeachEvent::EventType;

constexpr std::array<std::pair<Type, std::string_view>, 7> rawValues{{
    {Type::click, "Click"},
    {Type::rightClick, "Right Click"},
    {Type::keystroke, "Keystroke"},
    {Type::keyCombo, "Key Combo"},
    {Type::typedText, "Typed Text"},
    {Type::appSwitch, "App Switch"},
    {Type::scroll, "Scroll"},
}};

// Typed text as a row shows it: whole up to 40 characters, else the first
// 40 and "...".
std::string shortened(const std::string& text) {
    constexpr std::size_t limit = 40;
    if (!platform::hasMoreGraphemesThan(text, limit)) return text;
    return platform::graphemePrefix(text, limit) + "...";
}

}  // namespace

std::string_view rawValue(TeachEvent::EventType type) {
    for (const auto& [each, raw] : rawValues)
        if (each == type) return raw;
    return {};
}

std::optional<TeachEvent::EventType> teachEventTypeFromRaw(std::string_view raw) {
    for (const auto& [each, text] : rawValues)
        if (text == raw) return each;
    return std::nullopt;
}

std::string elementLabel(const TeachEvent& event, std::string_view fallback) {
    for (const auto* label : {&event.elementTitle, &event.elementDescription, &event.elementRole})
        if (*label) return **label;
    return std::string(fallback);
}

std::string TeachEvent::summary() const {
    const std::string key = keyString.value_or("?");
    switch (type) {
        case Type::click:
            return "Click on \"" + elementLabel(*this, "unknown element") + "\" in " + appName;
        case Type::rightClick:
            return "Right Click on \"" + elementLabel(*this, "unknown element") + "\" in " +
                   appName;
        case Type::keystroke:
            return "Press " + key + " in " + appName;
        case Type::keyCombo:
            return "Press " + modifiers.value_or("") + key + " in " + appName;
        case Type::typedText:
            return "Type \"" + shortened(keyString.value_or("")) + "\" in " + appName;
        case Type::appSwitch:
            return "Switch to " + appName;
        case Type::scroll:
            return "Scroll in " + appName;
    }
    return {};
}

}  // namespace qivra::editor
