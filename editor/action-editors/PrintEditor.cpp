#include "editor/action-editors/PrintEditor.h"

#include "plugins/files-system/printing/PrintPlugin.h"

namespace qivra::editor::PrintEditor {

using plugins::PrintPlugin;

namespace {

constexpr const char* cupsName = " Its CUPS name, as lpstat -p lists it.";

ActionData withCommand(const ActionData& data, std::int64_t code) {
    if (code < 1 || code > 4) return forms::withActionType(data, code);
    return forms::withCommand(data, code, PrintPlugin::subAction(code));
}

}  // namespace

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) -> std::optional<ActionData> {
        return withCommand(data, PrintPlugin::resolvedActionType(data));
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.options = forms::options({{1, "Set Default Printer"},
                                       {2, "Show Printers Menu"},
                                       {3, "Print Selection"},
                                       {4, "Print Folder Contents"}});
        const auto code = PrintPlugin::resolvedActionType(data);
        view.picked = forms::pickedOption(view.options, code);
        switch (code) {
            case 1:
                view.rows = {"printerName"};
                view.placeholders = {{"printerName", "Printer name"}};
                view.note = std::string("The printer to set as default.") + cupsName;
                break;
            case 2:
                view.help =
                    "Shows a menu of your printers at the pointer. Choosing one sets it as the "
                    "default.";
                break;
            case 3:
                view.rows = {"printerName"};
                view.placeholders = {{"printerName", "Printer name"}};
                view.note =
                    std::string("Printer to use. Leave blank for the default printer.") + cupsName;
                break;
            case 4:
                view.rows = {"folderPath", "printerName"};
                view.placeholders = {{"printerName", "(default printer)"}};
                view.note = std::string(cupsName).substr(1);
                break;
            default:
                break;
        }
        return view;
    };
    rules.pick = withCommand;
    return rules;
}

}  // namespace qivra::editor::PrintEditor
