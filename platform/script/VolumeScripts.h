#pragma once

namespace qivra::platform {

// The sound command's output-volume scripts, which script hosts recognise
// by their exact text: a step of 10 points up (at most 100) or down (at
// least 1) from the current level, the mute flag toggled, the full level.
inline constexpr const char* volumeUpScript =
    "set curVolume to output volume of (get volume settings)\n"
    "if curVolume < 90 then\n"
    "    set newVolume to curVolume + 10\n"
    "else\n"
    "    set newVolume to 100\n"
    "end if\n"
    "set volume output volume newVolume";
inline constexpr const char* volumeDownScript =
    "set curVolume to output volume of (get volume settings)\n"
    "if curVolume > 10 then\n"
    "    set newVolume to curVolume - 10\n"
    "else\n"
    "    set newVolume to 1\n"
    "end if\n"
    "set volume output volume newVolume";
inline constexpr const char* muteToggleScript =
    "set isMuted to output muted of (get volume settings)\n"
    "set newMuted to not isMuted\n"
    "set volume output muted newMuted";
inline constexpr const char* fullVolumeScript = "set volume output volume 100";

}  // namespace qivra::platform
