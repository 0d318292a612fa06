#pragma once

#include "editor/action-editors/CommandCodeTables.h"
#include "editor/action-editors/FormRules.h"

namespace qivra::editor::PreferenceEditor {

// "openPane" (1), "menu" (2), "thirdParty" (3); none for other codes.
std::optional<std::string> subActionName(std::int64_t code);
// The "Pane:" picker's titles: the built-in panes this desktop can show, in
// table order, but none titled after an Apple service; none without the
// settings seam.
std::vector<std::string> offeredPanes(const FormSeams& seams);
// Showing writes nothing while "actionType" reads as the command; else the
// command and its name. A command known only by the older "Action" keeps
// the command the plugin reads from it.
FormRules rules();

}  // namespace qivra::editor::PreferenceEditor
