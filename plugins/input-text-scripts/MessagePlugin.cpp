#include "plugins/input-text-scripts/MessagePlugin.h"

#include "plugins/files-system/file-operations/FirstNonEmptyString.h"
#include "plugins/input-text-scripts/CommandParameters.h"

namespace qivra::plugins {

namespace {

std::string explicitTitle(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"title", "Title"});
}

std::string firstLine(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"message1", "Message1", "message", "Message"});
}

std::string secondLine(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"message2", "Message2"});
}

}  // namespace

std::int64_t MessagePlugin::resolvedActionType(const AnyCodableMap& data) {
    // Names are compared exactly: no trimming, no case folding.
    if (auto name = stringParameter(data, "subAction"))
        if (*name == "show" || *name == "alert" || *name == "message" || *name == "dialog")
            return 1;
    return commandNumber(data);
}

std::string MessagePlugin::alertTitle(const AnyCodableMap& data) {
    if (auto title = explicitTitle(data); !title.empty()) return title;
    if (auto line = firstLine(data); !line.empty()) return line;
    return "Qivra";
}

std::string MessagePlugin::alertDetail(const AnyCodableMap& data) {
    const std::string second = secondLine(data);
    // Without an explicit title the first line already serves as the title.
    if (explicitTitle(data).empty()) return second;
    const std::string first = firstLine(data);
    if (first.empty() || second.empty()) return first + second;
    return first + "\n" + second;
}

std::string MessagePlugin::button1Title(const AnyCodableMap& data) {
    auto title = firstNonEmptyString(data, {"button1Label", "button1", "Button1"});
    return title.empty() ? "OK" : title;
}

std::string MessagePlugin::button2Title(const AnyCodableMap& data) {
    return firstNonEmptyString(data, {"button2Label", "button2", "Button2"});
}

bool MessagePlugin::button1Stops(const AnyCodableMap& data) {
    return firstInteger(data, {"button1Action", "ButtonAction1"}).value_or(continueAction) ==
           stopAction;
}

bool MessagePlugin::button2Stops(const AnyCodableMap& data) {
    return firstInteger(data, {"button2Action", "ButtonAction2"}).value_or(continueAction) ==
           stopAction;
}

std::optional<std::string> MessagePlugin::validate(const AnyCodableMap& data) const {
    if (resolvedActionType(data) != 1) return "Unknown message command.";
    return std::nullopt;
}

PluginResult MessagePlugin::execute(const AnyCodableMap& data, std::stop_token) {
    if (auto message = validate(data)) return PluginResult::failure(*message);
    platform::Alert alert{alertTitle(data),
                          alertDetail(data),
                          {button1Title(data)},
                          platform::AlertStyle::Informational};
    const std::string second = button2Title(data);
    if (!second.empty()) alert.buttons.push_back(second);
    const bool clickedSecond = alerts_.runModal(alert) == 1 && !second.empty();
    if (clickedSecond ? button2Stops(data) : button1Stops(data)) return PluginResult::stopped();
    return PluginResult::successWithOutput("Clicked " + alert.buttons[clickedSecond ? 1 : 0] +
                                           ". The shortcut continues.");
}

}  // namespace qivra::plugins
