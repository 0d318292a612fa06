#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>

#include "platform/Backend.h"
#include "platform/audio/AudioFormat.h"

namespace qivra::platform {

// One playback on the default output device. Called from the one worker
// that opened it; `stop` (given at opening) cuts writes and the drain short.
class AudioPlayback {
public:
    virtual ~AudioPlayback() = default;
    // Queues 16-bit samples; blocks while the device's buffer is full.
    // Nothing on success, else what went wrong in words for the user.
    virtual std::optional<std::string> write(PcmSamples samples) = 0;
    // Waits until everything written has been heard.
    virtual std::optional<std::string> drain() = 0;
};

// The default audio output (speaker). Workers only: opening may block.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual SeamStatus status() const = 0;
    // A playback in `format`, else the reason there is none.
    virtual std::variant<std::unique_ptr<AudioPlayback>, std::string> openPlayback(
        const AudioFormat& format, std::stop_token stop) = 0;
};

}  // namespace qivra::platform
