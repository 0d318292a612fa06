#pragma once

#include <string>

#include "editor/action-editors/CommandHelp.h"
#include "editor/action-editors/FormRules.h"

namespace qivra::editor::PauseEditor {

// True for the commands that name an application (2, 4, 6, 8).
bool needsApplication(std::int64_t code);
// A number field's text: the value as the plugin reads it, else `fallback`;
// whole numbers without a fraction, others as the shortest text that reads
// back ("2.5", "1e+300").
std::string numberText(const ActionData& data, const std::string& key, double fallback);
// Typed text, trimmed of spaces and tabs, "," read as ".": the number, or 0
// for text that is none; always stored as a double.
ActionData setNumber(ActionData data, const std::string& key, const std::string& text);
// Showing writes the resolved command and its name every time (a code
// outside the table alone, so that a failing command never starts to
// pause), and for a pause without a duration the duration the plugin reads
// (an older key's, else 1).
FormRules rules();

}  // namespace qivra::editor::PauseEditor
