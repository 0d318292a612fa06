#include "plugins/input-text-scripts/QivraPlugin.h"

#include <array>
#include <string_view>
#include <utility>

#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

constexpr std::int64_t runByNameCode = 9;
constexpr const char* unknownCommand = "Unknown Qivra Control command. Choose one from the menu.";
constexpr const char* missingName = "Enter the exact name of the shortcut to run.";

// Canonical names by code (index + 1), then the aliases.
constexpr std::array<std::string_view, 9> canonicalNames{
    "openEditor", "openPreferences", "quit",       "showReport", "toggleEngine",
    "lastAction", "previousAction",  "testEdited", "runByName",
};
constexpr std::array<std::pair<std::string_view, std::int64_t>, 10> aliases{{
    {"editor", 1},
    {"preferences", 2},
    {"report", 4},
    {"activity", 4},
    {"stopShortcuts", 5},
    {"pause", 5},
    {"last", 6},
    {"previous", 7},
    {"test", 8},
    {"runShortcut", 9},
}};

std::optional<std::int64_t> codeForName(const std::string& name) {
    for (std::size_t i = 0; i < canonicalNames.size(); ++i)
        if (canonicalNames[i] == name) return static_cast<std::int64_t>(i + 1);
    for (const auto& [alias, code] : aliases)
        if (alias == name) return code;
    return std::nullopt;
}

// The application opens the editor, the activity report and Preferences
// on the posted request.
PluginResult resultOf(std::int64_t code) {
    switch (code) {
        case 3:
            return PluginResult::successWithOutput("Quitting Qivra.");
        case 5:
            return PluginResult::successWithOutput(
                "Toggled the engine (shortcuts pause or resume).");
        default:
            return PluginResult::success();
    }
}

}  // namespace

std::int64_t QivraPlugin::resolvedActionType(const AnyCodableMap& data) {
    // Names are compared exactly: no trimming, no case folding.
    if (auto name = stringParameter(data, "subAction"))
        if (auto code = codeForName(*name)) return *code;
    return commandNumber(data);
}

std::string QivraPlugin::subAction(std::int64_t code) {
    if (code < 2 || code > runByNameCode) return std::string(canonicalNames[0]);
    return std::string(canonicalNames[static_cast<std::size_t>(code - 1)]);
}

std::string QivraPlugin::shortcutName(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"shortcutName", "shortcut", "Name"});
}

bool QivraPlugin::isHistoryControl(const AnyCodableMap& data) {
    const auto code = resolvedActionType(data);
    return code >= 6 && code <= 8;
}

std::optional<std::string> QivraPlugin::validate(const AnyCodableMap& data) const {
    const auto code = resolvedActionType(data);
    if (code < 1 || code > runByNameCode) return unknownCommand;
    if (code == runByNameCode && shortcutName(data).empty()) return missingName;
    return std::nullopt;
}

PluginResult QivraPlugin::execute(const AnyCodableMap& data, std::stop_token) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const auto code = resolvedActionType(data);
    platform::UserInfo info{{"action", subAction(code)}};
    if (code == runByNameCode) info["shortcutName"] = shortcutName(data);

    // Observers touch the application's state: they always run on the main thread.
    mainQueue_.runOnMain([&center = center_, info] { center.post(notificationName, info); });

    return resultOf(code);
}

}  // namespace qivra::plugins
