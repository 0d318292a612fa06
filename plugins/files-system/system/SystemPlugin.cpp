#include "plugins/files-system/system/SystemPlugin.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/text/Trim.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

enum Code : std::int64_t {
    noCommand = 0,
    restartCode = 1,
    shutDownCode = 2,
    sleepCode = 3,
    logOutCode = 4,
    screenSaverCode = 5,
    dockCode = 6,
    ejectCode = 9,
    emptyTrashCode = 10,
};

constexpr std::array<std::pair<std::string_view, std::int64_t>, 14> commandNames{{
    {"restart", restartCode},
    {"shutdown", shutDownCode},
    {"shutDown", shutDownCode},
    {"sleep", sleepCode},
    {"logout", logOutCode},
    {"logOut", logOutCode},
    {"screensaver", screenSaverCode},
    {"screenSaver", screenSaverCode},
    {"dock", dockCode},
    {"showHideDock", dockCode},
    {"hideDock", dockCode},
    {"eject", ejectCode},
    {"emptyTrash", emptyTrashCode},
    {"trash", emptyTrashCode},
}};

std::optional<std::int64_t> namedCode(std::string_view name) {
    for (const auto& [accepted, code] : commandNames)
        if (accepted == name) return code;
    return std::nullopt;
}

struct Row {
    std::int64_t code;
    platform::SystemCommand command;
    const char* output;
};

constexpr std::array<Row, 7> rows{{
    {restartCode, platform::SystemCommand::restart,
     "Asked the session manager to restart. Confirm the dialog if one appears."},
    {shutDownCode, platform::SystemCommand::shutDown,
     "Asked the session manager to shut down. Confirm the dialog if one appears."},
    {sleepCode, platform::SystemCommand::sleep, "Putting the computer to sleep."},
    {logOutCode, platform::SystemCommand::logOut,
     "Asked the session manager to log out. Confirm the dialog if one appears."},
    {screenSaverCode, platform::SystemCommand::screenSaver, "Started the screen saver."},
    {dockCode, platform::SystemCommand::dockAutoHide, "Toggled Dock auto-hide."},
    {ejectCode, platform::SystemCommand::eject, "Asked the system to eject removable disks."},
}};

constexpr const char* emptiedTrash = "Emptied the Trash.";

}  // namespace

std::int64_t SystemPlugin::systemCommand(const AnyCodableMap& data) {
    const auto name = stringParameter(data, "subAction");
    if (name) {
        if (const auto code = namedCode(*name)) return *code;
    }
    const auto actionType = firstInteger(data, {"actionType"});
    if (actionType && *actionType != 0) return *actionType;
    if (!actionType) {
        const auto action = firstInteger(data, {"Action"});
        if (action && *action != 0) return *action;
    }
    // A name that is no command never falls back to restarting.
    if (name && !platform::trimmedWhitespace(*name).empty()) return noCommand;
    return restartCode;
}

std::optional<std::string> SystemPlugin::validate(const AnyCodableMap& data) const {
    const std::int64_t code = systemCommand(data);
    if (code == emptyTrashCode) return std::nullopt;
    for (const Row& row : rows)
        if (row.code == code) return std::nullopt;
    return unknownAction;
}

PluginResult SystemPlugin::execute(const AnyCodableMap& data, std::stop_token) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const std::int64_t code = systemCommand(data);
    if (code == emptyTrashCode) {
        if (auto failure = trash_.empty()) return PluginResult::failure(*failure);
        return PluginResult::successWithOutput(emptiedTrash);
    }
    for (const Row& row : rows) {
        if (row.code != code) continue;
        std::string output = row.output;
        if (code == sleepCode && firstInteger(data, {"sleepWakeType"}).value_or(0) != 0)
            output += " Scheduled wake is not supported on this system, so no wake time was set.";
        if (auto failure = commands_.perform(row.command)) return PluginResult::failure(*failure);
        return PluginResult::successWithOutput(output);
    }
    return PluginResult::failure(unknownAction);
}

}  // namespace qivra::plugins
