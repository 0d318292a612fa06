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
    std::string category;
    std::string name;
    std::string reason;
    std::optional<std::uint32_t> legacyID;
};

// The whole result of reading the earlier product's data.
struct LegacyMigrationDetail {
    DataStore store;
    LegacyMigrationReport report;
    std::vector<LegacySkippedItem> skipped;

    // The report's summary, then "; 3 items skipped" when anything was.
    std::string fullSummary() const;
};

}  // namespace qivra
