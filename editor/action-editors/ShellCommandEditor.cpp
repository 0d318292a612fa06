#include "editor/action-editors/ShellCommandEditor.h"

#include <filesystem>

#include "plugins/input-text-scripts/ShellCommandPlugin.h"

namespace qivra::editor::ShellCommandEditor {

using plugins::ShellCommandPlugin;

std::int64_t runMode(const ActionData& data) {
    return forms::scriptRunMode(data, ShellCommandPlugin::runMode);
}

std::string commandCaption() {
    return "Command (" +
           std::filesystem::path(ShellCommandPlugin::availableShell()).filename().string() + "):";
}

FormRules rules() {
    return forms::scriptFormRules({ShellCommandPlugin::runMode,
                                   "Type command text",
                                   "Run command file",
                                   "command",
                                   {"runInTerminal"},
                                   [](const FormSeams&) { return commandCaption(); }});
}

}  // namespace qivra::editor::ShellCommandEditor
