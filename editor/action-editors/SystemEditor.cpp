#include "editor/action-editors/SystemEditor.h"

#include <array>

#include "platform/system/SystemCommands.h"
#include "plugins/files-system/system/SystemPlugin.h"

namespace qivra::editor::SystemEditor {

namespace {

struct Row {
    std::int64_t code;
    const char* name;
    const char* label;
    const char* help;
};

// Menu order; code -1 is a divider.
constexpr std::array<Row, 10> table{{
    {1, "restart", "Restart",
     "Asks the desktop session to restart. The desktop session may show a confirmation dialog."},
    {2, "shutdown", "Shut Down",
     "Asks the desktop session to shut down. The desktop session may show a confirmation "
     "dialog."},
    {3, "sleep", "Sleep", "Puts the computer to sleep. Qivra Pro cannot schedule a wake."},
    {4, "logout", "Log Out",
     "Asks the desktop session to log out. The desktop session may show a confirmation dialog."},
    {-1, nullptr, nullptr, nullptr},
    {5, "screensaver", "Start Screen Saver", "Starts the screen saver immediately."},
    {6, "dock", "Show / Hide Dock", platform::SystemCommands::noDock},
    {-1, nullptr, nullptr, nullptr},
    {9, "eject", "Eject All Removable Media", "Ejects every removable drive."},
    {10, "emptyTrash", "Empty Trash", "Empties the trash at once."},
}};

// The names the form reads besides those it writes.
constexpr std::array<std::pair<const char*, std::int64_t>, 6> aliases{{
    {"shutDown", 2},
    {"logOut", 4},
    {"screenSaver", 5},
    {"showHideDock", 6},
    {"hideDock", 6},
    {"trash", 10},
}};

std::optional<std::int64_t> namedCode(const ActionData& data) {
    const auto found = data.find("subAction");
    if (found == data.end()) return std::nullopt;
    const auto name = found->second.stringValue();
    if (!name || name->empty()) return std::nullopt;
    for (const auto& row : table)
        if (row.name && *name == row.name) return row.code;
    for (const auto& [alias, code] : aliases)
        if (*name == alias) return code;
    return std::nullopt;
}

}  // namespace

std::int64_t commandIndex(const ActionData& data) {
    if (const auto code = namedCode(data)) return *code;
    if (const auto stored = forms::integer(data, "actionType")) return *stored;
    return plugins::SystemPlugin::systemCommand(data);
}

std::optional<std::string> subActionName(std::int64_t code) {
    for (const auto& row : table)
        if (row.code == code && row.name) return row.name;
    return std::nullopt;
}

std::string commandHelp(std::int64_t code) {
    for (const auto& row : table)
        if (row.code == code && row.help) return row.help;
    return "Choose the system action to perform.";
}

FormRules rules() {
    FormRules rules;
    rules.normalized = [](const ActionData& data, const FormSeams&) {
        const auto code = commandIndex(data);
        return normalizedCommandKeys(data, plugins::SystemPlugin::systemCommand, code,
                                     subActionName(code));
    };
    rules.view = [](const ActionData& data, const FormSeams&) {
        FormView view;
        view.options = forms::tableOptions(table);
        const auto code = commandIndex(data);
        view.picked = forms::pickedOption(view.options, code);
        view.help = commandHelp(code);
        if (code == 3) {
            view.rows.emplace_back("wake");
            const auto wake = readInt(data, "sleepWakeType", 0);
            if (wake == 1) view.rows.emplace_back("wakeDelay");
            if (wake == 2) view.rows.emplace_back("wakeDate");
        }
        return view;
    };
    rules.pick = [](const ActionData& data, std::int64_t value) {
        return forms::withCommand(data, value, subActionName(value));
    };
    return rules;
}

}  // namespace qivra::editor::SystemEditor
