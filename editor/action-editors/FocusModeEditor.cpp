#include "editor/action-editors/FocusModeEditor.h"

#include "editor/action-editors/CommandCodes.h"
#include "platform/focus/FocusService.h"
#include "plugins/files-system/focus/FocusModePlugin.h"

namespace qivra::editor::FocusModeEditor {

namespace {

using plugins::FocusModePlugin;

std::string commandName(std::int64_t code) {
    return code == 1 ? "enable" : code == 2 ? "disable" : code == 3 ? "setByName" : "toggle";
}

std::string commandHelp(std::int64_t code) {
    switch (code) {
        case 0:
            return "Turns Do Not Disturb on if it is off, or off if it is on.";
        case 1:
            return "Turns Do Not Disturb on.";
        case 2:
            return "Turns Do Not Disturb off.";
        case 3:
            return platform::FocusService::onlyDoNotDisturb;
        default:
            return "Choose a Focus command.";
    }
}

}  // namespace

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) {
        const auto code = FocusModePlugin::resolvedActionType(data);
        return normalizedCommandKeys(data, FocusModePlugin::resolvedActionType, code,
                                     commandName(code));
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.options = forms::options(
            {{0, "Toggle DND"}, {1, "Enable DND"}, {2, "Disable DND"}, {3, "Set Focus by Name"}});
        const auto code = FocusModePlugin::resolvedActionType(data);
        view.picked = forms::pickedOption(view.options, code);
        view.help = commandHelp(code);
        if (code == 3) view.rows.emplace_back("focusName");
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t code) {
        return forms::withCommand(data, code, commandName(code));
    };
    return rules;
}

}  // namespace qivra::editor::FocusModeEditor
