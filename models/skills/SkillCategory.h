#pragma once

#include <array>
#include <string_view>

#include "models/json/Coding.h"

namespace qivra {

// The catalogue categories of skills, stored by their exact lower-case text
// ("Productivity" is no category).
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

template <>
struct coding::RawCoding<SkillCategory> {
    static constexpr std::string_view typeName = "SkillCategory";
    static constexpr std::array<RawCase<SkillCategory, std::string_view>, 8> cases{{
        {SkillCategory::productivity, "productivity"},
        {SkillCategory::development, "development"},
        {SkillCategory::communication, "communication"},
        {SkillCategory::media, "media"},
        {SkillCategory::system, "system"},
        {SkillCategory::accessibility, "accessibility"},
        {SkillCategory::ai, "ai"},
        {SkillCategory::custom, "custom"},
    }};
};

}  // namespace qivra
