#include "editor/action-editors/ApplicationEditor.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace qivra::editor::ApplicationEditor {

namespace {

struct Row {
    std::int64_t code;
    const char* label;
    const char* caption;
};

// Menu order; code -1 is a divider.
constexpr std::array<Row, 26> table{{
    {1, "Launch Application", nullptr},
    {-1, nullptr, nullptr},
    {2, "Menu of Running Applications",
     "Pops a menu at the pointer of apps that are currently running. Click an app to bring it "
     "forward. The front app is checkmarked."},
    {3, "Menu of Recent Applications",
     "Pops a menu at the pointer of apps you recently switched to while Qivra was running. Click "
     "to switch or launch. Use other apps first if the list looks empty."},
    {-1, nullptr, nullptr},
    {4, "Switch to Next Application", nullptr},
    {5, "Switch to Previous Application", nullptr},
    {6, "Switch to Application…",
     "Brings the chosen app forward, or launches it if it isn't running."},
    {20, "Save Front Application",
     "Remembers whichever app is in front. Put Switch to Saved Application in a second shortcut "
     "to come back to it."},
    {21, "Switch to Saved Application",
     "Brings forward the app remembered by Save Front Application. The two commands are usually "
     "in separate shortcuts."},
    {22, "Switch to Previous Front", nullptr},
    {-1, nullptr, nullptr},
    {7, "Show Front Application",
     "Unhides the front app, or brings back the app you just hid with Hide Front Application. "
     "Run Hide Front first if you want to see a change."},
    {8, "Show Background Applications", "Unhides every running app except the one in front."},
    {9, "Show All Applications", "Unhides every running application, including the front one."},
    {10, "Show Application…",
     "Choose an app with Browse Apps. It must already be running. Hide Application first, then "
     "Show Application — the app unhides and comes forward."},
    {11, "Hide Front Application",
     "Hides the front app (minimizes every window of the app). Another app comes forward."},
    {12, "Hide Background Applications", "Hides every running app except the one in front."},
    {13, "Hide Application…",
     "Choose an app with Browse Apps. It must be running. The app hides (minimizes every window "
     "of the app); you stay in whatever was in front."},
    {-1, nullptr, nullptr},
    {14, "Quit Front Application", "Quits the app in front (asks to save unless Force is on)."},
    {15, "Quit Background Applications",
     "Quits every running app except the one in front. Qivra is not quit."},
    {16, "Quit Application…",
     "Choose an app with Browse Apps. It must be running. That app quits; you stay in whatever "
     "was in front."},
    {17, "Relaunch Front Application",
     "Quits the front app, waits until it has exited, then launches it again."},
    {18, "Relaunch Background Applications",
     "Quits and relaunches every running app except the one in front."},
    {19, "Relaunch Application…",
     "Choose an app with Browse Apps. It must be running. That app quits and launches again."},
}};

bool among(std::int64_t code, std::initializer_list<std::int64_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

std::int64_t currentCommand(const ActionData& data) {
    return forms::numberOrOlderAction(data);
}

ActionData withApplication(ActionData data, const std::string& path, bool target) {
    data["applicationPath"] = path;
    if (target) {
        auto name = std::filesystem::path(path).filename().string();
        constexpr std::string_view suffix = ".desktop";
        if (name.size() > suffix.size() && name.ends_with(suffix))
            name.resize(name.size() - suffix.size());
        data["appName"] = name;
    }
    return data;
}

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) -> std::optional<ActionData> {
        if (data.contains("actionType")) return std::nullopt;
        return forms::withActionType(data, currentCommand(data));
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        const auto code = currentCommand(data);
        view.options = forms::tableOptions(table);
        for (const auto& row : table)
            if (row.code == code && row.caption) view.help = row.caption;
        view.picked = forms::pickedOption(view.options, code);
        if (code == 1) view.rows.emplace_back("launchApplication");
        if (among(code, {6, 10, 13, 16, 19})) view.rows.emplace_back("targetApplication");
        if (code == 2 || code == 3) view.rows.emplace_back("order");
        if (among(code, {1, 2, 3, 4, 5, 6, 21, 22})) view.rows.emplace_back("hideOthers");
        if (code >= 14 && code <= 19) view.rows.emplace_back("force");
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t value) {
        return forms::withActionType(data, value);
    };
    return rules;
}

}  // namespace qivra::editor::ApplicationEditor
