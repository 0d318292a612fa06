#include "engine/sharing/LegacyMigrationDetail.h"

namespace qivra {

std::string LegacyMigrationDetail::fullSummary() const {
    std::string text = report.summary();
    if (skipped.empty()) return text;
    return text + "; " + std::to_string(skipped.size()) + " item" +
           (skipped.size() == 1 ? "" : "s") + " skipped";
}

}  // namespace qivra
