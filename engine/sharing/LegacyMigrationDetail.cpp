#include "engine/sharing/LegacyMigrationDetail.h"

namespace qivra {

std::string LegacySkippedItem::id() const {
    return category + "-" + std::to_string(legacyID.value_or(0)) + "-" + name + "-" + reason;
}

LegacyMigrationDetail LegacyMigrationDetail::of(DataStore store,
                                                std::vector<LegacySkippedItem> skipped) {
    LegacyMigrationReport report = LegacyMigrationReport::of(store);
    return {std::move(store), report, std::move(skipped)};
}

LegacyMigrationDetail LegacyMigrationDetail::of(LegacyMigrationReport report,
                                                std::vector<LegacySkippedItem> skipped) {
    return {DataStore(), report, std::move(skipped)};
}

std::string LegacyMigrationDetail::fullSummary() const {
    std::string text = summary();
    if (skipped.empty()) return text;
    return text + "; " + std::to_string(skipped.size()) + " item" +
           (skipped.size() == 1 ? "" : "s") + " skipped";
}

}  // namespace qivra
