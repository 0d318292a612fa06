#include "models/commands/ActionPlugin.h"

namespace qivra {

std::optional<std::string> ActionPlugin::validate(const ActionData&) const {
    return std::nullopt;
}

// Assume the permission is needed unless the plugin knows better.
bool ActionPlugin::requiresAccessibility(const ActionData&) const {
    return true;
}

bool ActionPlugin::holdsPrivateText(std::string_view) const {
    return false;
}

}  // namespace qivra
