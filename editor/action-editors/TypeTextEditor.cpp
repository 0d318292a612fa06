#include "editor/action-editors/TypeTextEditor.h"

#include "plugins/input-text-scripts/TypeTextPlugin.h"

namespace qivra::editor::TypeTextEditor {

std::int64_t currentSource(const ActionData& data) {
    return forms::numberOrOlderAction(data);
}

ActionData pickSource(const ActionData& data, std::int64_t source) {
    auto map = forms::withActionType(data, source);
    if (source == 2 && currentSource(data) != 2 && readString(data, "dateFormat", "").empty())
        map["dateFormat"] = std::string(plugins::TypeTextPlugin::defaultDateFormat);
    return map;
}

FormRules rules() {
    FormRules rules;
    rules.normalized = forms::writesNothing;
    rules.view = [](const ActionData& data, const FormSeams& seams) {
        FormView view;
        view.options = forms::options({{1, "Type custom text"},
                                       {2, "Type current date/time"},
                                       {3, "Type file contents"},
                                       {4, "Type clipboard contents"}});
        const auto source = currentSource(data);
        view.picked = forms::pickedOption(view.options, source);
        switch (source) {
            case 1:
                view.rows = {"text", "tip"};
                break;
            case 2:
                view.rows = {"dateFormat", "example"};
                view.note = forms::dateExample(data, seams);
                break;
            case 3:
                view.rows = {"filePath"};
                break;
            default:
                break;
        }
        view.rows.insert(view.rows.end(), {"charsPerSecond", "usePaste"});
        return view;
    };
    rules.pick = pickSource;
    return rules;
}

}  // namespace qivra::editor::TypeTextEditor
