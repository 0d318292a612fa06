#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "coach/core/CoachResourceBundle.h"

namespace tovira {

// Finds the product manual among the built-in resources: the complete
// "MANUAL.md" when one has the completeness marker, else the shorter
// "ToviraGuide.md". Reads afresh on every call; callable from any thread.
namespace CoachBundledManual {

inline constexpr std::string_view completenessMarker = "## 19. Speech & Voice Control";
inline constexpr std::string_view manualFileName = "MANUAL.md";
inline constexpr std::string_view guideFileName = "ToviraGuide.md";

std::optional<std::string> text(const CoachResourceBundles& bundles);
// Whether `text` contains the marker (case-sensitive).
bool isCompleteManual(std::string_view text);
// The first non-empty, valid UTF-8 copy of `fileName` in the bundles' order
// (complete manuals only, when asked), searching a bundle given twice once.
std::optional<std::string> lookup(const CoachResourceBundles& bundles, std::string_view fileName,
                                  bool requireComplete);

}  // namespace CoachBundledManual

}  // namespace tovira
