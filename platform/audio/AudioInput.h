#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "platform/Backend.h"
#include "platform/audio/AudioFormat.h"

namespace qivra::platform {

// One recording from the default input device, in the source's own rate
// and channel count. Read from the one worker that opened it.
class AudioCapture {
public:
    static constexpr int framesPerBuffer = 4096;

    virtual ~AudioCapture() = default;
    virtual AudioFormat format() const = 0;
    // The next buffer of `framesPerBuffer` frames, interleaved, scaled to
    // -1...1; blocks until it is there. Else the reason (a stop included).
    virtual std::variant<std::vector<float>, std::string> read() = 0;
};

// The default audio input (microphone). Workers only: opening may block.
class AudioInput {
public:
    virtual ~AudioInput() = default;
    virtual SeamStatus status() const = 0;
    virtual std::variant<std::unique_ptr<AudioCapture>, std::string> openCapture(
        std::stop_token stop) = 0;
};

}  // namespace qivra::platform
