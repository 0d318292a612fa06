#include "editor/preferences/LegacyMigrationReportData.h"

#include <QVariantList>

namespace qivra::editor {

std::string skippedItemsHeading(std::int64_t count) {
    return std::to_string(count) + " item" + (count == 1 ? "" : "s") + " could not be imported:";
}

QVariantMap legacyMigrationReportData(const LegacyMigrationDetail& detail) {
    QVariantList items;
    for (const auto& item : detail.skipped)
        items.append(QVariantMap{{"category", QString::fromStdString(item.category)},
                                 {"name", QString::fromStdString(item.name)},
                                 {"reason", QString::fromStdString(item.reason)}});
    const bool allImported = detail.skipped.empty();
    return {{"summary", QString::fromStdString(detail.fullSummary())},
            {"heading", allImported
                            ? QString()
                            : QString::fromStdString(skippedItemsHeading(detail.skippedCount()))},
            {"allImported", allImported},
            {"items", items}};
}

}  // namespace qivra::editor
