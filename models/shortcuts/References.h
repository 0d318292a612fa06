#pragma once

#include <vector>

#include "models/EntityID.h"
#include "models/json/Fields.h"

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

// Whether something restricted by `contexts` is live: always with no
// references, else when an active reference names an active context (so
// all-inactive references mean never).
bool contextsAllow(const std::vector<ContextReference>& contexts,
                   const EntityIDSet& activeContextIDs);
// Whether an active reference names `launcherID`.
bool referencesLauncher(const std::vector<LauncherReference>& launchers, EntityID launcherID);
// The identifiers the references name, in their order.
std::vector<EntityID> referencedIDs(const std::vector<LauncherReference>& launchers);
std::vector<EntityID> referencedIDs(const std::vector<ContextReference>& contexts);

void encodeFields(coding::Fields& out, const LauncherReference& reference);
void decodeFields(coding::FieldReader& in, LauncherReference& reference);
void from_json(const Json& in, LauncherReference& reference);
void encodeFields(coding::Fields& out, const ContextReference& reference);
void decodeFields(coding::FieldReader& in, ContextReference& reference);
void from_json(const Json& in, ContextReference& reference);

}  // namespace qivra
