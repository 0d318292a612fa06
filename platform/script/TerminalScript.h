#pragma once

#include <optional>
#include <string>

namespace qivra::platform {

// The script that asks the terminal application to run a shell line: it
// brings the terminal to the front and runs the line in a new window when
// none is open, else in the front one. The line is escaped for the
// script's string literal (backslashes doubled, then double quotes
// escaped).
std::string terminalScript(const std::string& line);

// The line a terminalScript() carries, unescaped; nothing for any other
// text, so a host that knows only this script can recognise it exactly.
std::optional<std::string> terminalScriptLine(const std::string& script);

}  // namespace qivra::platform
