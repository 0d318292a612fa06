#include "plugins/files-system/focus/FocusModePlugin.h"

#include <array>
#include <string_view>
#include <utility>

#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/files-system/focus/FocusModes.h"
#include "plugins/files-system/focus/FocusScript.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

using platform::FocusState;

enum Code : std::int64_t { toggleCode = 0, enableCode = 1, disableCode = 2, setByNameCode = 3 };

constexpr std::array<std::pair<std::string_view, std::int64_t>, 16> commandNames{{
    {"toggle", toggleCode},
    {"toggleDND", toggleCode},
    {"dnd", toggleCode},
    {"enable", enableCode},
    {"enableDND", enableCode},
    {"on", enableCode},
    {"disable", disableCode},
    {"disableDND", disableCode},
    {"off", disableCode},
    {"setByName", setByNameCode},
    {"set", setByNameCode},
    {"name", setByNameCode},
    {"focus", setByNameCode},
    {"setFocus", setByNameCode},
}};

constexpr const char* doNotDisturb = "Do Not Disturb";
constexpr const char* unknownCommand =
    "Unknown Focus command. Choose Toggle, Enable, Disable, or Set by Name.";
constexpr const char* couldNotChangeFocus =
    "Could not change Focus: the desktop's Do Not Disturb switch did not change.";

std::string notFound(const std::string& name) {
    return "No Focus mode named “" + name + "”. ";
}

}  // namespace

std::int64_t FocusModePlugin::resolvedActionType(const AnyCodableMap& data) {
    if (const auto name = stringParameter(data, "subAction")) {
        for (const auto& [accepted, code] : commandNames)
            if (accepted == *name) return code;
    }
    return firstInteger(data, {"actionType", "Action"}).value_or(toggleCode);
}

std::string FocusModePlugin::focusName(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"focusName", "FocusName", "name", "Name"});
}

std::optional<std::string> FocusModePlugin::validate(const AnyCodableMap& data) const {
    const std::int64_t code = resolvedActionType(data);
    if (code < toggleCode || code > setByNameCode) return unknownCommand;
    if (code != setByNameCode) return std::nullopt;
    const std::string name = focusName(data);
    if (name.empty()) return "Enter a Focus name, for example Work or Do Not Disturb.";
    if (!focus::resolveModeIdentifier(name, home_))
        return notFound(name) + "Choose Do Not Disturb or a mode from the menu.";
    return std::nullopt;
}

FocusState FocusModePlugin::currentState() {
    FocusState state = focus_.state();
    if (state.kind == FocusState::Kind::undetermined) state = focus::assertionFileState(home_);
    return state;
}

bool FocusModePlugin::wait(double seconds, const std::stop_token& stop) {
    return sleeper_.sleepFor(platform::seconds(seconds), stop);
}

PluginResult FocusModePlugin::couldNotChange(const std::optional<std::string>& reason) const {
    if (reason) return PluginResult::failure(*reason);
    if (const auto status = focus_.status(); !status.usable() && !status.message.empty())
        return PluginResult::failure(status.message);
    return PluginResult::failure(couldNotChangeFocus);
}

PluginResult FocusModePlugin::turnOn(const std::string& name, const std::string& identifier,
                                     const std::stop_token& stop) {
    const std::string display = focus::modeDisplayName(name, identifier);
    const std::string nowOn = display + " is now on.";
    const FocusState state = currentState();
    if (state.kind == FocusState::Kind::on && state.mode == identifier)
        return PluginResult::successWithOutput(display + " is already on.");
    const auto refusal = focus_.turnOn(identifier);
    if (!refusal) {
        if (!wait(assertionWaitSeconds, stop)) return PluginResult::stopped();
        const FocusState after = currentState();
        if (after.kind == FocusState::Kind::on && after.mode == identifier)
            return PluginResult::successWithOutput(nowOn);
        if (currentState().kind == FocusState::Kind::undetermined)
            return PluginResult::successWithOutput(nowOn);
    }
    if (controlCenter_.change(display, true, stop)) return PluginResult::successWithOutput(nowOn);
    if (!scripts_.run(focus::focusScript(display, true)).error)
        return PluginResult::successWithOutput(nowOn);
    return couldNotChange(refusal);
}

PluginResult FocusModePlugin::turnOff(const std::stop_token& stop) {
    constexpr const char* nowOff = "Focus is now off.";
    if (currentState().kind == FocusState::Kind::off)
        return PluginResult::successWithOutput("Focus is already off.");
    const auto refusal = focus_.turnOff();
    if (!wait(invalidationWaitSeconds, stop)) return PluginResult::stopped();
    if (currentState().kind == FocusState::Kind::off)
        return PluginResult::successWithOutput(nowOff);
    if (controlCenter_.change(doNotDisturb, false, stop))
        return PluginResult::successWithOutput(nowOff);
    if (!scripts_.run(focus::focusScript(doNotDisturb, false)).error)
        return PluginResult::successWithOutput(nowOff);
    return couldNotChange(refusal);
}

PluginResult FocusModePlugin::execute(const AnyCodableMap& data, std::stop_token stop) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    const std::string dnd = platform::FocusService::doNotDisturbMode;
    switch (resolvedActionType(data)) {
        case toggleCode:
            if (currentState().kind == FocusState::Kind::on) return turnOff(stop);
            return turnOn(doNotDisturb, dnd, stop);
        case enableCode:
            return turnOn(doNotDisturb, dnd, stop);
        case disableCode:
            return turnOff(stop);
        default:
            break;
    }
    const std::string name = focusName(data);
    if (const auto identifier = focus::resolveModeIdentifier(name, home_))
        return turnOn(name, *identifier, stop);
    std::string names;
    const auto available = focus::availableModeNames(home_);
    for (std::size_t i = 0; i < available.size() && i < 8; ++i)
        names += (i == 0 ? "" : ", ") + available[i];
    return PluginResult::failure(notFound(name) + "Try one of: " + names + ".");
}

}  // namespace qivra::plugins
