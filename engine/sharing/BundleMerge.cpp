#include <array>

#include "engine/sharing/ImportExport.h"
#include "engine/sharing/Renumbering.h"
#include "models/store/IdentifierHandOut.h"

namespace qivra {

namespace {

// Puts the store's lists and counters back unless the merge completed, so a
// failure part way leaves the store as it was. The merge only appends and
// advances counters, so cutting the lists back restores them exactly.
class MergeGuard {
public:
    explicit MergeGuard(DataStore& store)
        : store_(store),
          sizes_{store.actions.size(),  store.shortcuts.size(), store.launchers.size(),
                 store.contexts.size(), store.menus.size(),     store.palettes.size()},
          counters_{store.nextActionID,  store.nextShortcutID, store.nextLauncherID,
                    store.nextContextID, store.nextMenuID,     store.nextPaletteID} {}
    ~MergeGuard() {
        if (committed_) return;
        store_.actions.resize(sizes_[0]);
        store_.shortcuts.resize(sizes_[1]);
        store_.launchers.resize(sizes_[2]);
        store_.contexts.resize(sizes_[3]);
        store_.menus.resize(sizes_[4]);
        store_.palettes.resize(sizes_[5]);
        store_.nextActionID = counters_[0];
        store_.nextShortcutID = counters_[1];
        store_.nextLauncherID = counters_[2];
        store_.nextContextID = counters_[3];
        store_.nextMenuID = counters_[4];
        store_.nextPaletteID = counters_[5];
    }
    MergeGuard(const MergeGuard&) = delete;
    MergeGuard& operator=(const MergeGuard&) = delete;
    void commit() { committed_ = true; }

private:
    DataStore& store_;
    std::array<std::size_t, 6> sizes_;
    std::array<std::uint32_t, 6> counters_;
    bool committed_ = false;
};

}  // namespace

ImportReport ImportExport::mergeBundle(const ExportBundle& bundle, DataStore& store,
                                       IdentifierMap* knownShortcuts) {
    IdentifierHandOut actionIDs(store.nextActionID, store.actions, "command");
    IdentifierHandOut shortcutIDs(store.nextShortcutID, store.shortcuts, "shortcut");
    IdentifierHandOut launcherIDs(store.nextLauncherID, store.launchers, "launcher");
    IdentifierHandOut contextIDs(store.nextContextID, store.contexts, "context");
    IdentifierHandOut menuIDs(store.nextMenuID, store.menus, "menu");
    IdentifierHandOut paletteIDs(store.nextPaletteID, store.palettes, "palette");
    // All or nothing: refuse before anything is added.
    if (actionIDs.available() < bundle.actions.size() ||
        shortcutIDs.available() < bundle.shortcuts.size() ||
        launcherIDs.available() < bundle.launchers.size() ||
        contextIDs.available() < bundle.contexts.size() ||
        menuIDs.available() < bundle.menus.size() ||
        paletteIDs.available() < bundle.palettes.size())
        throw ImportError(ImportError::Case::notEnoughIdentifiers);

    MergeGuard guard(store);
    Renumbering ids;
    if (knownShortcuts) ids.shortcuts = *knownShortcuts;
    addRenumbered(
        bundle.actions, store.actions, [&] { return actionIDs.next(); }, &ids.actions);
    addRenumbered(
        bundle.launchers, store.launchers, [&] { return launcherIDs.next(); }, &ids.launchers);
    addRenumbered(
        bundle.contexts, store.contexts, [&] { return contextIDs.next(); }, &ids.contexts);

    const std::size_t firstShortcut = store.shortcuts.size();
    addRenumbered(
        bundle.shortcuts, store.shortcuts, [&] { return shortcutIDs.next(); }, &ids.shortcuts);
    for (std::size_t i = firstShortcut; i < store.shortcuts.size(); ++i) {
        Shortcut& shortcut = store.shortcuts[i];
        ids.rewriteShortcut(shortcut);
    }

    // Every menu is numbered first, so a submenu placed later resolves.
    const std::size_t firstMenu = store.menus.size();
    addRenumbered(
        bundle.menus, store.menus, [&] { return menuIDs.next(); }, &ids.menus);
    for (std::size_t i = firstMenu; i < store.menus.size(); ++i) {
        QVMenu& menu = store.menus[i];
        std::erase_if(menu.items, [&](MenuItem& item) {
            const IdentifierMap* map = nullptr;
            switch (item.params.kind) {
                case MenuItemParams::Case::shortcutRef:
                    map = &ids.shortcuts;
                    break;
                case MenuItemParams::Case::actionRef:
                    map = &ids.actions;
                    break;
                case MenuItemParams::Case::submenuRef:
                    map = &ids.menus;
                    break;
                default:
                    return false;  // separators and built-in items stay as they are
            }
            const auto fresh = ids.map(*map, item.params.id);
            if (!fresh) return true;
            item.params.id = *fresh;
            return false;
        });
        ids.rewriteContextsAndLaunchers(menu);
    }

    const std::size_t firstPalette = store.palettes.size();
    addRenumbered(
        bundle.palettes, store.palettes, [&] { return paletteIDs.next(); }, nullptr);
    for (std::size_t i = firstPalette; i < store.palettes.size(); ++i) {
        Palette& palette = store.palettes[i];
        std::erase_if(palette.items, [&](PaletteItem& item) {
            const IdentifierMap& map = item.params.kind == PaletteItemParams::Case::shortcutRef
                                           ? ids.shortcuts
                                           : ids.actions;
            const auto fresh = ids.map(map, item.params.id);
            if (!fresh) return true;
            item.params.id = *fresh;
            return false;
        });
        ids.rewriteContextsAndLaunchers(palette);
    }
    guard.commit();
    if (knownShortcuts) *knownShortcuts = ids.shortcuts;

    ImportReport report;
    auto count = [](const auto& list) { return static_cast<std::int64_t>(list.size()); };
    report.actionsImported = count(bundle.actions);
    report.shortcutsImported = count(bundle.shortcuts);
    report.launchersImported = count(bundle.launchers);
    report.contextsImported = count(bundle.contexts);
    report.menusImported = count(bundle.menus);
    report.palettesImported = count(bundle.palettes);
    report.referencesDropped = ids.dropped;
    return report;
}

}  // namespace qivra
