#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qivra::editor {

// The help line under the "Command:" picker of six command forms, for the
// code (or name) the plugin resolves from the current parameters.
namespace SoundEditor {
std::optional<std::string> commandHelp(std::int64_t code);
}
namespace PauseEditor {
std::optional<std::string> commandHelp(std::int64_t code);
}
namespace InterfaceEditor {
std::string commandHelp(std::int64_t code);
}
namespace QivraCommandsEditor {
std::string commandHelp(std::int64_t code);
}
namespace FileOperationEditor {
std::string commandHelp(std::int64_t code);
}
namespace SpeechEditor {
std::string commandHelp(std::string_view name);
}

}  // namespace qivra::editor
