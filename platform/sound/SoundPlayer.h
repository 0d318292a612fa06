#pragma once

#include <string_view>

#include "platform/Backend.h"

namespace qivra::platform {

// Plays the short named system sounds the product uses for feedback ("Tink",
// "Basso", ...). Callable from any thread; playing does not wait for the end
// of the sound.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual SeamStatus status() const = 0;
    // Starts the sound; false when it is unknown or cannot be played.
    virtual bool play(std::string_view name) = 0;
};

}  // namespace qivra::platform
