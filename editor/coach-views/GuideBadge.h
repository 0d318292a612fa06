#pragma once

#include <QVariantMap>
#include <string>

#include "engine/EditorDeepLink.h"

namespace qivra::editor {

// What the guide's step badge shows for one step: "Step 2 of 3", the
// step's title, how many steps remain, and how far the bar is filled
// (current ÷ total, not capped; 0 without steps).
struct GuideBadge {
    std::string stepLabel;
    std::string title;
    std::string remaining;
    double fraction = 0;
    bool operator==(const GuideBadge&) const = default;

    static GuideBadge of(const EditorGuideProgress& progress);
    // {stepLabel, title, remaining, fraction} for QML.
    QVariantMap toVariantMap() const;
};

}  // namespace qivra::editor
