#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Backend.h"

namespace qivra::platform {

// One audio device as the sound server lists it: `id` its index there, `uid`
// its stable name, `name` its description for people.
struct AudioDeviceRecord {
    std::uint32_t id = 0;
    std::string uid;
    std::string name;
    int inputChannels = 0;
    int outputChannels = 0;

    bool operator==(const AudioDeviceRecord&) const = default;
};

// Everything the sound server says about its devices at one moment.
struct AudioDeviceList {
    std::vector<AudioDeviceRecord> devices;  // in the server's order
    std::optional<std::uint32_t> defaultInput;
    std::optional<std::uint32_t> defaultOutput;
};

// The system's audio devices and its default input and output. Changing a
// default changes it for the whole session. Calls block briefly on the
// server; any thread.
class AudioDevices {
public:
    virtual ~AudioDevices() = default;
    virtual SeamStatus status() const = 0;
    // The devices, else what went wrong in words for the user.
    virtual std::variant<AudioDeviceList, std::string> list() = 0;
    // Nothing when the server took the change, else why not.
    virtual std::optional<std::string> setDefaultInput(std::uint32_t id) = 0;
    virtual std::optional<std::string> setDefaultOutput(std::uint32_t id) = 0;
};

// What every audio seam says when no server answers.
inline constexpr const char* noSoundServerMessage =
    "No sound server (PulseAudio or PipeWire) is running.";

}  // namespace qivra::platform
