#include "plugins/apps-windows-ui/menu-bar/MenuPlugin.h"

#include <charconv>

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

// A level of a path text read as a position: an optional sign and digits.
std::int64_t positionOf(const std::string& text) {
    std::string_view digits = text;
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 0;
    return value;
}

bool isIndexed(MenuPlugin::Selection selection) {
    return selection == MenuPlugin::Selection::index ||
           selection == MenuPlugin::Selection::indexReverse;
}

// One step from a name value, an index value and a selection value.
MenuPlugin::PathStep stepOf(const AnyCodable* name, const AnyCodable* index,
                            const AnyCodable* selection) {
    MenuPlugin::PathStep step;
    if (name && name->kind() == AnyCodable::Kind::String)
        step.name = platform::trimmedWhitespace(*name->stringValue());
    step.index = index ? index->intValue().value_or(0) : 0;
    const auto raw = selection ? selection->intValue() : std::nullopt;
    step.selection = MenuPlugin::selection(raw.value_or(0)).value_or(MenuPlugin::Selection::index);
    return step;
}

// The first of `keys` present in `entries`, whatever it holds.
const AnyCodable* firstPresent(const AnyCodableMap& entries,
                               std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys)
        if (const auto* value = parameter(entries, key)) return value;
    return nullptr;
}

// "..." written as the ellipsis character, blanks and tabs trimmed, case
// and accents folded.
std::string comparable(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, 3) == "...") {
            out += "\u2026";
            at += 3;
        } else {
            out += text[at++];
        }
    }
    return platform::foldedCaseAndMarks(platform::trimmedBlanks(out));
}

}  // namespace

std::optional<MenuPlugin::Selection> MenuPlugin::selection(std::int64_t raw) {
    if (raw < 0 || raw > 5) return std::nullopt;
    return static_cast<Selection>(raw);
}

std::string MenuPlugin::PathStep::label() const {
    if (selection == Selection::index) return "#" + std::to_string(index);
    if (selection == Selection::indexReverse) return "#-" + std::to_string(index);
    return name;
}

std::int64_t MenuPlugin::resolvedActionType(const AnyCodableMap& data) {
    if (const auto name = stringParameter(data, "subAction")) {
        if (*name == "fullBar" || *name == "menu" || *name == "fullMenuBar") return 1;
        if (*name == "submenu") return 2;
        if (*name == "click" || *name == "item") return 3;
    }
    const auto code = firstInteger(data, {"actionType", "Action"});
    if (!code || *code == 0) return 3;
    if (*code == 1 || *code == 2) {
        const bool separateKeys = data.contains("MenuName") || data.contains("ItemName");
        return separateKeys ? 3 : *code;
    }
    return *code;
}

std::vector<std::string> MenuPlugin::splitMenuPath(std::string_view text) {
    const std::string trimmed = platform::trimmedWhitespace(text);
    std::vector<std::string> parts;
    if (trimmed.empty()) return parts;
    std::string_view separator;
    if (trimmed.find_first_of("\r\n") != std::string::npos)
        separator = "\n";
    else if (trimmed.find(" > ") != std::string::npos)
        separator = " > ";
    else if (trimmed.find('>') != std::string::npos)
        separator = ">";
    const auto keep = [&](std::string_view part) {
        std::string clean = platform::trimmedWhitespace(part);
        if (!clean.empty()) parts.push_back(std::move(clean));
    };
    if (separator.empty()) {
        keep(trimmed);
        return parts;
    }
    std::string_view rest = trimmed;
    while (true) {
        // A carriage return ends a line as well.
        const std::size_t at =
            separator == "\n" ? rest.find_first_of("\r\n") : rest.find(separator);
        if (at == std::string_view::npos) {
            keep(rest);
            break;
        }
        keep(rest.substr(0, at));
        rest.remove_prefix(at + (separator == "\n" ? 1 : separator.size()));
    }
    return parts;
}

std::vector<MenuPlugin::PathStep> MenuPlugin::pathSteps(const AnyCodableMap& data) {
    std::vector<PathStep> steps;
    if (const auto text = firstString(data, {"menuPath", "MenuPath"})) {
        const auto parts = splitMenuPath(*text);
        if (!parts.empty()) {
            const auto raw = firstInteger(data, {"matchType"}).value_or(2);
            const Selection chosen = selection(raw).value_or(Selection::nameFull);
            for (const auto& part : parts)
                steps.push_back({part, isIndexed(chosen) ? positionOf(part) : 0, chosen});
            return steps;
        }
    }
    for (const std::string_view key : {"items", "Items"}) {
        const auto* value = parameter(data, key);
        const auto* list = value ? value->arrayIf() : nullptr;
        if (!list || list->empty()) continue;
        for (const auto& element : *list) {
            if (element.kind() == AnyCodable::Kind::String) {
                std::string name = platform::trimmedWhitespace(*element.stringValue());
                if (!name.empty()) steps.push_back({std::move(name), 0, Selection::nameFull});
            } else if (const auto* entries = element.dictionaryIf()) {
                steps.push_back(stepOf(firstPresent(*entries, {"ItemName", "name"}),
                                       firstPresent(*entries, {"ItemIndex", "index"}),
                                       firstPresent(*entries, {"ItemSelection", "selection"})));
            }
        }
        return steps;
    }
    if (!data.contains("MenuName") && !data.contains("ItemName")) return steps;
    const auto level = [&](const char* name, const char* index, const char* selection) {
        steps.push_back(
            stepOf(parameter(data, name), parameter(data, index), parameter(data, selection)));
    };
    level("MenuName", "MenuIndex", "MenuSelection");
    if (firstInteger(data, {"actionType", "Action"}) == 2 || data.contains("SubmenuName"))
        level("SubmenuName", "SubmenuIndex", "SubmenuSelection");
    level("ItemName", "ItemIndex", "ItemSelection");
    return steps;
}

std::optional<std::string> MenuPlugin::settingsProblem(const AnyCodableMap& data) {
    const std::int64_t code = resolvedActionType(data);
    if (code == 1) return std::nullopt;
    if (code != 2 && code != 3)
        return "Unknown menu command " + std::to_string(code) + ". Choose a command from the menu.";
    const auto steps = pathSteps(data);
    if (steps.empty())
        return code == 2 ? "Enter the menu to show, one name per line, for example File or File > "
                           "Export."
                         : "Enter the menu path to click, one name per line, for example File > "
                           "Save\u2026";
    for (const auto& step : steps) {
        if (!isIndexed(step.selection) && step.name.empty())
            return "One of the menu names is empty. Enter a name for every level of the path, for "
                   "example File > Save\u2026";
        if (isIndexed(step.selection) && step.index < 1)
            return std::string(step.selection == Selection::index ? "Index (position)"
                                                                  : "Index from end") +
                   " needs a number of 1 or more for each level, one per line, for example 3 > 2.";
    }
    return std::nullopt;
}

bool MenuPlugin::titleMatches(std::string_view title, std::string_view name, Selection selection) {
    const std::string a = comparable(title);
    const std::string b = comparable(name);
    switch (selection) {
        case Selection::nameFull:
            return a == b;
        case Selection::nameContains:
            return a.find(b) != std::string::npos;
        case Selection::namePrefix:
            return a.starts_with(b);
        case Selection::nameSuffix:
            return a.ends_with(b);
        default:
            return false;
    }
}

}  // namespace qivra::plugins
