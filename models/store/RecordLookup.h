#pragma once

// Lookups in the data store's record lists.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "models/EntityID.h"
#include "platform/text/CaseInsensitive.h"

namespace qivra::store {

// The first record with the id, in list order; nullptr when there is none.
// The list is searched through a const view, so a store table gives up only
// the found record's block when a mutable list is searched.
template <class List>
auto firstWithID(List& records, EntityID id) -> decltype(&records[0]) {
    const List& list = records;
    for (std::size_t index = 0; index < list.size(); ++index)
        if (list[index].id == id) return &records[index];
    return nullptr;
}

// The first record with each of `ids`, found in one pass over the list:
// for looking up many at once. An id without a record maps to nullptr.
template <class List, class Record = typename List::value_type>
std::map<EntityID, const Record*> firstWithIDs(const List& records,
                                               const std::vector<EntityID>& ids) {
    std::map<EntityID, const Record*> found;
    for (const EntityID id : ids)
        found.emplace(id, nullptr);
    std::size_t missing = found.size();
    for (const auto& record : records) {
        if (missing == 0) break;
        const auto entry = found.find(record.id);
        if (entry == found.end() || entry->second) continue;
        entry->second = &record;
        --missing;
    }
    return found;
}

// The first record whose name contains `text`, ignoring case, in list order
// (an empty text is in every name); nullptr when there is none.
template <class List, class Record = typename List::value_type>
const Record* firstNameContaining(const List& records, std::string_view text) {
    const std::string wanted = platform::foldedCase(text);
    for (const auto& record : records)
        if (platform::foldedCase(record.name).find(wanted) != std::string::npos) return &record;
    return nullptr;
}

}  // namespace qivra::store
