#pragma once

#include <string>
#include <vector>

#include "engine/sharing/ExportBundle.h"
#include "engine/sharing/Renumbering.h"
#include "models/keys/HotkeyTrigger.h"
#include "models/store/DataStore.h"

namespace qivra {

// A shortcut's name as imports compare names: without white space at either
// end and without letter case.
std::string shortcutNameKey(const std::string& name);

// How an import treats a bundle's shortcuts that are already in the store.
enum class DuplicateShortcuts { skip, replace, keepBoth };

// What a bundle meets in a store, found before it is imported.
struct ImportOverlap {
    // A bundle shortcut already here: the same name (ignoring case and blanks
    // at either end) running the same commands (class and settings, in order).
    struct Duplicate {
        EntityID incoming{};
        EntityID existing{};
        std::string name;
    };
    // A bundle shortcut (not one already here) whose hotkey an existing
    // shortcut uses.
    struct HotkeyClash {
        std::string incoming;
        std::string existing;
        HotkeyTrigger hotkey;
    };
    std::vector<Duplicate> duplicates;
    std::vector<HotkeyClash> hotkeyClashes;

    static ImportOverlap of(const ExportBundle& bundle, const DataStore& store);
    // Adds another bundle's findings to these.
    void add(const ImportOverlap& other);
};

// `bundle` as it joins `store` under `choice`: skipped shortcuts leave it,
// with the records only they used, and what in it named them names the
// store's own (`known`, incoming identifier → the store's). Replace and
// Keep Both leave the bundle whole.
ExportBundle withoutSkippedShortcuts(ExportBundle bundle, const ImportOverlap& overlap,
                                     IdentifierMap& known);

// After a bundle's shortcuts joined `store` (incoming identifier → fresh one
// in `added`), each shortcut they replace goes: the store's menus and
// palettes name its replacement, and its commands, launchers and contexts
// that nothing else uses go with it. Returns how many were replaced.
std::int64_t replaceDuplicates(DataStore& store, const ImportOverlap& overlap,
                               const IdentifierMap& added);

}  // namespace qivra
