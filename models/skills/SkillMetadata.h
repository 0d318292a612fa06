#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/skills/SkillCategory.h"

namespace qivra {

// What the user says about shortcuts being exported as a new skill: the
// description fields of a Skill. Handed to the skill manager; never stored.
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
};

}  // namespace qivra
