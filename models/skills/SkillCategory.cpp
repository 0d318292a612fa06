#include "models/skills/SkillCategory.h"

namespace qivra {

std::string_view rawValue(SkillCategory category) {
    return coding::rawValue(category, skillCategoryCases);
}

std::optional<SkillCategory> skillCategoryFromRawValue(std::string_view text) {
    return coding::caseForRaw(text, skillCategoryCases);
}

void to_json(Json& out, SkillCategory category) {
    out = std::string(rawValue(category));
}

void from_json(const Json& in, SkillCategory& category) {
    category = coding::decodeRaw(in, skillCategoryCases, "SkillCategory");
}

}  // namespace qivra
