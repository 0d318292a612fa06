#pragma once

#include <nlohmann/json.hpp>

namespace qivra::mcp {

// The server's own copy of the seventeen product tools ("qivra_" and
// "shortcuts_"), announced when the running application cannot give its
// list. Built once, on first use.
const nlohmann::json& builtInBridgeToolDefinitions();

// The application's copy, which its shortcut bridge answers: the same
// tools, arguments and limits, with its own texts for five of them and
// described Creator's Note properties. Built anew on every call.
nlohmann::json applicationBridgeToolDefinitions();

// `definitions` without the "shortcuts_" tools, for where no shortcuts
// program exists.
nlohmann::json withoutSystemShortcutTools(nlohmann::json definitions);

// The Creator's Note argument of the built-in copy: eleven string members
// without descriptions.
const nlohmann::json& creatorNoteSchema();

}  // namespace qivra::mcp
