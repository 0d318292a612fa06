#include "coach/core/CoachBundledManual.h"

#include "coach/core/CoachText.h"

namespace tovira::CoachBundledManual {

bool isCompleteManual(std::string_view text) {
    return text.find(completenessMarker) != std::string_view::npos;
}

std::optional<std::string> lookup(const CoachResourceBundles& bundles, std::string_view fileName,
                                  bool requireComplete) {
    const CoachResourceBundle* application =
        bundles.application == bundles.coach ? nullptr : bundles.application;
    for (const CoachResourceBundle* bundle : {bundles.coach, application}) {
        if (bundle == nullptr) continue;
        auto text = bundle->resource(fileName);
        // Unreadable, not UTF-8, empty or incomplete: as if absent.
        if (!text || text->empty() || !isValidUtf8(*text)) continue;
        if (requireComplete && !isCompleteManual(*text)) continue;
        return text;
    }
    return std::nullopt;
}

std::optional<std::string> text(const CoachResourceBundles& bundles) {
    if (auto manual = lookup(bundles, manualFileName, true)) return manual;
    return lookup(bundles, guideFileName, false);
}

}  // namespace tovira::CoachBundledManual
