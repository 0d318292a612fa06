#include "editor/action-editors/SuggestedNameFollower.h"

#include "models/commands/CommandNaming.h"

namespace qivra::editor {

SuggestedNameFollower::SuggestedNameFollower(platform::MainQueue& queue, ActionBinding action,
                                             Preference preference)
    : action_(std::move(action)), preference_(std::move(preference)), acceptTimer_(queue) {}

void SuggestedNameFollower::formAppeared() {
    if (acceptEdits_ || acceptTimer_.isActive()) return;
    acceptTimer_.startOneShot(platform::Duration::zero(), [this] { acceptEdits_ = true; });
}

std::optional<std::string> SuggestedNameFollower::followingName(const Action& action,
                                                                const ActionData& data) const {
    if (!acceptEdits_ || !preference_().value_or(true)) return std::nullopt;
    auto suggested = CommandNaming::suggestedName(action.pluginClass, data);
    if (suggested == action.name) return std::nullopt;
    return suggested;
}

void SuggestedNameFollower::dataChanged(const ActionData& data) {
    auto action = action_.get();
    if (!action) return;
    auto name = followingName(*action, data);
    if (!name) return;
    action->name = std::move(*name);
    action_.set(std::move(action));
}

}  // namespace qivra::editor
