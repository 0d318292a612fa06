#pragma once

#include <cstdint>
#include <string>

#include "models/store/DataStore.h"

namespace qivra {

// The counts of a migration of the earlier product's data.
struct LegacyMigrationReport {
    std::int64_t shortcuts = 0;
    std::int64_t actions = 0;
    std::int64_t launchers = 0;  // called triggers in the summary
    std::int64_t contexts = 0;
    std::int64_t menus = 0;
    std::int64_t palettes = 0;

    static LegacyMigrationReport of(const DataStore& store);

    bool hasContent() const { return shortcuts > 0 || actions > 0; }
    // "1 shortcut, 2 actions, 1 menu"; "No shortcuts found" when all are 0.
    std::string summary() const;

    bool operator==(const LegacyMigrationReport&) const = default;
};

}  // namespace qivra
