#pragma once

#include <string_view>

#include "models/commands/Action.h"

namespace qivra::editor {

// The parameters a new command of `pluginClass` starts with (compared
// exactly); an empty map for any class without defaults. Every call builds
// a new map.
ActionData defaultActionData(std::string_view pluginClass);

}  // namespace qivra::editor
