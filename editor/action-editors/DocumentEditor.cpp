#include "editor/action-editors/DocumentEditor.h"

#include <string_view>

namespace qivra::editor::DocumentEditor {

namespace {

std::int64_t codeOfName(const ActionData& data) {
    const auto name = readString(data, "subAction", "");
    if (name == "openWith") return 2;
    if (name == "recent") return 3;
    if (name == "openSelection" || name == "selection") return 5;
    return 1;
}

}  // namespace

ActionData setAppName(ActionData data, const std::string& name) {
    data["appName"] = name;
    return data;
}

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) {
        return forms::filledActionType(data, codeOfName);
    };
    rules.view = [](const ActionData& data, const FormSeams& seams) {
        FormView view;
        view.options = forms::options({{1, "Open Document"},
                                       {2, "Open Document with App"},
                                       {3, "Open Recent Documents Menu"},
                                       {5, "Open Selection with App"}});
        const auto code = actionTypeValue(data);
        view.picked = forms::pickedOption(view.options, code);
        if (code == 1 || code == 2) view.rows.emplace_back("documentPath");
        if (code == 2 || code == 5) view.rows.emplace_back("applicationPath");
        if (code == 3) view.rows.emplace_back("order");
        switch (code) {
            case 1:
                view.help = "Opens the chosen file in the default application for its type.";
                break;
            case 2:
                view.help =
                    "Opens the chosen file in the app you pick. Leave Open with blank for the "
                    "default app.";
                break;
            case 3:
                view.help =
                    "Pops a menu at the pointer of files you recently opened. Click a file to "
                    "open it.";
                break;
            case 5:
                view.help = forms::selectionHelp(
                    seams,
                    "Opens the files selected in the file manager. If nothing is selected, "
                    "nothing happens. Leave Open with blank for the default app.");
                break;
            default:
                break;
        }
        return view;
    };
    rules.pick = forms::withActionType;
    return rules;
}

}  // namespace qivra::editor::DocumentEditor
