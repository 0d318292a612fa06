#pragma once

#include <QVariantList>
#include <vector>

#include "models/store/DataStore.h"

namespace qivra::editor {

// What the add-context button of a menu or palette offers: the store's
// contexts without repeats, less those the record already names (active or
// not), in store order. Any thread.
namespace ContextPicker {

std::vector<Context> offered(const RecordTable<Context>& contexts, const EntityIDSet& alreadyUsed);
// For QML: [{title, contextID, enabled}]; nothing to offer gives the one
// disabled "No more contexts".
QVariantList pickerEntries(const RecordTable<Context>& contexts, const EntityIDSet& alreadyUsed);

}  // namespace ContextPicker

}  // namespace qivra::editor
