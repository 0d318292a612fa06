#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "models/store/DataStore.h"

namespace qivra {

// A part of a data file that neither read nor can be kept.
struct SetAsidePart {
    // For the user: "the settings", "the file from line 12 on".
    std::string what;
    // The decoding error, for the log.
    std::string reason;
};

// What loading a data file kept of it. The entries of its lists that this
// version cannot read stay in the store, unread, and are not set aside.
struct DataStoreReading {
    DataStore store;
    std::vector<SetAsidePart> setAside;
};

// Reads all that can be read. A member that does not read (or is unknown)
// is set aside and the store keeps its default; a member the file lacks
// takes its default; text that breaks off or stops being JSON sets aside
// everything from there on, and every record before it is kept. A store
// that decodeDocument reads comes out the same, with nothing set aside.
DataStoreReading readDataStore(std::string_view text);

// How many entries of the store's lists are kept unread.
std::size_t unreadCount(const DataStore& store);

}  // namespace qivra
