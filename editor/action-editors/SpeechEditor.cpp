#include "editor/action-editors/SpeechEditor.h"

#include <array>

#include "plugins/files-system/speech/SpeechPlugin.h"

namespace qivra::editor::SpeechEditor {

namespace {

using plugins::SpeechPlugin;

// In the plugin's code order.
constexpr std::array<const char*, 11> labels{
    "Speak Text",        "Speak Clipboard",  "Cancel Speech",    "Start Listening",
    "Stop Listening",    "Toggle Listening", "Start Voice Wake", "Stop Voice Wake",
    "Toggle Voice Wake", "Set Voice",        "Set Speaking Rate"};

// The code of the command the form shows.
std::int64_t current(const ActionData& data) {
    const std::string name = SpeechPlugin::resolvedSubAction(data);
    for (std::int64_t code = 1; code < static_cast<std::int64_t>(labels.size()); ++code)
        if (SpeechPlugin::subAction(code) == name) return code;
    return 0;
}

}  // namespace

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) -> std::optional<ActionData> {
        const std::string name = SpeechPlugin::subAction(current(data));
        const auto stored = data.find("subAction");
        if (stored != data.end() && stored->second.stringValue() == name) return std::nullopt;
        ActionData written = data;
        written["subAction"] = name;
        return written;
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        for (std::size_t code = 0; code < labels.size(); ++code)
            view.options.push_back({static_cast<std::int64_t>(code), labels[code], false});
        const auto code = current(data);
        view.picked = code;
        view.help = commandHelp(SpeechPlugin::subAction(code));
        if (code == 0) view.rows = {"text", "voice", "rate"};
        if (code == 9) view.rows = {"voice"};
        if (code == 10) view.rows = {"rate"};
        return view;
    };
    rules.pick = [](ActionData data, std::int64_t code) {
        if (code >= 0 && code < static_cast<std::int64_t>(labels.size()))
            data["subAction"] = SpeechPlugin::subAction(code);
        return data;
    };
    return rules;
}

}  // namespace qivra::editor::SpeechEditor
