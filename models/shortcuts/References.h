#pragma once

#include "models/EntityID.h"

namespace qivra {

// A shortcut's (or menu's, or palette's) link to a launcher; `isActive`
// switches it off without removing it. Both keys are required.
struct LauncherReference {
    EntityID launcherID{};
    bool isActive = true;

    friend bool operator==(const LauncherReference&, const LauncherReference&) = default;
};

// A link to a context, likewise.
struct ContextReference {
    EntityID contextID{};
    bool isActive = true;

    friend bool operator==(const ContextReference&, const ContextReference&) = default;
};

void to_json(Json& out, const LauncherReference& reference);
void from_json(const Json& in, LauncherReference& reference);
void to_json(Json& out, const ContextReference& reference);
void from_json(const Json& in, ContextReference& reference);

}  // namespace qivra
