#include "models/shortcuts/References.h"

#include <algorithm>

namespace qivra {

bool contextsAllow(const std::vector<ContextReference>& contexts,
                   const EntityIDSet& activeContextIDs) {
    if (contexts.empty()) return true;
    for (const auto& reference : contexts)
        if (reference.isActive && activeContextIDs.contains(reference.contextID)) return true;
    return false;
}

bool referencesLauncher(const std::vector<LauncherReference>& launchers, EntityID launcherID) {
    for (const auto& reference : launchers)
        if (reference.isActive && reference.launcherID == launcherID) return true;
    return false;
}

std::vector<EntityID> referencedIDs(const std::vector<LauncherReference>& launchers) {
    std::vector<EntityID> ids(launchers.size());
    std::ranges::transform(launchers, ids.begin(), &LauncherReference::launcherID);
    return ids;
}

std::vector<EntityID> referencedIDs(const std::vector<ContextReference>& contexts) {
    std::vector<EntityID> ids(contexts.size());
    std::ranges::transform(contexts, ids.begin(), &ContextReference::contextID);
    return ids;
}

void encodeFields(coding::Fields& out, const LauncherReference& reference) {
    coding::put(out, "launcherID", reference.launcherID);
    coding::put(out, "isActive", reference.isActive);
}

void decodeFields(coding::FieldReader& in, LauncherReference& reference) {
    in.required("launcherID", reference.launcherID);
    in.required("isActive", reference.isActive);
}

void from_json(const Json& in, LauncherReference& reference) {
    coding::readFields(in, reference);
}

void encodeFields(coding::Fields& out, const ContextReference& reference) {
    coding::put(out, "contextID", reference.contextID);
    coding::put(out, "isActive", reference.isActive);
}

void decodeFields(coding::FieldReader& in, ContextReference& reference) {
    in.required("contextID", reference.contextID);
    in.required("isActive", reference.isActive);
}

void from_json(const Json& in, ContextReference& reference) {
    coding::readFields(in, reference);
}

}  // namespace qivra
