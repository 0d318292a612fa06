#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "platform/audio/AudioInput.h"
#include "platform/time/BackgroundQueue.h"

namespace qivra::editor {

// The peak of one captured buffer: the largest absolute sample of its first
// channel; 0 for no frames or no channels.
float peakLevel(std::span<const float> interleaved, int channels);

// The microphone read on a worker of its own, buffer by buffer, until it is
// stopped or the input ends. Listening, Voice Wake and the microphone test
// each run one. Opening and stopping are for the main thread; the callbacks
// run on the worker and must only hand their work on.
class MicrophoneStream {
public:
    struct Handlers {
        // Once: none when the input opened, else why not.
        std::function<void(std::optional<std::string> failure)> opened;
        // Each buffer: its peak level and its audio as 16 kHz mono (empty
        // when the buffer could not be converted).
        std::function<void(float peak, std::span<const float> recognitionSamples)> buffer;
    };

    static std::shared_ptr<MicrophoneStream> open(platform::AudioInput& input,
                                                  platform::BackgroundQueue& workers,
                                                  Handlers handlers);
    ~MicrophoneStream() { stop(); }
    // No buffer is handed on after this returns to the worker's next read.
    void stop() { stop_.request_stop(); }
    // Until it is stopped, the input fails to open or it ends by itself
    // (a device unplugged, the sound server gone). Any thread.
    bool running() const { return !stop_.stop_requested() && !*ended_; }

private:
    MicrophoneStream() = default;
    std::stop_source stop_;
    std::shared_ptr<std::atomic<bool>> ended_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace qivra::editor
