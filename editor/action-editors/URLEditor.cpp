#include "editor/action-editors/URLEditor.h"

#include "platform/workspace/Workspace.h"
#include "plugins/input-text-scripts/URLPlugin.h"

namespace qivra::editor::URLEditor {

namespace {

std::optional<std::string> text(const ActionData& data, const char* key) {
    const auto found = data.find(key);
    if (found == data.end()) return std::nullopt;
    return found->second.stringValue();
}

}  // namespace

std::int64_t currentCommand(const ActionData& data) {
    if (const auto stored = forms::integer(data, "actionType")) return *stored;
    return plugins::URLPlugin::commandCode(data);
}

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data,
                          const FormSeams& seams) -> std::optional<ActionData> {
        auto copy = data;
        // The command as the plugin reads it, so that showing keeps its meaning.
        if (!copy.contains("actionType"))
            copy["actionType"] = plugins::URLPlugin::commandCode(data);
        if (forms::integer(copy, "actionType") == 2 && !copy.contains("address"))
            if (auto url = text(copy, "url"); url && url->find("://") == std::string::npos) {
                copy["address"] = *url;
                copy["url"] = std::string();
            }
        const auto path = text(copy, "applicationPath");
        const auto application = text(copy, "application");
        if ((!path || path->empty()) && application && !application->empty()) {
            std::optional<std::string> found;
            if (seams.workspace) found = seams.workspace->resolveApplication(*application);
            copy["applicationPath"] = found.value_or(*application);
        }
        if (copy == data) return std::nullopt;
        return copy;
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.options = forms::options({{1, "Open URL in Browser"}, {2, "Compose Email (mailto)"}});
        const auto code = currentCommand(data);
        view.picked = forms::pickedOption(view.options, code);
        if (code == 1) view.rows = {"url", "browserApplication"};
        if (code == 2) view.rows = {"address", "subject", "message", "mailApplication"};
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t value) {
        return forms::withActionType(data, value);
    };
    return rules;
}

}  // namespace qivra::editor::URLEditor
