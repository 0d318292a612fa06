#include "models/commands/ActionPlugin.h"

#include <utility>

namespace qivra {

namespace {

// Plugins run synchronously on the caller's worker, so the run a call
// belongs to is the one that thread is serving.
thread_local std::stop_token currentStop;

}  // namespace

std::stop_token ActionPlugin::stopToken() {
    return currentStop;
}

ActionPlugin::StopScope::StopScope(std::stop_token stop)
    : previous_(std::exchange(currentStop, std::move(stop))) {}

ActionPlugin::StopScope::~StopScope() {
    currentStop = std::move(previous_);
}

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
