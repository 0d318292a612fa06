#include "coach/core/ToviraKnowledge.h"

#include "coach/core/CoachBundledManual.h"

namespace tovira::ToviraKnowledge {

std::string bundledGuideText(const CoachResourceBundles& bundles) {
    if (auto manual = CoachBundledManual::text(bundles)) return *manual;
    if (auto guide = CoachBundledManual::lookup({bundles.coach, nullptr},
                                                CoachBundledManual::guideFileName, false)) {
        return *guide;
    }
    return fallbackGuideText;
}

}  // namespace tovira::ToviraKnowledge
