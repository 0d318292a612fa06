#include "editor/action-editors/ConditionalEditor.h"

#include "plugins/input-text-scripts/ConditionalPlugin.h"

namespace qivra::editor::ConditionalEditor {

FormRules rules() {
    FormRules rules;
    rules.normalized = forms::writesNothing;
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.options = forms::options({{0, "Clipboard contains text"},
                                       {1, "Clipboard matches regex"},
                                       {2, "File exists"},
                                       {3, "App is running"},
                                       {4, "Environment variable equals"},
                                       {5, "Time is between hours"},
                                       {6, "Day of week is"},
                                       {7, "Previous result contains"}});
        const auto code = plugins::ConditionalPlugin::conditionType(data);
        view.picked = forms::pickedOption(view.options, code);
        switch (code) {
            case 0:
            case 1:
            case 7:
                view.rows = {"pattern"};
                break;
            case 2:
                view.rows = {"path"};
                break;
            case 3:
                view.rows = {"appName"};
                break;
            case 4:
                view.rows = {"envVar", "expected"};
                break;
            case 5:
                view.rows = {"hours"};
                break;
            case 6:
                view.rows = {"dayOfWeek"};
                view.choices = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};
                break;
            default:
                break;
        }
        view.help =
            "If the condition is true, the next command runs. If it is false, that next command "
            "is skipped. Previous result is the text from the last command, so test that one "
            "inside a shortcut.";
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t value) {
        auto map = data;
        map["conditionType"] = value;
        return map;
    };
    return rules;
}

}  // namespace qivra::editor::ConditionalEditor
