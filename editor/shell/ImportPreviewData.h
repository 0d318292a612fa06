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

// The same for a skill package named `name`, titled "Install Skill" with an
// Install button; a catalogue download also says its shortcuts come switched
// off.
QVariantMap skillPreviewData(const ImportPreview& preview, const std::string& name,
                             bool fromCatalogue);

}  // namespace qivra::editor
