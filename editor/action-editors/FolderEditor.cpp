#include "editor/action-editors/FolderEditor.h"

#include <array>

namespace qivra::editor::FolderEditor {

namespace {

std::int64_t codeOfName(const ActionData& data) {
    const auto name = readString(data, "subAction", "");
    return name == "selectionHierarchy" || name == "selection" ? 2 : 1;
}

struct Toggle {
    const char* key;
    bool fallback;
    // The toggle shown only while this one is on.
    const char* dependent;
};

constexpr std::array<Toggle, 6> toggles{{
    {"displayIcons", true, "genericIcons"},
    {"showDocuments", true, nullptr},
    // No "showPackageContents": Linux folders hold no packages to open.
    {"showApplications", true, nullptr},
    {"showFolders", true, "openFolder"},
    {"showInvisible", false, nullptr},
    {"showExtensions", true, nullptr},
}};

}  // namespace

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) {
        return forms::filledActionType(data, codeOfName);
    };
    rules.view = [](const ActionData& data, const FormSeams& seams) {
        FormView view;
        view.options = forms::options(
            {{1, "Show Folder Hierarchy Menu"}, {2, "Show Selection Hierarchy Menu"}});
        const auto code = actionTypeValue(data);
        view.picked = forms::pickedOption(view.options, code);
        forms::folderOrSelection(
            view, code, seams,
            "Pops a menu at the pointer of this folder. Hover a subfolder to open the next level.",
            "Pops a menu of the folder selected in the file manager. If a file is selected, uses "
            "the front file manager window\u2019s folder.");
        view.rows.emplace_back("depth");
        for (const auto& toggle : toggles) {
            view.rows.emplace_back(toggle.key);
            if (toggle.dependent && readBool(data, toggle.key, toggle.fallback))
                view.rows.emplace_back(toggle.dependent);
        }
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t code) {
        return forms::withCommand(data, code, code == 2 ? "selectionHierarchy" : "hierarchy");
    };
    return rules;
}

}  // namespace qivra::editor::FolderEditor
