#pragma once

#include <optional>
#include <string>

#include "models/launchers/Launcher.h"

namespace qivra {

// Which trigger kinds the engine serves, and why the others never fire.
namespace TriggerRuntime {

// True for hotkey, date, application, system, context and network triggers.
bool isWired(const TriggerType& trigger);
// The text the editor can show for a kind that never fires; nothing for the rest.
std::optional<std::string> unavailableReason(const TriggerType& trigger);

}  // namespace TriggerRuntime

}  // namespace qivra
