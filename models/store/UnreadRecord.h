#pragma once

#include <cstddef>
#include <string>

#include "models/json/Coding.h"

namespace qivra {

// A record of the data file that this version cannot read (a launcher of a
// kind a newer version added, a damaged command): kept as the file held it
// and written back in its place, so loading and saving here loses nothing.
struct UnreadRecord {
    // Its place among all the entries of its list as read.
    std::size_t position = 0;
    // Its text as the file held it; empty when read from a tree, whose
    // value is then written.
    std::string text;
    Json value;
    // Why it did not read, within the record ("trigger: …").
    std::string reason;

    // The same record, however it was spaced.
    friend bool operator==(const UnreadRecord& a, const UnreadRecord& b) {
        return a.position == b.position && a.value == b.value && a.reason == b.reason;
    }
};

}  // namespace qivra
