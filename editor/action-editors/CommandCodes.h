#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "editor/action-editors/ParameterBindings.h"

namespace qivra::editor {

// The "Command:" pickers keep a command's int "actionType" (its code) and
// string "subAction" (the code's name) in step. A resolver reads the code
// from the map as the plugin will when the command runs; a namer gives the
// plugin's name for a code.
using CodeResolver = std::function<std::int64_t(const ActionData&)>;
using CodeNamer = std::function<std::string(std::int64_t)>;

// The picker's value: the resolver's answer for the current map (with a
// plugin's own resolver, or a form's).
std::int64_t commandIndex(const ActionData& data, const CodeResolver& resolve);

// The picker's setter: "actionType" = index and "subAction" = its name, in
// one assignment.
void setCommand(std::int64_t index, const DataBinding& data, const CodeNamer& subActionName);

// When a form is shown: nothing when "actionType" already reads as the
// resolved code; otherwise both keys in one assignment. A name that would
// not read back as the code (a code the plugin's table lacks) is not
// written, so showing a command never changes what it runs.
void normalizeCommandKeys(const DataBinding& data, const CodeResolver& resolve,
                          const CodeNamer& subActionName);

// What normalizeCommandKeys writes for `code` and `name` (none: the code
// alone), as a map, or nothing when nothing is to be written.
std::optional<ActionData> normalizedCommandKeys(const ActionData& data, const CodeResolver& resolve,
                                                std::int64_t code,
                                                const std::optional<std::string>& name);

// The script forms' run mode: 1 runs the typed text, 2 a script file.
std::string runModeName(std::int64_t mode);
void setRunMode(std::int64_t mode, const DataBinding& data);
void normalizeRunMode(const DataBinding& data, const CodeResolver& resolve);

// The integer reading of "actionType", or 1.
std::int64_t actionTypeValue(const ActionData& data);

// A plugin's static text reading of the current map (a speech command's
// canonical name, a typing command's date format).
std::string pluginSubAction(const ActionData& data,
                            const std::function<std::string(const ActionData&)>& resolve);

}  // namespace qivra::editor
