#pragma once

#include <QVariantList>
#include <cstddef>
#include <optional>
#include <vector>

#include "models/keys/KeyCodeMap.h"
#include "models/store/DataStore.h"

namespace qivra::editor {

// The rows of a record's context and launcher lists in the menu and
// palette editors, read from the store each time. Any thread.
namespace ReferenceRows {

// Whether `index` is a position in a list of `size`.
bool validIndex(const std::optional<int>& index, std::size_t size);
inline bool validIndex(int index, std::size_t size) {
    return validIndex(std::optional<int>(index), size);
}
// [{active, title, unknown, selected}]; a context that is gone is "Unknown".
QVariantList contextRows(const std::vector<ContextReference>& references, const DataStore& store,
                         std::optional<int> selected);
// The same and the trigger kind's symbol, a kind that never fires marked so;
// a launcher that is gone is "Unknown" without a symbol.
QVariantList launcherRows(const std::vector<LauncherReference>& references, const DataStore& store,
                          const KeyCodeMap& keys, std::optional<int> selected);

}  // namespace ReferenceRows

}  // namespace qivra::editor
