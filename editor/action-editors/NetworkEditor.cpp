#include "editor/action-editors/NetworkEditor.h"

#include "plugins/files-system/network/NetworkPlugin.h"

namespace qivra::editor::NetworkEditor {

using plugins::NetworkPlugin;

std::string subActionName(std::int64_t code) {
    if (code == 2) return "locationsMenu";
    if (code == 3) return "mount";
    return "switchLocation";
}

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) {
        const auto code = NetworkPlugin::resolvedActionType(data);
        return normalizedCommandKeys(data, NetworkPlugin::resolvedActionType, code,
                                     subActionName(code));
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.options = forms::options({{1, "Switch Network Location"},
                                       {2, "Show Network Locations Menu"},
                                       {3, "Mount Network Volume"}});
        const auto code = NetworkPlugin::resolvedActionType(data);
        view.picked = forms::pickedOption(view.options, code);
        switch (code) {
            case 1:
                view.help = "Switches to a NetworkManager connection by its name.";
                view.rows = {"locationName"};
                break;
            case 2:
                view.help =
                    "Shows a popup of your network locations. The current location is checked.";
                break;
            case 3:
                view.help =
                    "Mounts a network volume (SMB, AFP, or WebDAV). Leave user/password blank to "
                    "be prompted.";
                view.rows = {"server", "directory", "username", "password"};
                break;
            default:
                view.help = "Choose a network command.";
                break;
        }
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t code) {
        return forms::withCommand(data, code, subActionName(code));
    };
    return rules;
}

}  // namespace qivra::editor::NetworkEditor
