#include "editor/action-editors/WebAPIEditor.h"

#include "editor/action-editors/ParameterBindings.h"
#include "plugins/input-text-scripts/WebAPIPlugin.h"

namespace qivra::editor::WebAPIEditor {

namespace {

using plugins::WebAPIPlugin;

}  // namespace

FormRules rules() {
    FormRules rules;
    rules.normalized = forms::writesNothing;
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.rows = {"url", "method", "body", "headers", "timeout"};
        const auto stored = readString(data, "method", "GET");
        for (std::size_t index = 0; index < WebAPIPlugin::methods.size(); ++index) {
            const std::int64_t value = static_cast<std::int64_t>(index);
            view.options.push_back({value, WebAPIPlugin::methods[index]});
            if (stored == WebAPIPlugin::methods[index]) view.picked = value;
        }
        view.help =
            "Test sends this request and shows the status plus the start of the response. Try a "
            "GET on https://example.com.";
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t value) {
        auto map = data;
        if (value >= 0 && value < static_cast<std::int64_t>(WebAPIPlugin::methods.size()))
            map["method"] = std::string(WebAPIPlugin::methods[static_cast<std::size_t>(value)]);
        return map;
    };
    return rules;
}

}  // namespace qivra::editor::WebAPIEditor
