#pragma once

#include <string>

#include "coach/core/CoachResourceBundle.h"

namespace tovira {

namespace ToviraKnowledge {

inline constexpr const char* fallbackGuideText =
    "Tovira helps users understand apps, settings, workflows, and troubleshooting.";

// The built-in guide, never empty: the bundled manual, else the coach
// library's own guide, else one fixed line.
std::string bundledGuideText(const CoachResourceBundles& bundles);

}  // namespace ToviraKnowledge

}  // namespace tovira
