#include "engine/sharing/SkillManager.h"

#include <system_error>

#include "engine/sharing/UsedRecords.h"
#include "models/json/Fields.h"
#include "platform/files/BoundedRead.h"

namespace qivra {

namespace fs = std::filesystem;

SkillManager::SkillManager(Dependencies dependencies) : d_(std::move(dependencies)) {}

bool SkillManager::isSafeSkillID(std::string_view id) {
    if (id.empty() || id.size() > 200 || id.front() == '.') return false;
    for (const char c : id) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

std::optional<fs::path> SkillManager::skillFolder(const std::string& id) const {
    if (!isSafeSkillID(id)) return std::nullopt;
    std::error_code error;
    const fs::path root = fs::weakly_canonical(d_.skillsFolder, error);
    if (error) return std::nullopt;
    const fs::path folder = root / id;
    // A link in the skills folder may lead anywhere: follow it and refuse
    // whatever does not stay directly inside.
    const fs::path resolved = fs::weakly_canonical(folder, error);
    if (error || resolved.parent_path() != root || resolved.filename() != id) return std::nullopt;
    return folder;
}

std::vector<Skill> SkillManager::loadInstalledSkills() const {
    std::vector<Skill> skills;
    std::error_code error;
    if (!fs::is_directory(d_.skillsFolder, error)) return skills;
    for (fs::directory_iterator entry(d_.skillsFolder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with(".")) continue;
        const auto read = platform::readFileUpTo(entry->path() / "skill.json", maxPackageBytes);
        if (!read.ok()) continue;
        try {
            skills.push_back(coding::decodeValue<Skill>(coding::parseJson(read.bytes)));
        } catch (const DecodingError&) {
        }
    }
    return skills;
}

std::string SkillManager::exportAsSkill(const std::vector<EntityID>& shortcutIDs,
                                        const SkillMetadata& metadata,
                                        const DataStore& from) const {
    UsedRecords used = UsedRecords::of(shortcutIDs, from);
    Skill skill;
    static_cast<SkillMetadata&>(skill) = metadata;
    skill.shortcuts = std::move(used.shortcuts);
    skill.actions = std::move(used.actions);
    skill.launchers = std::move(used.launchers);
    skill.contexts = std::move(used.contexts);
    return coding::documentText(skill, "The skill");
}

std::vector<SkillManifest> SkillManager::fetchRegistrySkills() const {
    std::vector<SkillManifest> manifests;
    for (const auto& entry : d_.catalogue.entries())
        manifests.push_back(entry.manifest);
    return manifests;
}

}  // namespace qivra
