#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "models/contexts/Context.h"

namespace qivra {

// The hotkeys the active contexts silence. A blocked key is not matched
// against any launcher and not swallowed: it reaches the frontmost
// application as if the product were not listening.
struct ContextHotkeyPolicy {
    bool suppressAllHotkeys = false;
    // Key code in bits 0-7, modifier flags above; only Shift, Control,
    // Option and Command (and the key code) take part in comparisons.
    std::set<std::int64_t> suppressedCombos;

    // The policy of the rules of `activeContexts`, in store order.
    static ContextHotkeyPolicy compute(const std::vector<Context>& activeContexts);
    // `modifiers` is the whole flag mask of the key event.
    bool shouldBlockHotkey(std::int64_t keycode, std::uint64_t modifiers) const;

    bool operator==(const ContextHotkeyPolicy&) const = default;
};

}  // namespace qivra
