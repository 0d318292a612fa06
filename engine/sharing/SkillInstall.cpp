#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <unordered_set>

#include "engine/sharing/Renumbering.h"
#include "engine/sharing/SkillManager.h"
#include "models/json/Fields.h"
#include "models/skills/InstalledSkillRecord.h"
#include "models/store/IdentifierHandOut.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/BoundedRead.h"
#include "platform/files/PrivateFolder.h"

namespace qivra {

namespace fs = std::filesystem;

namespace {

// A fresh hidden folder (0700) in the skills folder, which the listing never
// shows; removed again unless released.
class ScratchFolder {
public:
    ScratchFolder(const fs::path& root, const std::string& prefix) {
        std::string pattern = (root / (prefix + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw SkillError::directoryError("cannot create a folder in " + root.string() + ": " +
                                             std::generic_category().message(errno));
        path_ = pattern;
    }
    ~ScratchFolder() {
        if (path_.empty()) return;
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }
    // Moves the folder to `target`, which must not exist yet.
    void moveTo(const fs::path& target) {
        if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
            throw std::system_error(errno, std::generic_category(),
                                    "Cannot move the skill into " + target.string());
        path_.clear();
    }

private:
    fs::path path_;
};

template <class Record>
void removeListed(RecordTable<Record>& records, const std::vector<EntityID>& ids) {
    const std::unordered_set<EntityID> listed(ids.begin(), ids.end());
    erase_if(records, [&](const Record& record) { return listed.contains(record.id); });
}

}  // namespace

ImportPreview SkillManager::previewPackage(std::string_view bytes) {
    return ImportExport::previewOf(readPackage(bytes));
}

Skill SkillManager::readPackage(std::string_view bytes) {
    if (bytes.size() > maxPackageBytes) throw SkillError::invalidSkillData();
    return coding::decodeValue<Skill>(coding::parseJson(bytes));
}

Skill SkillManager::installSkill(std::string_view bytes, DataStore& into,
                                 bool activateShortcuts) const {
    Skill skill = readPackage(bytes);
    ImportExport::setActive(skill.shortcuts, activateShortcuts);
    return install(std::move(skill), into);
}

Skill SkillManager::install(Skill skill, DataStore& into) const {
    if (!isSafeSkillID(skill.id)) throw SkillError::invalidSkillData();
    if (const auto error = platform::createPrivateFolders(d_.skillsFolder))
        throw SkillError::directoryError(d_.skillsFolder.string() + ": " + error.message());
    const auto folder = skillFolder(skill.id);
    if (!folder)
        throw SkillError::directoryError("'" + skill.id + "' does not lie in " +
                                         d_.skillsFolder.string());
    std::error_code error;
    if (fs::exists(fs::symlink_status(*folder, error)))
        throw SkillError::alreadyInstalled(skill.id);

    // Everything happens on a copy, committed only once the folder is in place.
    DataStore store = into;
    IdentifierHandOut actionIDs(store.nextActionID, store.actions, "command");
    IdentifierHandOut launcherIDs(store.nextLauncherID, store.launchers, "launcher");
    IdentifierHandOut contextIDs(store.nextContextID, store.contexts, "context");
    IdentifierHandOut shortcutIDs(store.nextShortcutID, store.shortcuts, "shortcut");
    actionIDs.require(skill.actions.size());
    launcherIDs.require(skill.launchers.size());
    contextIDs.require(skill.contexts.size());
    shortcutIDs.require(skill.shortcuts.size());

    InstalledSkillRecord record{skill.id, {}, {}, {}, {}};
    Renumbering ids;
    auto take = [](IdentifierHandOut& handOut, std::vector<EntityID>& listed) {
        return [&] { return listed.emplace_back(handOut.next()); };
    };
    std::vector<Action> actions;
    std::vector<Launcher> launchers;
    std::vector<Context> contexts;
    std::vector<Shortcut> shortcuts;
    addRenumbered(skill.actions, actions, take(actionIDs, record.actionIDs), &ids.actions);
    addRenumbered(skill.launchers, launchers, take(launcherIDs, record.launcherIDs),
                  &ids.launchers);
    addRenumbered(skill.contexts, contexts, take(contextIDs, record.contextIDs), &ids.contexts);
    addRenumbered(skill.shortcuts, shortcuts, take(shortcutIDs, record.shortcutIDs), nullptr);
    for (auto& shortcut : shortcuts)
        ids.rewriteShortcut(shortcut);
    skill.actions = std::move(actions);
    skill.launchers = std::move(launchers);
    skill.contexts = std::move(contexts);
    skill.shortcuts = std::move(shortcuts);
    skill.installDate = std::chrono::floor<std::chrono::seconds>(d_.clock.now());
    store.actions.insert(store.actions.end(), skill.actions.begin(), skill.actions.end());
    store.launchers.insert(store.launchers.end(), skill.launchers.begin(), skill.launchers.end());
    store.contexts.insert(store.contexts.end(), skill.contexts.begin(), skill.contexts.end());
    store.shortcuts.insert(store.shortcuts.end(), skill.shortcuts.begin(), skill.shortcuts.end());

    const std::string skillText = coding::documentText(skill, "The skill");
    const std::string recordText = coding::documentText(record, "The skill record");
    ScratchFolder scratch(folder->parent_path(), ".install-");
    platform::writeFileAtomically(scratch.path() / "skill.json", skillText);
    platform::writeFileAtomically(scratch.path() / "mapping.json", recordText);
    scratch.moveTo(*folder);
    into = std::move(store);
    return skill;
}

void SkillManager::uninstallSkill(const std::string& id, DataStore& from) const {
    const auto folder = skillFolder(id);
    if (!folder) throw SkillError::skillNotFound(id);
    const auto read = platform::readFileUpTo(*folder / "mapping.json", maxPackageBytes);
    if (!read.ok()) throw SkillError::skillNotFound(id);
    InstalledSkillRecord record;
    try {
        record = coding::decodeValue<InstalledSkillRecord>(coding::parseJson(read.bytes));
    } catch (const DecodingError&) {
        throw SkillError::skillNotFound(id);
    }
    // Out of sight first, so a failure leaves both the store and the skill.
    ScratchFolder removed(folder->parent_path(), ".remove-");
    if (::rename(folder->c_str(), removed.path().c_str()) != 0)
        throw std::system_error(errno, std::generic_category(),
                                "Cannot remove the skill folder " + folder->string());
    removeListed(from.shortcuts, record.shortcutIDs);
    removeListed(from.actions, record.actionIDs);
    removeListed(from.launchers, record.launcherIDs);
    removeListed(from.contexts, record.contextIDs);
}

}  // namespace qivra
