#include "models/skills/Skill.h"

namespace qivra {

void to_json(Json& out, const Skill& skill) {
    to_json(out, static_cast<const SkillMetadata&>(skill));
    coding::put(out, "shortcuts", skill.shortcuts);
    coding::put(out, "actions", skill.actions);
    coding::put(out, "launchers", skill.launchers);
    coding::put(out, "contexts", skill.contexts);
    coding::putDateIfPresent(out, "installDate", skill.installDate);
    coding::putIfPresent(out, "sourceURL", skill.sourceURL);
}

void from_json(const Json& in, Skill& skill) {
    Skill read;
    from_json(in, static_cast<SkillMetadata&>(read));
    read.shortcuts = coding::required<std::vector<Shortcut>>(in, "shortcuts");
    read.actions = coding::required<std::vector<Action>>(in, "actions");
    read.launchers = coding::required<std::vector<Launcher>>(in, "launchers");
    read.contexts = coding::required<std::vector<Context>>(in, "contexts");
    read.installDate = coding::dateIfPresent(in, "installDate");
    read.sourceURL = coding::ifPresent<std::string>(in, "sourceURL");
    skill = std::move(read);
}

}  // namespace qivra
