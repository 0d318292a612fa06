#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Backend.h"

namespace qivra::platform {

// The user's keyboard layouts, in the product's key codes (A = 0, Space = 49):
// which layout is current and which character a key types on it. Key names
// and the parsing of key-combination texts are built on this.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    virtual SeamStatus status() const = 0;
    // The input-source identifier of the current layout; nothing when the
    // system names none.
    virtual std::optional<std::string> currentLayoutID() const = 0;
    // The text `keyCode` types with no modifier held, as a key cap shows it,
    // on the installed layout `inputSourceID` or, without one, on the current
    // layout. Nothing when that layout does not exist, its key data cannot be
    // read, or the key types nothing.
    virtual std::optional<std::string> characterFor(
        std::uint16_t keyCode, const std::optional<std::string>& inputSourceID) const = 0;
    // Whether Caps Lock is locked on now; nothing where it cannot be read.
    virtual std::optional<bool> capsLockOn() const = 0;
};

}  // namespace qivra::platform
