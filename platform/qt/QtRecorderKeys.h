#pragma once

#include "platform/keyboard/RecorderKeys.h"

namespace qivra::platform {

// Key events read from Qt's portable key (Qt::Key) and modifiers, for the
// offscreen and simulated runs where no native key state exists: US
// key positions, Ctrl as Command, Meta as Control, Alt as Option. Held
// modifiers come from Qt's own modifier state.
class QtRecorderKeys final : public RecorderKeys {
public:
    std::optional<RecordedKey> read(const RecorderKeyEvent& event) const override;
    std::uint64_t heldModifiers() const override;
};

}  // namespace qivra::platform
