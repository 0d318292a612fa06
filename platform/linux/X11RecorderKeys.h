#pragma once

#include <memory>

#include "platform/Environment.h"
#include "platform/keyboard/RecorderKeys.h"

namespace qivra::platform {

class X11Connection;
class X11KeyTable;

// Our window's key events read through the event tap's own table
// (X11KeyTable) from the X keycode and state, so a recorded stroke is the
// one the tap reports later. The table is read again at every
// heldModifiers(), which a recording asks when it starts and at each key it
// takes, so a changed keymap counts from the next key. Without a display every key is
// ignored and no modifier is held.
class X11RecorderKeys final : public RecorderKeys {
public:
    explicit X11RecorderKeys(const Environment& environment = processEnvironment());
    ~X11RecorderKeys() override;

    std::optional<RecordedKey> read(const RecorderKeyEvent& event) const override;
    std::uint64_t heldModifiers() const override;

private:
    std::unique_ptr<X11Connection> connection_;
    mutable std::unique_ptr<X11KeyTable> table_;
};

}  // namespace qivra::platform
