#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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

    // The identifier it carries ({"id": {"rawValue": N}}), when one reads.
    std::optional<std::uint32_t> identifier() const {
        if (!value.is_object() || !value.contains("id")) return std::nullopt;
        const Json& id = value["id"];
        if (!id.is_object() || !id.contains("rawValue")) return std::nullopt;
        const Json& raw = id["rawValue"];
        if (!raw.is_number_unsigned() || raw.get<std::uint64_t>() > 0xFFFFFFFFu)
            return std::nullopt;
        return static_cast<std::uint32_t>(raw.get<std::uint64_t>());
    }

    // The same record, however it was spaced.
    friend bool operator==(const UnreadRecord& a, const UnreadRecord& b) {
        return a.position == b.position && a.value == b.value && a.reason == b.reason;
    }
};

}  // namespace qivra
