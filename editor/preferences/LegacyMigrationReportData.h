#pragma once

#include <QVariantMap>
#include <cstdint>
#include <string>

#include "engine/sharing/LegacyMigrationDetail.h"

namespace qivra::editor {

// "1 item could not be imported:", "3 items could not be imported:".
std::string skippedItemsHeading(std::int64_t count);

// What LegacyMigrationReportView shows of a migration: {summary, heading
// ("" when nothing was skipped), allImported, items: [{category, name,
// reason}] in list order}.
QVariantMap legacyMigrationReportData(const LegacyMigrationDetail& detail);

}  // namespace qivra::editor
