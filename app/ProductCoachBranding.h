#pragma once

#include "coach/views/CoachBranding.h"

namespace qivra::app {

// The product's texts for the coach workspace of the editor's AI Coach area.
tovira::CoachBranding productCoachBranding();

}  // namespace qivra::app
