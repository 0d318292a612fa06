#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Backend.h"

namespace qivra::platform {

// The accessibility interface, in the product's "AX…" vocabulary. Reads are
// made on the main thread; callers hop there first.
class Accessibility {
public:
    virtual ~Accessibility() = default;
    // available: an accessibility bus exists; allowed: the user trusts us.
    virtual SeamStatus status() const = 0;
    bool isTrusted() const { return status().usable(); }
    // Asks the user to let this process use accessibility, where the desktop
    // has such a request, and answers the status afterwards; its message says
    // what the user must do when no request can be made.
    virtual SeamStatus requestPermission() = 0;
    // The "AXTitle" of the "AXFocusedWindow" of the application with `pid`;
    // nullopt when there is no such window, the read fails, or the title is
    // not text or empty.
    virtual std::optional<std::string> focusedWindowTitle(std::int32_t pid) = 0;
};

// The refusal of something that needs accessibility: `need` (a sentence
// saying what needs it), then what the seam reports missing and how to mend
// it (on Linux, the accessibility bus) — never a settings pane of another
// system.
std::string accessibilityRefusal(std::string_view need, const SeamStatus& status);

}  // namespace qivra::platform
