#pragma once

#include "platform/audio/AudioDevices.h"
#include "platform/audio/AudioInput.h"
#include "platform/audio/AudioOutput.h"

namespace qivra::platform {

// The audio seams over the PulseAudio protocol (libpulse), which PulseAudio
// and PipeWire's pulse server both speak. Devices are the server's sinks
// (outputs) and sources (inputs); a sink's monitor is not a microphone.
// Without a server every call fails with `noSoundServerMessage`. Calls
// block briefly on the server: workers, or a short answer on the main thread.
class PulseAudioDevices final : public AudioDevices {
public:
    SeamStatus status() const override;
    std::variant<AudioDeviceList, std::string> list() override;
    std::optional<std::string> setDefaultInput(std::uint32_t id) override;
    std::optional<std::string> setDefaultOutput(std::uint32_t id) override;
};

class PulseAudioOutput final : public AudioOutput {
public:
    SeamStatus status() const override;
    std::variant<std::unique_ptr<AudioPlayback>, std::string> openPlayback(
        const AudioFormat& format, std::stop_token stop) override;
};

class PulseAudioInput final : public AudioInput {
public:
    SeamStatus status() const override;
    std::variant<std::unique_ptr<AudioCapture>, std::string> openCapture(
        std::stop_token stop) override;
};

}  // namespace qivra::platform
