#include "engine/GlobalUIObservation.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Joined.h"

namespace qivra {
namespace {

using platform::joined;

bool present(const std::optional<std::string>& text) {
    return text && !text->empty();
}

std::string orEmpty(const std::optional<std::string>& text) {
    return text ? *text : "";
}

}  // namespace

std::string GlobalUIObservation::roleLabel() const {
    return humanizeAXName(role);
}

std::optional<std::string> GlobalUIObservation::subroleLabel() const {
    if (!present(subrole)) return std::nullopt;
    return humanizeAXName(*subrole);
}

std::string GlobalUIObservation::displayTitle() const {
    for (const auto* text : {&title, &elementDescription, &value, &identifier})
        if (present(*text)) return **text;
    return roleLabel();
}

std::string GlobalUIObservation::shortSummary() const {
    const std::string_view lead =
        source == Source::pointer ? "Pointer is over" : "Focused control is";
    return std::string(lead) + " " + displayTitle() + " in " + appName + ".";
}

std::vector<std::string> GlobalUIObservation::detailLines() const {
    std::vector<std::string> lines{"Role: " + roleLabel()};
    if (const auto label = subroleLabel()) lines.push_back("Subrole: " + *label);
    if (present(windowTitle)) lines.push_back("Window: " + *windowTitle);
    if (present(value) && (!present(title) || *title != *value))
        lines.push_back("Value: " + *value);
    if (present(identifier)) lines.push_back("Identifier: " + *identifier);
    if (present(help)) lines.push_back("Help: " + *help);
    return lines;
}

std::string GlobalUIObservation::verbalElementFingerprint() const {
    return joined({appName, orEmpty(bundleIdentifier), role, orEmpty(subrole), orEmpty(title),
                   orEmpty(elementDescription), orEmpty(value), orEmpty(identifier),
                   orEmpty(windowTitle), joined(path, ">")},
                  "|");
}

std::string GlobalUIObservation::verbalNarrationText() const {
    std::string text =
        shortSummary() + " It looks like a " + platform::lowercased(roleLabel()) + ".";
    if (present(help)) text += " " + *help;
    return text;
}

std::string_view rawValue(GlobalUIObservation::Source source) {
    return source == GlobalUIObservation::Source::pointer ? "pointer" : "focusedElement";
}

std::optional<GlobalUIObservation::Source> observationSourceFromRawValue(std::string_view raw) {
    if (raw == "pointer") return GlobalUIObservation::Source::pointer;
    if (raw == "focusedElement") return GlobalUIObservation::Source::focusedElement;
    return std::nullopt;
}

std::string humanizeAXName(std::string_view name) {
    std::string_view rest = name;
    if (rest.substr(0, 2) == "AX") rest.remove_prefix(2);
    if (rest.empty()) return std::string(name);
    std::string out;
    out.reserve(rest.size() + rest.size() / 4);
    bool previousLower = false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(rest.data());
    const auto length = static_cast<std::int32_t>(rest.size());
    std::int32_t offset = 0;
    while (offset < length) {
        const std::int32_t start = offset;
        UChar32 character = 0;
        U8_NEXT(bytes, offset, length, character);
        // An invalid byte sequence is copied as it came and is neither case.
        const bool upper = character >= 0 && u_isUUppercase(character);
        if (upper && previousLower) out += ' ';
        out.append(rest.data() + start, static_cast<std::size_t>(offset - start));
        previousLower = character >= 0 && u_isULowercase(character);
    }
    return out;
}

}  // namespace qivra
