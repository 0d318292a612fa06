#include "engine/sharing/ImportOverlap.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "models/keys/KeyCodeMap.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Trim.h"

namespace qivra {

namespace {

// A bundle's list or a store's table: the record with `id`, or null.
template <class Records>
auto withID(const Records& records, EntityID id) -> decltype(&*records.begin()) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [id](const auto& record) { return record.id == id; });
    return found == records.end() ? nullptr : &*found;
}

// What a shortcut runs: each command's class and settings, in order (a
// reference to a command the list lacks counts as an empty one).
template <class Actions>
std::vector<std::pair<std::string, ActionData>> commandsOf(const Shortcut& shortcut,
                                                           const Actions& actions) {
    std::vector<std::pair<std::string, ActionData>> commands;
    for (const auto& reference : shortcut.actions) {
        const auto* action = withID(actions, reference.actionID);
        commands.emplace_back(action ? action->pluginClass : "",
                              action ? action->data : ActionData{});
    }
    return commands;
}

// A hotkey as the matcher tells hotkeys apart: the key, and the modifiers
// that count (some live above the key code's low 16 bits).
std::pair<std::int64_t, std::uint64_t> hotkeyKey(const HotkeyTrigger& hotkey) {
    return {hotkey.keycode & 0xFF,
            KeyCodeMap::relevantModifierFlags(
                hotkey.modifiers | (static_cast<std::uint64_t>(hotkey.keycode) & ~0xFFFFULL))};
}

template <class Launchers>
std::vector<HotkeyTrigger> hotkeysOf(const Shortcut& shortcut, const Launchers& launchers) {
    std::vector<HotkeyTrigger> hotkeys;
    for (const auto& reference : shortcut.launchers) {
        const auto* launcher = withID(launchers, reference.launcherID);
        if (!launcher) continue;
        if (const auto* hotkey = std::get_if<HotkeyTrigger>(&launcher->trigger);
            hotkey && hotkey->keycode >= 0)
            hotkeys.push_back(*hotkey);
    }
    return hotkeys;
}

// The commands, launchers and contexts that `shortcuts`, `menus` and
// `palettes` name.
struct Used {
    std::unordered_set<EntityID> actions, launchers, contexts, shortcuts;

    template <class Record>
    void addContextsAndLaunchers(const Record& record) {
        for (const auto& reference : record.launchers)
            launchers.insert(reference.launcherID);
        for (const auto& reference : record.contexts)
            contexts.insert(reference.contextID);
    }
    void add(const Shortcut& shortcut) {
        for (const auto& reference : shortcut.actions)
            actions.insert(reference.actionID);
        addContextsAndLaunchers(shortcut);
    }
    void add(const QVMenu& menu) {
        for (const auto& item : menu.items) {
            if (item.params.kind == MenuItemParams::Case::actionRef) actions.insert(item.params.id);
            if (item.params.kind == MenuItemParams::Case::shortcutRef)
                shortcuts.insert(item.params.id);
        }
        addContextsAndLaunchers(menu);
    }
    void add(const Palette& palette) {
        for (const auto& item : palette.items)
            (item.params.kind == PaletteItemParams::Case::actionRef ? actions : shortcuts)
                .insert(item.params.id);
        addContextsAndLaunchers(palette);
    }
    template <class Records>
    void addAll(const Records& records) {
        for (const auto& record : records)
            add(record);
    }
};

// Leaves out of `records` those `gone` named that `kept` does not.
template <class Records>
void dropUnused(Records& records, const std::unordered_set<EntityID>& gone,
                const std::unordered_set<EntityID>& kept) {
    using std::erase_if;  // a bundle's vector; a store's table has its own
    erase_if(records, [&](const auto& record) {
        return gone.contains(record.id) && !kept.contains(record.id);
    });
}

// Leaves out of `records` (a bundle or a store) the commands, launchers and
// contexts only what is `gone` used.
template <class Records>
void dropWhatOnlyTheGoneUsed(Records& records, const Used& gone) {
    Used kept;
    kept.addAll(records.shortcuts);
    kept.addAll(records.menus);
    kept.addAll(records.palettes);
    dropUnused(records.actions, gone.actions, kept.actions);
    dropUnused(records.launchers, gone.launchers, kept.launchers);
    dropUnused(records.contexts, gone.contexts, kept.contexts);
}

}  // namespace

std::string shortcutNameKey(const std::string& name) {
    return platform::lowercased(platform::trimmedWhitespace(name));
}

ImportOverlap ImportOverlap::of(const ExportBundle& bundle, const DataStore& store) {
    ImportOverlap overlap;
    std::set<EntityID> twins;
    for (const auto& incoming : bundle.shortcuts) {
        const auto commands = commandsOf(incoming, bundle.actions);
        const auto twin = std::find_if(
            store.shortcuts.begin(), store.shortcuts.end(), [&](const Shortcut& existing) {
                return !twins.contains(existing.id) &&
                       shortcutNameKey(existing.name) == shortcutNameKey(incoming.name) &&
                       commandsOf(existing, store.actions) == commands;
            });
        if (twin != store.shortcuts.end()) {
            twins.insert(twin->id);
            overlap.duplicates.push_back({incoming.id, twin->id, incoming.name});
            continue;
        }
        for (const auto& hotkey : hotkeysOf(incoming, bundle.launchers))
            for (const auto& existing : store.shortcuts)
                for (const auto& theirs : hotkeysOf(existing, store.launchers))
                    if (hotkeyKey(theirs) == hotkeyKey(hotkey))
                        overlap.hotkeyClashes.push_back({incoming.name, existing.name, hotkey});
    }
    return overlap;
}

void ImportOverlap::add(const ImportOverlap& other) {
    duplicates.insert(duplicates.end(), other.duplicates.begin(), other.duplicates.end());
    hotkeyClashes.insert(hotkeyClashes.end(), other.hotkeyClashes.begin(),
                         other.hotkeyClashes.end());
}

ExportBundle withoutSkippedShortcuts(ExportBundle bundle, const ImportOverlap& overlap,
                                     IdentifierMap& known) {
    Used skipped;
    for (const auto& duplicate : overlap.duplicates) {
        known[duplicate.incoming] = duplicate.existing;
        if (const Shortcut* shortcut = withID(bundle.shortcuts, duplicate.incoming))
            skipped.add(*shortcut);
    }
    std::erase_if(bundle.shortcuts,
                  [&](const Shortcut& shortcut) { return known.contains(shortcut.id); });
    dropWhatOnlyTheGoneUsed(bundle, skipped);
    return bundle;
}

std::int64_t replaceDuplicates(DataStore& store, const ImportOverlap& overlap,
                               const IdentifierMap& added) {
    IdentifierMap replacement;  // the store's shortcut → the one that replaces it
    for (const auto& duplicate : overlap.duplicates)
        if (const auto fresh = added.find(duplicate.incoming); fresh != added.end())
            replacement[duplicate.existing] = fresh->second;
    Used gone;
    for (const auto& shortcut : store.shortcuts)
        if (replacement.contains(shortcut.id)) gone.add(shortcut);
    erase_if(store.shortcuts,
             [&](const Shortcut& shortcut) { return replacement.contains(shortcut.id); });
    const auto renamed = [&](EntityID& id) {
        if (const auto found = replacement.find(id); found != replacement.end()) id = found->second;
    };
    for (auto& menu : store.menus)
        for (auto& item : menu.items)
            if (item.params.kind == MenuItemParams::Case::shortcutRef) renamed(item.params.id);
    for (auto& palette : store.palettes)
        for (auto& item : palette.items)
            if (item.params.kind == PaletteItemParams::Case::shortcutRef) renamed(item.params.id);
    dropWhatOnlyTheGoneUsed(store, gone);
    return static_cast<std::int64_t>(replacement.size());
}

}  // namespace qivra
