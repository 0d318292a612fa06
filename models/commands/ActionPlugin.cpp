#include "models/commands/ActionPlugin.h"

namespace qivra {

std::optional<std::string> ActionPlugin::validate(const ActionData&) const {
    return std::nullopt;
}

// Assume the permission is needed unless the plugin knows better.
bool ActionPlugin::requiresAccessibility(const ActionData&) const {
    return true;
}

}  // namespace qivra
