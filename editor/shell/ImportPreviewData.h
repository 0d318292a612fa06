#pragma once

#include <QVariantMap>
#include <functional>
#include <string>
#include <vector>

#include "engine/sharing/ImportExport.h"

namespace qivra::editor {

// What ImportPreviewSheet shows of a preview of `fileCount` files:
// {contents: "This file contains 2 shortcuts, 3 actions.", dangerousActions:
// [{name, pluginClass}], notImportable: ["b.qvex: reason"]}; with shortcuts,
// a note that they arrive switched off and offersTurningOn, the sheet's
// switch that turns them on. With shortcuts already here, alreadyHere: their
// names (the sheet then offers Skip, Replace and Keep Both); hotkeyClashes:
// "“Hello” uses Ctrl+Alt+H, as “Greeting” does." (`hotkeyText` names a hotkey).
QVariantMap importPreviewData(
    const ImportPreview& preview, std::size_t fileCount,
    const std::vector<std::string>& notImportable = {}, const ImportOverlap& overlap = {},
    const std::function<std::string(const HotkeyTrigger&)>& hotkeyText = {});

// The same for a skill package named `name`, titled "Install Skill" with an
// Install button; its shortcuts come switched off, and only a file's offer
// the switch (a catalogue download's stay off).
QVariantMap skillPreviewData(const ImportPreview& preview, const std::string& name,
                             bool fromCatalogue);

}  // namespace qivra::editor
