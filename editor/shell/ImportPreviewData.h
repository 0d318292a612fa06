#pragma once

#include <QVariantMap>
#include <string>
#include <vector>

#include "engine/sharing/ImportExport.h"

namespace qivra::editor {

// What ImportPreviewSheet shows of a preview of `fileCount` files:
// {contents: "This file contains 2 shortcuts, 3 actions.", dangerousActions:
// [{name, pluginClass}], notImportable: ["b.qvex: reason"]}.
QVariantMap importPreviewData(const ImportPreview& preview, std::size_t fileCount,
                              const std::vector<std::string>& notImportable = {});

}  // namespace qivra::editor
