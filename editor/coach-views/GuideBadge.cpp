#include "editor/coach-views/GuideBadge.h"

namespace qivra::editor {

GuideBadge GuideBadge::of(const EditorGuideProgress& progress) {
    const int remaining = progress.totalSteps - progress.currentStep;
    return {"Step " + std::to_string(progress.currentStep) + " of " +
                std::to_string(progress.totalSteps),
            progress.title,
            remaining < 1 ? "Final step"
                          : std::to_string(remaining) +
                                (remaining == 1 ? " more step" : " more steps") + " after this",
            progress.totalSteps >= 1 ? double(progress.currentStep) / progress.totalSteps : 0.0};
}

QVariantMap GuideBadge::toVariantMap() const {
    return {{"stepLabel", QString::fromStdString(stepLabel)},
            {"title", QString::fromStdString(title)},
            {"remaining", QString::fromStdString(remaining)},
            {"fraction", fraction}};
}

}  // namespace qivra::editor
