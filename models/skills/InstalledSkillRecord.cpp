#include "models/skills/InstalledSkillRecord.h"

namespace qivra {

void to_json(Json& out, const InstalledSkillRecord& record) {
    out = Json::object();
    coding::put(out, "skillID", record.skillID);
    coding::put(out, "shortcutIDs", record.shortcutIDs);
    coding::put(out, "actionIDs", record.actionIDs);
    coding::put(out, "launcherIDs", record.launcherIDs);
    coding::put(out, "contextIDs", record.contextIDs);
}

void from_json(const Json& in, InstalledSkillRecord& record) {
    record = {
        .skillID = coding::required<std::string>(in, "skillID"),
        .shortcutIDs = coding::required<std::vector<EntityID>>(in, "shortcutIDs"),
        .actionIDs = coding::required<std::vector<EntityID>>(in, "actionIDs"),
        .launcherIDs = coding::required<std::vector<EntityID>>(in, "launcherIDs"),
        .contextIDs = coding::required<std::vector<EntityID>>(in, "contextIDs"),
    };
}

}  // namespace qivra
