#include "editor/action-editors/FinderWindowEditor.h"

#include <string_view>

namespace qivra::editor::FinderWindowEditor {

namespace {

std::int64_t codeOfName(const ActionData& data) {
    const auto name = readString(data, "subAction", "");
    for (std::string_view selection :
         {"showSelection", "selection", "currentSelection", "currentNavigation"})
        if (name == selection) return 2;
    return 1;
}

}  // namespace

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) {
        return forms::filledActionType(data, codeOfName);
    };
    rules.view = [](const ActionData& data, const FormSeams& seams) {
        FormView view;
        view.options = forms::options({{1, "Show Folder"}, {2, "Show Current Selection"}});
        const auto code = actionTypeValue(data);
        view.picked = forms::pickedOption(view.options, code);
        view.note =
            "Linux file managers take only the folder; the other options are kept and "
            "skipped.";
        forms::folderOrSelection(
            view, code, seams,
            "Opens this folder in the file manager. Reuses the front file manager window unless "
            "you choose a new window.",
            "Opens each folder selected in the file manager. If nothing is selected, opens the "
            "folder of the front file manager window.");
        view.rows.emplace_back("viewType");
        if (code == 1) {
            view.rows.emplace_back("newWindow");
            if (readBool(data, "newWindow", false)) view.rows.emplace_back("closeAll");
        }
        view.rows.emplace_back("customWindow");
        if (readBool(data, "customWindow", false)) view.rows.emplace_back("frame");
        return view;
    };
    rules.pick = forms::withActionType;
    return rules;
}

}  // namespace qivra::editor::FinderWindowEditor
