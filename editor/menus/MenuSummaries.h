#pragma once

#include <string>

#include "models/keys/KeyCodeMap.h"
#include "models/store/DataStore.h"

namespace qivra::editor {

// The texts the menu table shows for a menu, read from the store each time:
// references that no longer resolve are skipped, never an error. Any thread.
namespace MenuSummaries {

// The first hotkey's keys and "(↑)" for release, "(↓)" for press; without a
// hotkey "(n)" for n launchers, and "None" for none. A negative key code
// names no key (the tray skips such a hotkey too).
std::string launcherSummary(const QVMenu& menu, const DataStore& store, const KeyCodeMap& keys);
// The first entry's label and " … (n)" for n labelled entries; "—" for none.
std::string itemSummary(const QVMenu& menu, const DataStore& store);

}  // namespace MenuSummaries

}  // namespace qivra::editor
