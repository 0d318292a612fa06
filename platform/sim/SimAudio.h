#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioDevices.h"
#include "platform/audio/AudioInput.h"
#include "platform/audio/AudioOutput.h"
#include "platform/time/Sleeper.h"

namespace qivra::platform {

// A speaker that keeps what it is given and plays it in the loop's time: a
// write sleeps as long as its samples last, so a stop can land mid-speech.
class SimAudioOutput final : public AudioOutput {
public:
    explicit SimAudioOutput(Sleeper& sleeper) : sleeper_(sleeper) {}
    SeamStatus status() const override;
    std::variant<std::unique_ptr<AudioPlayback>, std::string> openPlayback(
        const AudioFormat& format, std::stop_token stop) override;

    // Everything played so far, across playbacks, and their format.
    std::vector<std::int16_t> played() const;
    std::optional<AudioFormat> lastFormat() const;
    int playbacks() const;
    // Test driver: from now on every opening fails with `reason`.
    void makeUnavailable(std::string reason);

private:
    class Playback;
    Sleeper& sleeper_;
    mutable std::mutex mutex_;
    std::vector<std::int16_t> played_;
    std::optional<AudioFormat> lastFormat_;
    int playbacks_ = 0;
    std::optional<std::string> unavailable_;
};

// A microphone that returns the samples a test queued, 4,096 frames at a
// time, padding the last buffer with silence; then it reports its end,
// unless it stays open.
class SimAudioInput final : public AudioInput {
public:
    explicit SimAudioInput(AudioFormat format = {48000, 2}) : format_(format) {}
    SeamStatus status() const override;
    std::variant<std::unique_ptr<AudioCapture>, std::string> openCapture(
        std::stop_token stop) override;

    void queue(std::vector<float> interleaved);
    void makeUnavailable(std::string reason);
    // From now on a capture lasts until it is stopped, as a microphone in
    // the room does: after the queued samples it delivers silence, each
    // buffer when `clock` has slept its duration.
    void stayOpen(Sleeper& clock);

private:
    class Capture;
    AudioFormat format_;
    mutable std::mutex mutex_;
    std::vector<float> queued_;
    std::optional<std::string> unavailable_;
    Sleeper* openClock_ = nullptr;
};

// A sound server with the devices a test gives it.
class SimAudioDevices final : public AudioDevices {
public:
    SeamStatus status() const override;
    std::variant<AudioDeviceList, std::string> list() override;
    std::optional<std::string> setDefaultInput(std::uint32_t id) override;
    std::optional<std::string> setDefaultOutput(std::uint32_t id) override;

    void setList(AudioDeviceList list);
    // Test drivers: listing fails with `reason` (none: lists again); a
    // change of a default is refused with `reason` (none: accepted).
    void failListing(std::optional<std::string> reason);
    void refuseChanges(std::optional<std::string> reason);

private:
    std::optional<std::string> change(std::uint32_t id, bool input);

    mutable std::mutex mutex_;
    AudioDeviceList list_;
    std::optional<std::string> listingFailure_;
    std::optional<std::string> refusal_;
};

}  // namespace qivra::platform
