#pragma once

#include <string>

#include "editor/action-editors/FormRules.h"
#include "editor/action-editors/MouseMovements.h"

namespace qivra::editor::MouseEditor {

// The Add menu and the Type picker: 15 movement types and 4 dividers.
const std::vector<FormOption>& movementTypeOptions();
// The list row's label of a type; "Unknown" outside 0...14.
std::string shortLabel(std::int64_t type);
// "Click (Left) to 100,200 (TL)", "Move (relative) Δ10,-5", "Scroll Up";
// a coordinate that is not finite or no whole number reads as 0.
std::string movementSummary(const MouseMovement& movement);
// A coordinate as the rows and the Amount field show it: cut toward zero,
// 0 when it is not finite or out of range.
std::int64_t wholeNumber(double value);
// The map after choosing the area: "coordSystem", "actionType" and
// "subAction" together; the movements stay as they are.
ActionData withCoordSystem(ActionData data, std::int64_t system);
// Showing fills the list and brings the coordinate system in step.
FormRules rules();

}  // namespace qivra::editor::MouseEditor
