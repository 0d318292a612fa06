#include "models/shortcuts/References.h"

namespace qivra {

void to_json(Json& out, const LauncherReference& reference) {
    out = Json::object();
    coding::put(out, "launcherID", reference.launcherID);
    coding::put(out, "isActive", reference.isActive);
}

void from_json(const Json& in, LauncherReference& reference) {
    reference.launcherID = coding::required<EntityID>(in, "launcherID");
    reference.isActive = coding::required<bool>(in, "isActive");
}

void to_json(Json& out, const ContextReference& reference) {
    out = Json::object();
    coding::put(out, "contextID", reference.contextID);
    coding::put(out, "isActive", reference.isActive);
}

void from_json(const Json& in, ContextReference& reference) {
    reference.contextID = coding::required<EntityID>(in, "contextID");
    reference.isActive = coding::required<bool>(in, "isActive");
}

}  // namespace qivra
