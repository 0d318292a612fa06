#pragma once

// Helpers shared by the data store's own sources.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "models/EntityID.h"

namespace qivra::store {

// The first record with the id, in list order; nullptr when there is none.
template <class Record>
Record* firstWithID(std::vector<Record>& records, EntityID id) {
    for (auto& record : records)
        if (record.id == id) return &record;
    return nullptr;
}

template <class Record>
const Record* firstWithID(const std::vector<Record>& records, EntityID id) {
    for (const auto& record : records)
        if (record.id == id) return &record;
    return nullptr;
}

}  // namespace qivra::store
