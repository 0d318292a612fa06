#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/LegacyMigrationReport.h"
#include "models/store/DataStore.h"

namespace qivra {

// An item of the earlier product's data that could not be carried over.
struct LegacySkippedItem {
    std::string category;  // "action", "shortcut", ... or "menu item"
    std::string name;
    std::string reason;
    std::optional<std::uint32_t> legacyID;

    // "category-legacyID-name-reason", with 0 for a missing identifier: two
    // items can share it without being equal.
    std::string id() const;

    friend bool operator==(const LegacySkippedItem&, const LegacySkippedItem&) = default;
};

// Gathers the skipped items of one read; every converter of that read
// appends to the same list. Used by one read on one thread.
struct LegacyMigrationCollector {
    std::vector<LegacySkippedItem> skipped;
};

// The whole result of reading the earlier product's data.
struct LegacyMigrationDetail {
    DataStore store;
    LegacyMigrationReport report;
    std::vector<LegacySkippedItem> skipped;

    // The report counts the store's lists.
    static LegacyMigrationDetail of(DataStore store, std::vector<LegacySkippedItem> skipped);
    // An empty store with the given report.
    static LegacyMigrationDetail of(LegacyMigrationReport report,
                                    std::vector<LegacySkippedItem> skipped);

    std::string summary() const { return report.summary(); }
    std::int64_t skippedCount() const { return static_cast<std::int64_t>(skipped.size()); }
    // The report's summary, then "; 3 items skipped" when anything was.
    std::string fullSummary() const;
};

}  // namespace qivra
