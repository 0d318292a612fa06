#include "editor/action-editors/AppleScriptEditor.h"

#include "platform/script/ScriptHost.h"
#include "plugins/input-text-scripts/AppleScriptPlugin.h"

namespace qivra::editor::AppleScriptEditor {

using plugins::AppleScriptPlugin;

std::int64_t runMode(const ActionData& data) {
    return forms::scriptRunMode(data, AppleScriptPlugin::runMode);
}

FormRules rules() {
    return forms::scriptFormRules({AppleScriptPlugin::runMode,
                                   "Enter script text",
                                   "Run script file (.scpt)",
                                   "script",
                                   {},
                                   [](const FormSeams& seams) -> std::string {
                                       if (!seams.scripts) return {};
                                       const auto status = seams.scripts->userScriptStatus();
                                       return status.usable() ? std::string() : status.message;
                                   }});
}

}  // namespace qivra::editor::AppleScriptEditor
