#include "editor/action-editors/SoundEditor.h"

#include "plugins/files-system/sound/SoundPlugin.h"

namespace qivra::editor::SoundEditor {

using plugins::SoundPlugin;

std::vector<std::string> soundMenu(const std::vector<std::filesystem::path>& folders) {
    auto names = availableSounds(folders);
    names.insert(names.begin(), std::string());
    return names;
}

ActionData setCommand(ActionData data, std::int64_t code) {
    return forms::withCommand(std::move(data), code, SoundPlugin::subAction(code));
}

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) -> std::optional<ActionData> {
        return setCommand(data, SoundPlugin::resolvedActionType(data));
    };
    rules.view = [](const ActionData& data, const FormSeams& seams) {
        FormView view;
        view.options = forms::options({{1, "Play Sound File"},
                                       {-1, nullptr},
                                       {10, "Volume Up"},
                                       {11, "Volume Down"},
                                       {12, "Mute / Unmute"},
                                       {14, "Full Volume"}});
        const auto code = SoundPlugin::resolvedActionType(data);
        view.picked = forms::pickedOption(view.options, code);
        if (code == 1) {
            view.rows.emplace_back("soundName");
            if (readString(data, "soundName", "").empty()) view.rows.emplace_back("soundPath");
            view.choices = soundMenu(seams.soundFolders);
        } else {
            view.help = commandHelp(code).value_or("");
        }
        return view;
    };
    rules.pick = setCommand;
    return rules;
}

}  // namespace qivra::editor::SoundEditor
