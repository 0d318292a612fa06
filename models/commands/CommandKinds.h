#pragma once

#include <string_view>
#include <vector>

namespace qivra {

// What the editor shows of each kind of command when the user picks one:
// the group it stands in, its symbol, one line of help, and, for a kind that
// always refuses on Linux, the reason (empty otherwise). Any thread.
struct CommandKind {
    std::string_view pluginClass;
    std::string_view group;
    std::string_view symbol;
    std::string_view help;
    std::string_view linuxRefusal;
};

// Every kind, grouped, in the order the editor lists them.
const std::vector<CommandKind>& commandKinds();
// The symbol of a command's kind; "command" for a kind the table lacks.
std::string_view commandSymbol(std::string_view pluginClass);
// Why a command of this kind and sub-command (its "subAction") always
// refuses on Linux: the kind's reason, else the sub-command's; empty when it
// can work.
std::string_view linuxRefusal(std::string_view pluginClass, std::string_view subCommand);

}  // namespace qivra
