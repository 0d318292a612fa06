#include "models/skills/SkillMetadata.h"

namespace qivra {

void to_json(Json& out, const SkillMetadata& metadata) {
    out = Json::object();
    coding::put(out, "id", metadata.id);
    coding::put(out, "name", metadata.name);
    coding::put(out, "description", metadata.description);
    coding::put(out, "version", metadata.version);
    coding::put(out, "author", metadata.author);
    coding::putIfPresent(out, "authorURL", metadata.authorURL);
    coding::put(out, "category", metadata.category);
    coding::put(out, "tags", metadata.tags);
    coding::putIfPresent(out, "iconName", metadata.iconName);
    coding::putIfPresent(out, "minQivraVersion", metadata.minQivraVersion);
    coding::putIfPresent(out, "readme", metadata.readme);
}

void from_json(const Json& in, SkillMetadata& metadata) {
    coding::expectObject(in);
    metadata = {
        .id = coding::required<std::string>(in, "id"),
        .name = coding::required<std::string>(in, "name"),
        .description = coding::required<std::string>(in, "description"),
        .version = coding::required<std::string>(in, "version"),
        .author = coding::required<std::string>(in, "author"),
        .authorURL = coding::ifPresent<std::string>(in, "authorURL"),
        .category = coding::required<SkillCategory>(in, "category"),
        .tags = coding::required<std::vector<std::string>>(in, "tags"),
        .iconName = coding::ifPresent<std::string>(in, "iconName"),
        .minQivraVersion = coding::ifPresent<std::string>(in, "minQivraVersion"),
        .readme = coding::ifPresent<std::string>(in, "readme"),
    };
}

}  // namespace qivra
