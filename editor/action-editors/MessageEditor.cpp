#include "editor/action-editors/MessageEditor.h"

namespace qivra::editor::MessageEditor {

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) -> std::optional<ActionData> {
        if (forms::integer(data, "actionType")) return std::nullopt;
        return forms::withCommand(data, 1, "show");
    };
    rules.view = [](const ActionData&, const FormSeams&) {
        FormView view;
        view.help =
            "Shows a dialog. Button 1 is required. Leave Button 2 blank for a single OK button. "
            "Stop shortcut ends the remaining commands.";
        view.rows = {"title", "message1", "message2", "button1", "button2"};
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t) { return data; };
    return rules;
}

}  // namespace qivra::editor::MessageEditor
