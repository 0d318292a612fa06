#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "models/EntityID.h"

namespace qivra {

// What the engine ran lately, most recent first and without repeats, for the
// product's "run the last / previous shortcut again" controls. Kept in memory
// only: every engine starts with an empty history.
struct ShortcutRunHistory {
    // A whole shortcut or one command run on its own; shortcut 5 and
    // command 5 are different items.
    struct Item {
        enum class Case { shortcut, action };
        Case kind = Case::shortcut;
        EntityID id{};

        static Item shortcut(EntityID id) { return {Case::shortcut, id}; }
        static Item action(EntityID id) { return {Case::action, id}; }
        bool operator==(const Item&) const = default;
    };

    static constexpr std::int64_t engineLimit = 10;

    std::vector<Item> items;
    std::int64_t limit = engineLimit;

    // Moves `item` to the front (adding it when new) and drops the oldest
    // items beyond the limit.
    void record(const Item& item);
    // The item at `index` (0 is the most recent), or nothing when the index
    // is negative or past the end.
    std::optional<Item> item(std::int64_t index) const;
    bool isEmpty() const { return items.empty(); }

    bool operator==(const ShortcutRunHistory&) const = default;
};

}  // namespace qivra
