#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/EditorDeepLink.h"

namespace qivra::editor {

// The route the guide card shows for a step of the create-launch-shortcut
// guide while the hotkey sheet is open.
struct GuideRoute {
    std::string title;
    std::vector<std::string> segments;
    std::string prompt;
    bool operator==(const GuideRoute&) const = default;
};

// `hotkey` is the recommendation as the user reads it; none stands in
// "Your hotkey" or "Recorded hotkey", an empty one stays empty.
GuideRoute guideRoute(EditorGuideTarget target, const std::optional<std::string>& hotkey);

// "K stands for Keynote, so it is easier to remember later." when the
// recommended key (its modifiers, written either way, left out) is the
// application name's first letter; otherwise nothing.
std::optional<std::string> mnemonicHint(const std::string& appName, const std::string& hotkey);

}  // namespace qivra::editor
