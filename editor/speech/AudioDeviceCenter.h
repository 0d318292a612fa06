#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Published.h"
#include "platform/audio/AudioDevices.h"
#include "platform/time/EventLoop.h"

namespace qivra::editor {

// One device as the pickers show it.
struct AudioDeviceInfo {
    std::uint32_t id = 0;
    std::string uid;
    std::string name;

    bool operator==(const AudioDeviceInfo&) const = default;
};

// The session's audio inputs and outputs and its default microphone and
// speaker, which the pickers change for the whole session. Main thread;
// the sound server is asked on a worker and the answer published on the
// main queue. Failures only reach `lastError`.
class AudioDeviceCenter {
public:
    // Refreshes once.
    AudioDeviceCenter(platform::AudioDevices& devices, platform::EventLoop& loop);
    ~AudioDeviceCenter();
    AudioDeviceCenter(const AudioDeviceCenter&) = delete;
    AudioDeviceCenter& operator=(const AudioDeviceCenter&) = delete;

    Signal<> objectWillChange;
    Published<std::vector<AudioDeviceInfo>> inputDevices{objectWillChange};
    Published<std::vector<AudioDeviceInfo>> outputDevices{objectWillChange};
    Published<std::uint32_t> defaultInputDeviceID{objectWillChange, 0};
    Published<std::uint32_t> defaultOutputDeviceID{objectWillChange, 0};
    Published<std::optional<std::string>> lastError{objectWillChange};

    void refresh();
    std::string defaultInputName() const;
    std::string defaultOutputName() const;
    void setDefaultInputDevice(std::uint32_t id);
    void setDefaultOutputDevice(std::uint32_t id);

private:
    void apply(const std::variant<platform::AudioDeviceList, std::string>& answer);
    void change(std::uint32_t id, bool input);

    platform::AudioDevices& devices_;
    platform::EventLoop& loop_;
    std::shared_ptr<AudioDeviceCenter*> self_ = std::make_shared<AudioDeviceCenter*>(this);
};

}  // namespace qivra::editor
