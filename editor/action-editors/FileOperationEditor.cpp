#include "editor/action-editors/FileOperationEditor.h"

#include "editor/action-editors/CommandCodes.h"
#include "plugins/files-system/file-operations/FileOperationPlugin.h"

namespace qivra::editor::FileOperationEditor {

namespace {

using plugins::FileOperationPlugin;

}  // namespace

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) {
        const auto code = FileOperationPlugin::resolvedActionType(data);
        return normalizedCommandKeys(data, FileOperationPlugin::resolvedActionType, code,
                                     FileOperationPlugin::subAction(code));
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.options = forms::options({{0, "Copy"},
                                       {1, "Move"},
                                       {2, "Rename"},
                                       {3, "Delete (Trash)"},
                                       {4, "Create Directory"},
                                       {5, "Compress (ZIP)"},
                                       {6, "Decompress"},
                                       {7, "Create Symlink"},
                                       {8, "Get File Info"}});
        const auto code = FileOperationPlugin::resolvedActionType(data);
        view.picked = forms::pickedOption(view.options, code);
        view.help = commandHelp(code);
        if (code != 4) view.rows.emplace_back("source");
        if (code == 0 || code == 1 || code == 5 || code == 6 || code == 7)
            view.rows.emplace_back("destination");
        if (code == 4) view.rows.emplace_back("folderPath");
        if (code == 2) view.rows.emplace_back("newName");
        // A link's two paths are named as the link sees them.
        const bool symlink = code == 7;
        view.values = {{"sourceLabel", symlink ? "Original:" : "Source:"},
                       {"destinationLabel", symlink ? "Link path:" : "Destination:"}};
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t code) {
        return forms::withCommand(data, code, FileOperationPlugin::subAction(code));
    };
    return rules;
}

}  // namespace qivra::editor::FileOperationEditor
