// Placeholder until the earlier product's property lists are read: it finds no earlier data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/sharing/LegacyMigrationDetail.h"

namespace qivra {

// Finds and reads the earlier product's data (its folder of property lists)
// for the first-launch migration. Reading the property lists is not built
// yet: this reader finds no earlier data, so nothing is ever migrated. Tests
// and the full reader override the three operations.
class LegacyPlistReader {
public:
    virtual ~LegacyPlistReader() = default;

    // The first of the earlier product's data folders that exists.
    virtual std::optional<std::filesystem::path> resolveLegacyDirectory() const {
        return std::nullopt;
    }
    // Shortcuts plus commands in the folder's property lists.
    virtual std::int64_t legacyItemCount(const std::filesystem::path&) const { return 0; }
    // The converted data of `folder`, or of resolveLegacyDirectory() when
    // none is given; an empty store when there is none.
    virtual LegacyMigrationDetail loadDataStoreWithDetail(
        const std::optional<std::filesystem::path>& /*folder*/ = std::nullopt) const {
        return {};
    }
};

}  // namespace qivra
