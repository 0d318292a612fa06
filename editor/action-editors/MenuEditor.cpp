#include "editor/action-editors/MenuEditor.h"

#include "plugins/apps-windows-ui/menu-bar/MenuPlugin.h"

namespace qivra::editor::MenuEditor {

namespace {

using plugins::MenuPlugin;

std::int64_t currentIndex(const ActionData& data) {
    if (!forms::present(data, "actionType") && forms::integer(data, "Action"))
        return MenuPlugin::resolvedActionType(data);
    return commandIndex(data);
}

std::optional<std::string> pickedName(std::int64_t code) {
    if (code == 1) return "fullBar";
    if (code == 2) return "submenu";
    return "click";
}

}  // namespace

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) {
        const auto code = currentIndex(data);
        std::optional<std::string> name;
        if (code == 1 || code == 2) name = pickedName(code);
        if (code == 3) name = readString(data, "subAction", "click");
        return normalizedCommandKeys(data, MenuPlugin::resolvedActionType, code, name);
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.options = forms::options({{3, "Click Menu Item"},
                                       {2, "Show Submenu as Popup"},
                                       {1, "Show Full Menu Bar as Popup"}});
        const auto code = currentIndex(data);
        view.picked = forms::pickedOption(view.options, code);
        view.rows.emplace_back("applicationPath");
        if (code == 1) {
            view.help =
                "Pops the front app\u2019s full menu bar (File, Edit, View, \u2026) at the "
                "pointer. "
                "No menu path is needed.";
        } else if (code == 2) {
            view.rows = {"applicationPath", "menuPath", "displayOnly"};
            view.help = "Pops that submenu at the pointer. Example: File";
        } else {
            view.rows = {"applicationPath", "menuPath", "matchType"};
        }
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t code) {
        return forms::withCommand(data, code, pickedName(code));
    };
    return rules;
}

}  // namespace qivra::editor::MenuEditor
