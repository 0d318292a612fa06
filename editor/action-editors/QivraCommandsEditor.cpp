#include "editor/action-editors/QivraCommandsEditor.h"

#include "plugins/input-text-scripts/QivraPlugin.h"

namespace qivra::editor::QivraCommandsEditor {

namespace {

using plugins::QivraPlugin;

constexpr std::int64_t runByName = 9;

// The plugin's name of a code it knows; none for another code, which keeps
// the name it has.
std::optional<std::string> knownName(std::int64_t code) {
    if (code < 1 || code > runByName) return std::nullopt;
    return QivraPlugin::subAction(code);
}

}  // namespace

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) {
        const auto code = QivraPlugin::resolvedActionType(data);
        return normalizedCommandKeys(data, QivraPlugin::resolvedActionType, code, knownName(code));
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.options = forms::options({{1, "Open Editor"},
                                       {2, "Open Preferences"},
                                       {3, "Quit Qivra"},
                                       {-1, nullptr},
                                       {4, "Show Activity Report"},
                                       {5, "Toggle Engine (pause/resume)"},
                                       {-2, nullptr},
                                       {6, "Run Last Executed Action"},
                                       {7, "Run Previous Executed Action"},
                                       {8, "Test Currently Edited Shortcut"},
                                       {-3, nullptr},
                                       {runByName, "Run Shortcut by Name"}});
        const auto code = QivraPlugin::resolvedActionType(data);
        view.picked = forms::pickedOption(view.options, code);
        view.help = commandHelp(code);
        if (code == runByName) view.rows.emplace_back("shortcutName");
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t code) {
        return forms::withCommand(data, code, knownName(code));
    };
    return rules;
}

}  // namespace qivra::editor::QivraCommandsEditor
