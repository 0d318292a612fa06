#pragma once

#include <string>
#include <string_view>

#include "platform/Backend.h"

namespace qivra::platform {

// What became of a sound file handed to the player.
enum class SoundFileOutcome { played, cannotLoad, unavailable };

// Plays named sounds (the product's own feedback sounds such as "Tink"
// first, then the desktop sound theme's ids such as "bell") and sound
// files. Callable from any thread; playing does not wait for the end of
// the sound.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual SeamStatus status() const = 0;
    // Starts the sound; false when it is unknown or cannot be played.
    virtual bool play(std::string_view name) = 0;
    // Starts the sound file at `path`: `cannotLoad` when it cannot be read
    // or does not decode, `unavailable` when no device takes it.
    virtual SoundFileOutcome playFile(const std::string& path) = 0;
};

}  // namespace qivra::platform
