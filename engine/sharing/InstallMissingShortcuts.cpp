#include <unordered_map>
#include <unordered_set>

#include "engine/sharing/ImportExport.h"

namespace qivra {

namespace {

template <class Record>
std::vector<Record> selected(const std::vector<Record>& records,
                             const std::unordered_set<EntityID>& wanted) {
    std::vector<Record> out;
    for (const auto& record : records)
        if (wanted.contains(record.id)) out.push_back(record);
    return out;
}

}  // namespace

ImportReport ImportExport::installMissingShortcuts(const ExportBundle& bundle, DataStore& store,
                                                   bool activateImported, Date now) {
    // The last store shortcut of each name.
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < store.shortcuts.size(); ++i)
        index[shortcutNameKey(store.shortcuts[i].name)] = i;

    // Notes are filled on copies and only kept once the merge has succeeded,
    // so a refused import changes nothing.
    std::unordered_map<std::size_t, ShortcutCreatorNote> filledNotes;
    ExportBundle missing;
    missing.exportDate = now;
    std::unordered_set<EntityID> actions;
    std::unordered_set<EntityID> launchers;
    std::unordered_set<EntityID> contexts;
    for (const auto& shortcut : bundle.shortcuts) {
        const auto found = index.find(shortcutNameKey(shortcut.name));
        if (found != index.end()) {
            auto note =
                filledNotes.try_emplace(found->second, store.shortcuts[found->second].creatorNote);
            note.first->second.fillEmptyFields(shortcut.creatorNote);
            continue;
        }
        Shortcut copy = shortcut;
        copy.isActive = activateImported;
        for (const auto& reference : copy.actions)
            actions.insert(reference.actionID);
        for (const auto& reference : copy.launchers)
            launchers.insert(reference.launcherID);
        for (const auto& reference : copy.contexts)
            contexts.insert(reference.contextID);
        missing.shortcuts.push_back(std::move(copy));
    }

    ImportReport report;
    if (!missing.shortcuts.empty()) {
        missing.actions = selected(bundle.actions, actions);
        missing.launchers = selected(bundle.launchers, launchers);
        missing.contexts = selected(bundle.contexts, contexts);
        report = mergeBundle(missing, store);
    }
    for (auto& [position, note] : filledNotes) {
        ShortcutCreatorNote& stored = store.shortcuts[position].creatorNote;
        if (note == stored) continue;
        stored = std::move(note);
        ++report.shortcutsUpdated;
    }
    return report;
}

}  // namespace qivra
