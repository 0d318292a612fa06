#include "models/commands/CommandNaming.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "models/commands/PluginType.h"
#include "models/contexts/AppIdentity.h"
#include "models/text/LocalizedContains.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Trim.h"

namespace qivra::CommandNaming {
namespace {

// The parameters that describe what a command works on, most telling first.
constexpr std::array<std::string_view, 10> detailKeys{
    "text",         "url",        "address",    "command",   "windowTitle",
    "documentPath", "scriptPath", "folderPath", "soundName", "shortcutName",
};
constexpr std::size_t detailLimit = 40;

struct ApplicationCommand {
    std::string_view name;
    // With an application name, this followed directly by the name.
    std::string_view withApplication;
};

// By the application plugin's command number, from 1.
constexpr std::array<ApplicationCommand, 22> applicationCommands{{
    {"Launch Application", "Launch "},      {"Menu of Running Applications", ""},
    {"Menu of Recent Applications", ""},    {"Switch to Next Application", ""},
    {"Switch to Previous Application", ""}, {"Switch to Application", "Switch to "},
    {"Show Front Application", ""},         {"Show Background Applications", ""},
    {"Show All Applications", ""},          {"Show Application", "Show "},
    {"Hide Front Application", ""},         {"Hide Background Applications", ""},
    {"Hide Application", "Hide "},          {"Quit Front Application", ""},
    {"Quit Background Applications", ""},   {"Quit Application", "Quit "},
    {"Relaunch Front Application", ""},     {"Relaunch Background Applications", ""},
    {"Relaunch Application", "Relaunch "},  {"Save Front Application", ""},
    {"Switch to Saved Application", ""},    {"Switch to Previous Front", ""},
}};

enum class WaitDetail { none, application, window };

struct WaitCommand {
    std::string_view phrase;
    WaitDetail detail;
};

// By the pause plugin's command number, from 2 (1 is the timed pause).
constexpr std::array<WaitCommand, 13> waitCommands{{
    {"Wait Until App Launches", WaitDetail::application},
    {"Wait Until Any App Launches", WaitDetail::none},
    {"Wait Until App Quits", WaitDetail::application},
    {"Wait Until Front App Quits", WaitDetail::none},
    {"Wait Until App Becomes Front", WaitDetail::application},
    {"Wait Until Front App Changes", WaitDetail::none},
    {"Wait Until App Goes to Background", WaitDetail::application},
    {"Wait Until Front Window Appears", WaitDetail::none},
    {"Wait Until Window Title Equals", WaitDetail::window},
    {"Wait Until Window Title Contains", WaitDetail::window},
    {"Wait Until Window Title Starts With", WaitDetail::window},
    {"Wait Until Window Title Ends With", WaitDetail::window},
    {"Wait Until Window Title Changes", WaitDetail::none},
}};

struct GenericLabel {
    PluginType type;
    std::string_view label;
};

// Application and pause commands have names of their own.
constexpr std::array<GenericLabel, 29> genericLabels{{
    {PluginType::keyboardShortcut, "Type Text"},
    {PluginType::keyShortcut, "Key Press"},
    {PluginType::appleScript, "AppleScript"},
    {PluginType::clipboard, "Clipboard"},
    {PluginType::command, "Shell Command"},
    {PluginType::document, "Open Document"},
    {PluginType::finderWindow, "File Manager Window"},
    {PluginType::folder, "Folder Menu"},
    {PluginType::interface, "UI Element"},
    {PluginType::menu, "Menu Item"},
    {PluginType::message, "Show Message"},
    {PluginType::mouse, "Mouse Action"},
    {PluginType::network, "Network / Mount"},
    {PluginType::preference, "Settings Pane"},
    {PluginType::print, "Print"},
    {PluginType::sound, "Play Sound"},
    {PluginType::system, "System Action"},
    {PluginType::url, "URL / Email"},
    {PluginType::window, "Window Action"},
    {PluginType::qivra, "Qivra Control"},
    {PluginType::shortcutsApp, "Apple Shortcut"},
    {PluginType::webAPI, "HTTP Request"},
    {PluginType::aiAction, "AI / LLM"},
    {PluginType::focusMode, "Focus Mode"},
    {PluginType::textTransform, "Text Transform"},
    {PluginType::fileOperation, "File Operation"},
    {PluginType::conditional, "Conditional"},
    {PluginType::javascript, "JavaScript"},
    {PluginType::speech, "Speech"},
}};

const AnyCodable* parameter(const AnyCodableMap& data, std::string_view key) {
    auto found = data.find(std::string(key));
    return found == data.end() ? nullptr : &found->second;
}

// The value when it is text, without blanks at the ends; empty otherwise.
std::string trimmedText(const AnyCodableMap& data, std::string_view key) {
    const AnyCodable* value = parameter(data, key);
    auto text = value ? value->stringValue() : std::nullopt;
    return text ? platform::trimmedWhitespace(*text) : std::string();
}

std::int64_t subCommandNumber(const AnyCodableMap& data) {
    const AnyCodable* value = parameter(data, "actionType");
    return value ? value->intValue().value_or(1) : 1;
}

// The application a command names, without its ".app" or ".desktop"
// extension; empty when it names none.
std::string applicationName(const AnyCodableMap& data) {
    std::string name = AppIdentity::displayName(trimmedText(data, "appName"));
    if (!name.empty()) return name;
    return AppIdentity::displayName(trimmedText(data, "applicationPath"));
}

std::string applicationCommandName(std::int64_t number, const AnyCodableMap& data) {
    if (number < 1 || number > std::int64_t(applicationCommands.size())) return "Application";
    const auto& command = applicationCommands[std::size_t(number - 1)];
    if (!command.withApplication.empty()) {
        const std::string application = applicationName(data);
        if (!application.empty()) return std::string(command.withApplication) + application;
    }
    return std::string(command.name);
}

// Whole numbers as integers (2, 0, -3), others in their shortest exact form.
std::string numberText(double value) {
    constexpr double int64Bound = 9223372036854775808.0;  // 2^63, exact
    if (std::trunc(value) == value && value >= -int64Bound && value < int64Bound)
        return std::to_string(static_cast<std::int64_t>(value));
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string durationText(const AnyCodableMap& data) {
    const AnyCodable* value = parameter(data, "duration");
    const double seconds = value ? value->doubleValue().value_or(1.0) : 1.0;
    if (seconds == 1.0) return "1 second";
    return numberText(seconds) + " seconds";
}

std::string pauseCommandName(std::int64_t number, const AnyCodableMap& data) {
    if (number == 1) return "Pause " + durationText(data);
    if (number < 2 || number > std::int64_t(waitCommands.size()) + 1) return "Pause / Wait";
    const auto& command = waitCommands[std::size_t(number - 2)];
    std::string detail;
    if (command.detail == WaitDetail::application) detail = applicationName(data);
    if (command.detail == WaitDetail::window) detail = trimmedText(data, "windowTitle");
    if (detail.empty()) return std::string(command.phrase);
    return std::string(command.phrase) + ": " + detail;
}

// Whether the character's first code point is an upper-case letter.
bool isUppercase(std::string_view character) {
    int32_t offset = 0;
    UChar32 first = 0;
    U8_NEXT(character.data(), offset, static_cast<int32_t>(character.size()), first);
    return first >= 0 && u_isUUppercase(first);
}

// The word with its first character in upper case by the full mapping ("ß"
// becomes "SS"), the rest unchanged.
std::string capitalized(std::string_view word) {
    const std::string first = platform::graphemePrefix(word, 1);
    return platform::uppercased(first).append(word.substr(first.size()));
}

// "waitLaunchApp" and "wait_launch-app" both say Wait Launch App; every
// capital starts a word.
std::string spokenForm(std::string_view subAction) {
    std::vector<std::string> words;
    std::string word;
    auto endWord = [&] {
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
    };
    const auto boundaries = platform::graphemeBoundaries(subAction);
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const auto character = subAction.substr(boundaries[i], boundaries[i + 1] - boundaries[i]);
        if (character == "_" || character == "-") {
            endWord();
        } else {
            if (isUppercase(character)) endWord();
            word += character;
        }
    }
    endWord();
    std::string spoken;
    for (const auto& each : words) {
        if (!spoken.empty()) spoken += ' ';
        spoken += capitalized(each);
    }
    return spoken;
}

// A class this build does not know is named by its class key.
std::string genericLabel(std::optional<PluginType> type, std::string_view pluginClass) {
    for (const auto& entry : genericLabels)
        if (entry.type == type) return std::string(entry.label);
    return std::string(pluginClass);
}

// What the command works on: the last path component of the first
// description parameter (so a URL gives its last path segment), at most 40
// characters; else the application.
std::string detail(const AnyCodableMap& data) {
    for (auto key : detailKeys) {
        const std::string text = trimmedText(data, key);
        if (!text.empty())
            return platform::graphemePrefix(AppIdentity::displayName(text), detailLimit);
    }
    return applicationName(data);
}

}  // namespace

std::string genericName(EntityID id) {
    return "Command" + id.description();
}

std::string suggestedName(std::string_view pluginClass, const AnyCodableMap& data) {
    const auto type = pluginTypeFromClass(pluginClass);
    if (type == PluginType::application)
        return applicationCommandName(subCommandNumber(data), data);
    if (type == PluginType::pause) return pauseCommandName(subCommandNumber(data), data);

    const AnyCodable* subAction = parameter(data, "subAction");
    const auto subActionText = subAction ? subAction->stringValue() : std::nullopt;
    const std::string base = subActionText && !subActionText->empty()
                                 ? spokenForm(*subActionText)
                                 : genericLabel(type, pluginClass);
    const std::string described = detail(data);
    if (described.empty() || localizedCaseInsensitiveContains(base, described)) return base;
    return base + ": " + described;
}

std::string nameForNewCommand(EntityID id, std::string_view pluginClass, const AnyCodableMap& data,
                              bool suggest) {
    return suggest ? suggestedName(pluginClass, data) : genericName(id);
}

std::string nameAfterParameterChange(std::string_view current, std::string_view pluginClass,
                                     const AnyCodableMap& data, bool suggest) {
    return suggest ? suggestedName(pluginClass, data) : std::string(current);
}

}  // namespace qivra::CommandNaming
