#pragma once

#include <string>

#include "models/keys/KeyCodeMap.h"
#include "models/store/DataStore.h"

namespace qivra::editor {

// The texts the palette table shows for a palette, read from the store each
// time: references whose record is gone are skipped. Any thread.
namespace PaletteSummaries {

// The first existing launcher's trigger as the menus name it; "None"
// without one. The active flags are not consulted.
std::string launcherSummary(const Palette& palette, const DataStore& store, const KeyCodeMap& keys);
// The first existing item's name and " … (n)" for n of them; "-" for none.
std::string itemsSummary(const Palette& palette, const DataStore& store);

}  // namespace PaletteSummaries

}  // namespace qivra::editor
