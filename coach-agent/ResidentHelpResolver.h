#pragma once

#include <optional>

#include "engine/GlobalUIObservation.h"
#include "engine/PointerHelpCenter.h"

namespace qivra {

// Which help the resident panel shows: the editor's own control, or the
// element of another application that the observation names.
namespace ResidentHelpResolver {

// A recent editor target, or a current one that is not a whole editor area
// ("area."), wins; otherwise a target built from the observation; failing
// that, the editor's focus as it is.
std::optional<PointerHelpFocus> resolve(const std::optional<PointerHelpFocus>& localFocus,
                                        const std::optional<GlobalUIObservation>& observation);
// The help target of an observed element; nothing for the product's own
// help panel or an element that names nothing but its role.
std::optional<PointerHelpTarget> target(const GlobalUIObservation& observation);

}  // namespace ResidentHelpResolver

}  // namespace qivra
