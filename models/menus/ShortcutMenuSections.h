#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "models/shortcuts/Shortcut.h"

namespace qivra {

// Cuts a long shortcut list into titled sections for the menus.
class ShortcutMenuSections {
public:
    // Sorted by name in Finder-like order ("Copy (2)" before "Copy (10)"),
    // equal names by id, then cut into sections of `maximumItems` (at least 1).
    static std::vector<std::vector<Shortcut>> groups(const std::vector<Shortcut>& shortcuts,
                                                     std::int64_t maximumItems);
    // "First name – Last name", each cut at 18 characters; "Shortcuts" when empty.
    static std::string title(const std::vector<Shortcut>& section);
};

}  // namespace qivra
