#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/AnyCodable.h"

namespace qivra::plugins {

// "MouseShortcut": clicks, moves, drags and scrolls, as a list of movements
// measured in a coordinate system (1 screen, 2 front window, 3 focused
// window) from one of four corners. These readers are what the command runs
// with; the editor reads through them too, so a shown command is the command
// that runs. Pure functions.
struct MousePlugin {
    static constexpr const char* className = "MouseShortcut";
    // The pause after a movement when none is stored, in seconds.
    static constexpr double defaultPause = 0.05;

    // One movement as the command carries it out.
    struct Movement {
        std::int64_t type = 0;  // current type code, 0...14
        double x = 0;
        double y = 0;
        std::int64_t corner = 0;  // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
        // "Wheel", else "wheel": a scroll amount that takes precedence over x.
        std::optional<std::int64_t> wheel;
        double pause = defaultPause;
    };

    // 1, 2 or 3, from "subAction", "coordSystem", "Action" and, beside a
    // movement list, "actionType"; 1 when none names one.
    static std::int64_t resolvedCoordSystem(const AnyCodableMap& data);
    // The corner number of a name ("TL", "TOPRIGHT", "BOTTOM/LEFT", ...,
    // letter case ignored), else `fallback`.
    static std::int64_t originID(const std::string& name, std::int64_t fallback);
    // An older movement type code as the current one.
    static std::int64_t editorType(std::int64_t olderType);
    // True when a movement dictionary is in the older form ("Type" or "XValue").
    static bool isOlderMovement(const AnyCodableMap& movement);
    // One stored movement, or nothing when it is no dictionary or gives no type.
    static std::optional<Movement> movement(const AnyCodable& value);
    // The stored list: "movements", else (missing, no array or empty) "Movement".
    static const AnyCodable::Array* storedMovements(const AnyCodableMap& data);
};

}  // namespace qivra::plugins
