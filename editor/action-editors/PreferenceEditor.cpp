#include "editor/action-editors/PreferenceEditor.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/settings/SettingsOpener.h"
#include "plugins/files-system/settings-panes/PreferencePlugin.h"
#include "plugins/files-system/settings-panes/SettingsPanes.h"

namespace qivra::editor::PreferenceEditor {

namespace {

using plugins::PreferencePlugin;

// Panes titled after Apple's own services: a desktop may open a page of its
// own for one (Online Accounts for "Apple ID"), but the title would send the
// user looking for a macOS place, so the picker leaves them out.
constexpr std::array<std::string_view, 6> appleServices{"Apple ID",     "Wallet & Apple Pay",
                                                        "Game Center",  "Touch ID & Password",
                                                        "Time Machine", "Siri & Spotlight"};

std::int64_t currentCode(const ActionData& data) {
    if (!forms::present(data, "actionType") && forms::integer(data, "Action"))
        return PreferencePlugin::commandCode(data);
    return commandIndex(data);
}

}  // namespace

std::optional<std::string> subActionName(std::int64_t code) {
    if (code == 1) return "openPane";
    if (code == 2) return "menu";
    if (code == 3) return "thirdParty";
    return std::nullopt;
}

std::vector<std::string> offeredPanes(const FormSeams& seams) {
    std::vector<std::string> titles;
    if (!seams.settings) return titles;
    for (const auto& pane : plugins::settingsPanes())
        if (std::find(appleServices.begin(), appleServices.end(), pane.title) ==
                appleServices.end() &&
            seams.settings->canShow(pane.urlString()))
            titles.emplace_back(pane.title);
    return titles;
}

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) {
        const auto code = currentCode(data);
        return normalizedCommandKeys(data, PreferencePlugin::commandCode, code,
                                     subActionName(code));
    };
    rules.view = [](const ActionData& data, const FormSeams& seams) {
        FormView view;
        view.options = forms::options({{1, "Open Settings Pane"},
                                       {2, "Show Settings Menu"},
                                       {3, "Open Third-Party Preference Pane"}});
        const auto code = currentCode(data);
        view.picked = forms::pickedOption(view.options, code);
        switch (code) {
            case 1:
                view.help =
                    "Opens the desktop's settings (GNOME Settings, KDE System Settings) to the "
                    "pane you pick below.";
                view.rows = {"paneName"};
                view.choices = offeredPanes(seams);
                break;
            case 2:
                view.help =
                    "Shows a popup menu of the panes of the desktop's settings (GNOME Settings, "
                    "KDE System Settings).";
                break;
            case 3:
                view.help =
                    "Linux has no preference pane files; with none chosen the desktop's settings "
                    "open.";
                view.rows = {"panePath"};
                break;
            default:
                view.help = "Choose a desktop settings command.";
                break;
        }
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t code) {
        return forms::withCommand(data, code, subActionName(code));
    };
    return rules;
}

}  // namespace qivra::editor::PreferenceEditor
