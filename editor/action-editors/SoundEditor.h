#pragma once

#include <filesystem>
#include <vector>

#include "editor/action-editors/CommandHelp.h"
#include "editor/action-editors/FormRules.h"
#include "editor/action-editors/SystemSounds.h"

namespace qivra::editor::SoundEditor {

// The "Sound:" picker's values: "" ("(custom file)") first, then the sound
// names of `folders`, read afresh.
std::vector<std::string> soundMenu(const std::vector<std::filesystem::path>& folders);
// The command the plugin resolves, with its name, into one map.
ActionData setCommand(ActionData data, std::int64_t code);
// Showing writes the resolved command and its name, every time; the sound
// and the file stay.
FormRules rules();

}  // namespace qivra::editor::SoundEditor
