#pragma once

#include <functional>
#include <optional>

#include "editor/action-editors/ParameterBindings.h"
#include "platform/time/Timer.h"

namespace qivra::editor {

using ActionBinding = Binding<std::optional<Action>>;

// Keeps a command's name in step with its parameters while its form is
// shown: after each change of the parameters, when the user's preference
// "suggest names" is on (or no engine runs), the name becomes
// CommandNaming::suggestedName of them. Changes made while the form is being
// shown (its normalisation) never rename: edits are accepted only from one
// main-queue turn after the form appeared. Main thread only.
class SuggestedNameFollower {
public:
    // The preference as the running engine's store holds it; nothing when no
    // engine runs. Asked afresh at every change.
    using Preference = std::function<std::optional<bool>()>;

    SuggestedNameFollower(platform::MainQueue& queue, ActionBinding action, Preference preference);

    // The form appeared: accept edits from the next turn of the main queue.
    void formAppeared();
    bool acceptsEdits() const { return acceptEdits_; }
    // The command's parameters are now `data`.
    void dataChanged(const ActionData& data);
    // The name `action` takes with the parameters `data`, or nothing when it
    // keeps its own; for callers that write both in one edit.
    std::optional<std::string> followingName(const Action& action, const ActionData& data) const;

private:
    ActionBinding action_;
    Preference preference_;
    platform::Timer acceptTimer_;
    bool acceptEdits_ = false;
};

}  // namespace qivra::editor
