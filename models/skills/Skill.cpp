#include "models/skills/Skill.h"

namespace qivra {

void to_json(Json& out, const Skill& skill) {
    out = Json::object();
    coding::put(out, "id", skill.id);
    coding::put(out, "name", skill.name);
    coding::put(out, "description", skill.description);
    coding::put(out, "version", skill.version);
    coding::put(out, "author", skill.author);
    coding::putIfPresent(out, "authorURL", skill.authorURL);
    coding::put(out, "category", skill.category);
    coding::put(out, "tags", skill.tags);
    coding::putIfPresent(out, "iconName", skill.iconName);
    coding::putIfPresent(out, "minQivraVersion", skill.minQivraVersion);
    coding::put(out, "shortcuts", skill.shortcuts);
    coding::put(out, "actions", skill.actions);
    coding::put(out, "launchers", skill.launchers);
    coding::put(out, "contexts", skill.contexts);
    coding::putDateIfPresent(out, "installDate", skill.installDate);
    coding::putIfPresent(out, "sourceURL", skill.sourceURL);
    coding::putIfPresent(out, "readme", skill.readme);
}

void from_json(const Json& in, Skill& skill) {
    Skill read;
    static_cast<SkillMetadata&>(read) = {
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
    read.shortcuts = coding::required<std::vector<Shortcut>>(in, "shortcuts");
    read.actions = coding::required<std::vector<Action>>(in, "actions");
    read.launchers = coding::required<std::vector<Launcher>>(in, "launchers");
    read.contexts = coding::required<std::vector<Context>>(in, "contexts");
    read.installDate = coding::dateIfPresent(in, "installDate");
    read.sourceURL = coding::ifPresent<std::string>(in, "sourceURL");
    skill = std::move(read);
}

}  // namespace qivra
