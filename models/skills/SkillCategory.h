#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "models/json/Coding.h"

namespace qivra {

// The catalogue categories of skills, stored by their exact lower-case text.
enum class SkillCategory {
    productivity,
    development,
    communication,
    media,
    system,
    accessibility,
    ai,
    custom,
};

inline constexpr std::array<coding::RawCase<SkillCategory, std::string_view>, 8> skillCategoryCases{
    {
        {SkillCategory::productivity, "productivity"},
        {SkillCategory::development, "development"},
        {SkillCategory::communication, "communication"},
        {SkillCategory::media, "media"},
        {SkillCategory::system, "system"},
        {SkillCategory::accessibility, "accessibility"},
        {SkillCategory::ai, "ai"},
        {SkillCategory::custom, "custom"},
    }};

std::string_view rawValue(SkillCategory category);
// Nothing for a text that is no case ("Productivity" included).
std::optional<SkillCategory> skillCategoryFromRawValue(std::string_view text);

void to_json(Json& out, SkillCategory category);
void from_json(const Json& in, SkillCategory& category);

}  // namespace qivra
