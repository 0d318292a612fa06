#pragma once

#include <string>
#include <vector>

#include "models/EntityID.h"
#include "models/json/Coding.h"

namespace qivra {

// What installing a skill added to the data store ("mapping.json"), so the
// skill can be removed again. Every key is required and always written.
struct InstalledSkillRecord {
    std::string skillID;
    std::vector<EntityID> shortcutIDs;
    std::vector<EntityID> actionIDs;
    std::vector<EntityID> launcherIDs;
    std::vector<EntityID> contextIDs;

    friend bool operator==(const InstalledSkillRecord&, const InstalledSkillRecord&) = default;
};

void to_json(Json& out, const InstalledSkillRecord& record);
void from_json(const Json& in, InstalledSkillRecord& record);

}  // namespace qivra
