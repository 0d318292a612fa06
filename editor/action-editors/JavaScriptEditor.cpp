#include "editor/action-editors/JavaScriptEditor.h"

namespace qivra::editor::JavaScriptEditor {

FormRules rules() {
    FormRules rules;
    rules.normalized = forms::writesNothing;
    rules.view = [](const ActionData&, const FormSeams&) {
        FormView view;
        view.rows = {"script", "writeToClipboard", "pasteAfter"};
        view.help =
            "Globals: clipboard, env, console.log(msg), log(msg), setClipboard(text). Last "
            "expression is the result.";
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t) { return data; };
    return rules;
}

}  // namespace qivra::editor::JavaScriptEditor
