#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "models/EntityID.h"

namespace qivra {

// Hands out the identifiers of one kind from the store's counter. A counter
// can lag behind the identifiers its records carry (imported or hand-edited
// data), so every identifier a record of the kind already holds, read or
// unread, is skipped.
// The counter's last value stays unused, so it can always advance; running
// out throws IdentifierExhausted instead of wrapping to 0.
class IdentifierHandOut {
public:
    template <class List>
    IdentifierHandOut(std::uint32_t& counter, const List& records, std::string_view kind)
        : counter_(counter), kind_(kind) {
        for (const auto& record : records)
            take(record.id.rawValue);
        if constexpr (requires { records.unread(); })
            for (const auto& entry : records.unread())
                if (const auto id = entry.identifier()) take(*id);
    }

    // How many identifiers can still be handed out.
    std::uint64_t available() const;
    // Throws IdentifierExhausted unless `count` more can be handed out.
    void require(std::uint64_t count) const;
    // The next free identifier; the counter moves past it.
    EntityID next();

private:
    static constexpr std::uint32_t maxCounter = 0xFFFFFFFFu;

    void take(std::uint32_t id) {
        if (id >= counter_ && id < maxCounter) taken_.insert(id);
    }

    std::uint32_t& counter_;
    std::string kind_;
    std::unordered_set<std::uint32_t> taken_;  // taken values from the counter on
};

}  // namespace qivra
