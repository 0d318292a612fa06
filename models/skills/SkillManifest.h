#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/json/Coding.h"
#include "models/skills/SkillCategory.h"

namespace qivra {

// One entry of the catalogue of downloadable skills: the description and
// where to fetch the package, without its content.
struct SkillManifest {
    std::string id;
    std::string name;
    std::string description;
    std::string version;
    std::string author;
    SkillCategory category = SkillCategory::custom;
    std::vector<std::string> tags;
    std::string downloadURL;
    std::optional<std::string> iconName;
    std::optional<std::int64_t> stars;
    std::optional<std::int64_t> downloads;

    friend bool operator==(const SkillManifest&, const SkillManifest&) = default;
};

// `stars` and `downloads`, when present, must be whole numbers.
void to_json(Json& out, const SkillManifest& manifest);
void from_json(const Json& in, SkillManifest& manifest);

}  // namespace qivra
