#include "editor/shell/HoveredHelpTargets.h"

#include <algorithm>

namespace qivra::editor {

namespace {

int specificity(const std::string& identifier) {
    if (identifier.rfind("area.", 0) == 0) return 0;
    if (identifier == launchersSectionHelpTarget().identifier) return 1;
    return 2;
}

}  // namespace

void HoveredHelpTargets::enter(const HelpTarget& target) {
    leave(target.identifier);
    hovered_.push_back(&target);
}

void HoveredHelpTargets::leave(const std::string& identifier) {
    std::erase_if(hovered_,
                  [&](const HelpTarget* target) { return target->identifier == identifier; });
}

const HelpTarget* HoveredHelpTargets::speaking() const {
    const HelpTarget* best = nullptr;
    for (const auto* target : hovered_)
        if (!best || specificity(target->identifier) >= specificity(best->identifier))
            best = target;
    return best;
}

}  // namespace qivra::editor
