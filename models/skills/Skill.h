#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/commands/Action.h"
#include "models/contexts/Context.h"
#include "models/json/Coding.h"
#include "models/json/DateCoding.h"
#include "models/launchers/Launcher.h"
#include "models/shortcuts/Shortcut.h"
#include "models/skills/SkillMetadata.h"

namespace qivra {

// A shareable package of automation: its description and the shortcuts with
// the commands, launchers and contexts they use. The contained records keep
// the identifiers they had where the skill was made; installing renumbers
// them. Told apart by `id`.
struct Skill : SkillMetadata {
    std::vector<Shortcut> shortcuts;
    std::vector<Action> actions;
    std::vector<Launcher> launchers;
    std::vector<Context> contexts;
    std::optional<Date> installDate;  // set by the installer
    std::optional<std::string> sourceURL;

    friend bool operator==(const Skill&, const Skill&) = default;
};

// Every description key and the four lists are required; dates are ISO 8601
// text.
void to_json(Json& out, const Skill& skill);
void from_json(const Json& in, Skill& skill);

}  // namespace qivra
