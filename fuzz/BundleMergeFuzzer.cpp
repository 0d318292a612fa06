// Reads arbitrary bytes as an import document and merges it into a fixed
// store. The old records must stay exactly as they were, every kind's
// identifiers stay unique, no new reference points into the old records,
// and no counter moves backwards (wraps).

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include "engine/sharing/ImportExport.h"

namespace {

using namespace qivra;

void check(bool condition) {
    if (!condition) std::abort();
}

DataStore fixedStore() {
    DataStore store;
    for (std::uint32_t id = 1; id <= 3; ++id) {
        store.actions.push_back({id, "command", "CommandShortcut", {}, std::nullopt});
        Shortcut shortcut;
        shortcut.id = id;
        shortcut.actions = {{id, true, std::nullopt, std::nullopt}};
        store.shortcuts.push_back(shortcut);
        store.launchers.push_back({id, HotkeyTrigger{}, std::nullopt});
        Context context;
        context.id = id;
        store.contexts.push_back(context);
        QVMenu menu;
        menu.id = id;
        store.menus.push_back(menu);
    }
    // Counters that lag behind, and one close to its end.
    store.nextActionID = 2;
    store.nextMenuID = 4294967290u;
    return store;
}

template <class Record>
std::unordered_set<EntityID> newIDs(const RecordTable<Record>& before,
                                    const RecordTable<Record>& after) {
    std::unordered_set<EntityID> ids;
    for (const auto& record : before)
        check(ids.insert(record.id).second);
    std::unordered_set<EntityID> added;
    for (std::size_t i = before.size(); i < after.size(); ++i) {
        check(ids.insert(after[i].id).second);
        added.insert(after[i].id);
    }
    check(std::equal(before.begin(), before.end(), after.begin()));
    return added;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const DataStore original = fixedStore();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DataStore store = original;
    try {
        ImportExport::importBundle(bytes, store, false, Date{});
    } catch (const ImportError&) {
        check(store == original);
        return 0;
    }
    const auto actions = newIDs(original.actions, store.actions);
    const auto shortcuts = newIDs(original.shortcuts, store.shortcuts);
    const auto launchers = newIDs(original.launchers, store.launchers);
    const auto contexts = newIDs(original.contexts, store.contexts);
    const auto menus = newIDs(original.menus, store.menus);
    newIDs(original.palettes, store.palettes);
    check(store.preferences == original.preferences);
    for (auto [after, before] : {std::pair{store.nextActionID, original.nextActionID},
                                 {store.nextShortcutID, original.nextShortcutID},
                                 {store.nextLauncherID, original.nextLauncherID},
                                 {store.nextContextID, original.nextContextID},
                                 {store.nextMenuID, original.nextMenuID},
                                 {store.nextPaletteID, original.nextPaletteID}})
        check(after >= before);

    auto checkLinks = [&](const auto& record) {
        for (const auto& reference : record.contexts)
            check(contexts.contains(reference.contextID));
        for (const auto& reference : record.launchers)
            check(launchers.contains(reference.launcherID));
    };
    for (std::size_t i = original.shortcuts.size(); i < store.shortcuts.size(); ++i) {
        for (const auto& reference : store.shortcuts[i].actions)
            check(actions.contains(reference.actionID));
        checkLinks(store.shortcuts[i]);
    }
    for (std::size_t i = original.menus.size(); i < store.menus.size(); ++i) {
        for (const auto& item : store.menus[i].items) {
            const auto& params = item.params;
            if (params.kind == MenuItemParams::Case::shortcutRef)
                check(shortcuts.contains(params.id));
            if (params.kind == MenuItemParams::Case::actionRef) check(actions.contains(params.id));
            if (params.kind == MenuItemParams::Case::submenuRef) check(menus.contains(params.id));
        }
        checkLinks(store.menus[i]);
    }
    for (std::size_t i = original.palettes.size(); i < store.palettes.size(); ++i) {
        for (const auto& item : store.palettes[i].items)
            check((item.params.kind == PaletteItemParams::Case::shortcutRef ? shortcuts : actions)
                      .contains(item.params.id));
        checkLinks(store.palettes[i]);
    }
    return 0;
}
