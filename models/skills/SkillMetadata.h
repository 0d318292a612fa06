#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/json/Coding.h"
#include "models/skills/SkillCategory.h"

namespace qivra {

// The description of a skill: what the user gives when exporting shortcuts
// as a new skill (handed to the skill manager, never stored on its own), and
// the first half of every Skill.
struct SkillMetadata {
    std::string id;
    std::string name;
    std::string description;
    std::string version;
    std::string author;
    std::optional<std::string> authorURL;
    SkillCategory category = SkillCategory::custom;
    std::vector<std::string> tags;
    std::optional<std::string> iconName;
    std::optional<std::string> minQivraVersion;
    std::optional<std::string> readme;

    friend bool operator==(const SkillMetadata&, const SkillMetadata&) = default;
};

// The eleven description keys; authorURL, iconName, minQivraVersion and
// readme may be missing or null and are left out when absent.
void to_json(Json& out, const SkillMetadata& metadata);
void from_json(const Json& in, SkillMetadata& metadata);

}  // namespace qivra
