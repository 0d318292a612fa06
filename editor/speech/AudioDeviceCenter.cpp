#include "editor/speech/AudioDeviceCenter.h"

#include <algorithm>

#include "platform/text/CaseInsensitive.h"

namespace qivra::editor {

AudioDeviceCenter::AudioDeviceCenter(platform::AudioDevices& devices, platform::EventLoop& loop)
    : devices_(devices), loop_(loop) {
    refresh();
}

AudioDeviceCenter::~AudioDeviceCenter() {
    *self_ = nullptr;
}

void AudioDeviceCenter::refresh() {
    std::weak_ptr<AudioDeviceCenter*> weak = self_;
    auto& devices = devices_;
    auto& loop = loop_;
    loop_.async([weak, &devices, &loop] {
        auto answer = devices.list();
        loop.post([weak, answer = std::move(answer)] {
            if (const auto self = weak.lock(); self && *self) (*self)->apply(answer);
        });
    });
}

void AudioDeviceCenter::apply(const std::variant<platform::AudioDeviceList, std::string>& answer) {
    if (const auto* failure = std::get_if<std::string>(&answer)) {
        lastError.set(*failure);
        return;
    }
    const auto& list = std::get<platform::AudioDeviceList>(answer);
    std::vector<AudioDeviceInfo> inputs, outputs;
    for (const auto& device : list.devices) {
        const AudioDeviceInfo info{device.id, device.uid, device.name};
        if (device.inputChannels > 0) inputs.push_back(info);
        if (device.outputChannels > 0) outputs.push_back(info);
    }
    const auto byName = [](const AudioDeviceInfo& a, const AudioDeviceInfo& b) {
        return platform::foldedCase(a.name) < platform::foldedCase(b.name);
    };
    std::stable_sort(inputs.begin(), inputs.end(), byName);
    std::stable_sort(outputs.begin(), outputs.end(), byName);
    inputDevices.set(std::move(inputs));
    outputDevices.set(std::move(outputs));
    defaultInputDeviceID.set(list.defaultInput.value_or(0));
    defaultOutputDeviceID.set(list.defaultOutput.value_or(0));
    lastError.set(std::nullopt);
}

namespace {

std::string nameOf(const std::vector<AudioDeviceInfo>& devices, std::uint32_t id,
                   const char* unknown) {
    const auto found = std::find_if(devices.begin(), devices.end(),
                                    [&](const auto& device) { return device.id == id; });
    return found == devices.end() ? unknown : found->name;
}

}  // namespace

std::string AudioDeviceCenter::defaultInputName() const {
    return nameOf(*inputDevices, *defaultInputDeviceID, "Unknown Input");
}

std::string AudioDeviceCenter::defaultOutputName() const {
    return nameOf(*outputDevices, *defaultOutputDeviceID, "Unknown Output");
}

void AudioDeviceCenter::change(std::uint32_t id, bool input) {
    std::weak_ptr<AudioDeviceCenter*> weak = self_;
    auto& devices = devices_;
    auto& loop = loop_;
    loop_.async([weak, &devices, &loop, id, input] {
        auto refused = input ? devices.setDefaultInput(id) : devices.setDefaultOutput(id);
        loop.post([weak, input, refused = std::move(refused)] {
            const auto self = weak.lock();
            if (!self || !*self) return;
            if (!refused) return (*self)->refresh();
            (*self)->lastError.set(
                (input ? "Could not set microphone: " : "Could not set speaker: ") + *refused);
        });
    });
}

void AudioDeviceCenter::setDefaultInputDevice(std::uint32_t id) {
    change(id, true);
}
void AudioDeviceCenter::setDefaultOutputDevice(std::uint32_t id) {
    change(id, false);
}

}  // namespace qivra::editor
