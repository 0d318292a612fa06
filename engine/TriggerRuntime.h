#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "models/launchers/Launcher.h"

namespace qivra {

// Which trigger kinds the engine serves, and why the others never fire.
namespace TriggerRuntime {

// What the editor marks a launcher with whose kind never fires.
inline constexpr std::string_view doesNotFire = "does not fire on Linux";

// True for hotkey, date, application, system, context and network triggers.
bool isWired(const TriggerType& trigger);
// The text the editor can show for a kind that never fires; nothing for the rest.
std::optional<std::string> unavailableReason(const TriggerType& trigger);
// The trigger's label, marked "(does not fire on Linux)" when it never fires.
std::string markedDisplayName(const TriggerType& trigger, const KeyCodeMap& keys);

}  // namespace TriggerRuntime

}  // namespace qivra
