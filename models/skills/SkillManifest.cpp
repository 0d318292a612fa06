#include "models/skills/SkillManifest.h"

namespace qivra {

void to_json(Json& out, const SkillManifest& manifest) {
    out = Json::object();
    coding::put(out, "id", manifest.id);
    coding::put(out, "name", manifest.name);
    coding::put(out, "description", manifest.description);
    coding::put(out, "version", manifest.version);
    coding::put(out, "author", manifest.author);
    coding::put(out, "category", manifest.category);
    coding::put(out, "tags", manifest.tags);
    coding::put(out, "downloadURL", manifest.downloadURL);
    coding::putIfPresent(out, "iconName", manifest.iconName);
    coding::putIfPresent(out, "stars", manifest.stars);
    coding::putIfPresent(out, "downloads", manifest.downloads);
}

void from_json(const Json& in, SkillManifest& manifest) {
    manifest = {
        .id = coding::required<std::string>(in, "id"),
        .name = coding::required<std::string>(in, "name"),
        .description = coding::required<std::string>(in, "description"),
        .version = coding::required<std::string>(in, "version"),
        .author = coding::required<std::string>(in, "author"),
        .category = coding::required<SkillCategory>(in, "category"),
        .tags = coding::required<std::vector<std::string>>(in, "tags"),
        .downloadURL = coding::required<std::string>(in, "downloadURL"),
        .iconName = coding::ifPresent<std::string>(in, "iconName"),
        .stars = coding::ifPresent<std::int64_t>(in, "stars"),
        .downloads = coding::ifPresent<std::int64_t>(in, "downloads"),
    };
}

}  // namespace qivra
