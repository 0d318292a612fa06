#include <gtest/gtest.h>

#include "editor/speech/AudioDeviceCenter.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/VirtualTimeLoop.h"

namespace qivra::editor {
namespace {

platform::AudioDeviceList studio() {
    return {{{7, "usb-headset", "USB Headset", 1, 2},
             {3, "builtin-speaker", "speakers", 0, 2},
             {4, "builtin-mic", "Built-in Microphone", 2, 0},
             {9, "hdmi", "HDMI Output", 0, 2}},
            4,
            7};
}

TEST(AudioDeviceCenter, ListsDevicesByDirectionSortedByName) {
    platform::VirtualTimeLoop loop;
    platform::SimAudioDevices devices;
    devices.setList(studio());
    AudioDeviceCenter center(devices, loop);
    EXPECT_EQ(center.defaultInputName(), "Unknown Input");
    EXPECT_EQ(center.defaultOutputName(), "Unknown Output");
    loop.runUntilIdle();
    std::vector<std::string> inputs, outputs;
    for (const auto& d : *center.inputDevices)
        inputs.push_back(d.name);
    for (const auto& d : *center.outputDevices)
        outputs.push_back(d.name);
    EXPECT_EQ(inputs, (std::vector<std::string>{"Built-in Microphone", "USB Headset"}));
    EXPECT_EQ(outputs, (std::vector<std::string>{"HDMI Output", "speakers", "USB Headset"}));
    EXPECT_EQ(center.defaultInputName(), "Built-in Microphone");
    EXPECT_EQ(center.defaultOutputName(), "USB Headset");
    EXPECT_EQ(*center.lastError, std::nullopt);
}

TEST(AudioDeviceCenter, ChangesDefaultsAndKeepsListsOnFailure) {
    platform::VirtualTimeLoop loop;
    platform::SimAudioDevices devices;
    devices.setList(studio());
    AudioDeviceCenter center(devices, loop);
    loop.runUntilIdle();
    center.setDefaultOutputDevice(9);
    loop.runUntilIdle();
    EXPECT_EQ(*center.defaultOutputDeviceID, 9u);

    devices.refuseChanges("Access denied");
    center.setDefaultOutputDevice(3);
    loop.runUntilIdle();
    EXPECT_EQ(*center.lastError, "Could not set speaker: Access denied");
    EXPECT_EQ(*center.defaultOutputDeviceID, 9u);
    EXPECT_EQ(center.outputDevices->size(), 3u);
    center.setDefaultInputDevice(7);
    loop.runUntilIdle();
    EXPECT_EQ(*center.lastError, "Could not set microphone: Access denied");

    devices.failListing(platform::noSoundServerMessage);
    center.refresh();
    loop.runUntilIdle();
    EXPECT_EQ(*center.lastError, platform::noSoundServerMessage);
    EXPECT_EQ(center.inputDevices->size(), 2u);
    devices.failListing(std::nullopt);
    center.refresh();
    loop.runUntilIdle();
    EXPECT_EQ(*center.lastError, std::nullopt);
}

}  // namespace
}  // namespace qivra::editor
