#include "editor/action-editors/InterfaceEditor.h"

#include "plugins/apps-windows-ui/ui-elements/InterfacePlugin.h"

namespace qivra::editor::InterfaceEditor {

using plugins::InterfacePlugin;

ActionData setCommand(ActionData data, std::int64_t code) {
    // The current command's own default counts as no choice of the user's,
    // also in the element-role words earlier versions stored ("AXButton").
    const auto role = readString(data, "role", "");
    const bool chosen =
        !role.empty() && InterfacePlugin::normalizedRole(role) !=
                             InterfacePlugin::normalizedRole(InterfacePlugin::defaultRole(
                                 InterfacePlugin::resolvedActionType(data)));
    // A code outside the table keeps the name it has: no name stands for it.
    const bool known = code >= 0 && code <= 7;
    data = forms::withCommand(std::move(data), code,
                              known ? std::optional(subActionName(code)) : std::nullopt);
    if (!chosen) data["role"] = InterfacePlugin::defaultRole(code);
    return data;
}

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) -> std::optional<ActionData> {
        const auto code = InterfacePlugin::resolvedActionType(data);
        if (forms::integer(data, "actionType") == code) return std::nullopt;
        return setCommand(data, code);
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.options = forms::options({{0, "Press Button"},
                                       {1, "Set Text Field"},
                                       {2, "Toggle Checkbox"},
                                       {3, "Select Radio Button"},
                                       {4, "Set Slider Value"},
                                       {5, "Click Element"},
                                       {6, "Read Value"},
                                       {7, "Wait for Element"}});
        const auto code = InterfacePlugin::resolvedActionType(data);
        view.picked = forms::pickedOption(view.options, code);
        view.help = commandHelp(code);
        view.note =
            "Needs the accessibility bus (AT-SPI). Leave Application blank to use the front app.";
        const auto role = InterfacePlugin::defaultRole(code);
        view.placeholders.emplace_back("role", role.empty() ? "optional" : role);
        const char* value = code == 1   ? "Text to set"
                            : code == 2 ? "1 = on, 0 = off"
                            : code == 4 ? "0.5 or 50"
                                        : nullptr;
        if (value) {
            view.rows.emplace_back("value");
            view.placeholders.emplace_back("value", value);
        }
        if (code == 7) view.rows.emplace_back("timeout");
        return view;
    };
    rules.pick = setCommand;
    return rules;
}

}  // namespace qivra::editor::InterfaceEditor
