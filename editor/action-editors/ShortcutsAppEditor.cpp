#include "editor/action-editors/ShortcutsAppEditor.h"

namespace qivra::editor::ShortcutsAppEditor {

FormRules rules() {
    FormRules rules;
    rules.normalized = forms::writesNothing;
    rules.view = [](const ActionData&, const FormSeams&) {
        FormView view;
        view.help =
            "Linux has no Shortcuts app: this command runs only where a program opens "
            "shortcuts:// links.";
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t) { return data; };
    return rules;
}

}  // namespace qivra::editor::ShortcutsAppEditor
