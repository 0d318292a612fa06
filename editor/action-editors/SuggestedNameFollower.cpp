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

void SuggestedNameFollower::dataChanged(const ActionData& data) {
    if (!acceptEdits_) return;
    if (!preference_().value_or(true)) return;
    auto action = action_.get();
    if (!action) return;
    auto suggested = CommandNaming::suggestedName(action->pluginClass, data);
    if (suggested == action->name) return;
    action->name = std::move(suggested);
    action_.set(std::move(action));
}

}  // namespace qivra::editor
