#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "editor/speech/AudioDeviceCenter.h"
#include "platform/linux/EspeakSynthesizer.h"
#include "platform/linux/LinuxSpeechPermissionProbe.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/linux/PulseAudio.h"
#include "tests/editor/SpeechFixture.h"
#include "tests/support/MonitorRecording.h"
#include "tests/support/PulseServer.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor {
namespace {

using qivra::testing::PulseServer;
using qivra::testing::TempFolder;

std::string run(const std::vector<std::string>& arguments) {
    return platform::PosixProcessRunner().run({arguments, platform::seconds(10)}).output;
}

TEST(SpeechDesktop, DeviceCentreListsTheServersDevicesAndSetsTheDefault) {
    PulseServer server;
    platform::PulseAudioDevices devices;
    platform::VirtualTimeLoop loop;
    AudioDeviceCenter center(devices, loop);
    loop.runUntilIdle();
    ASSERT_EQ(*center.lastError, std::nullopt);
    std::vector<std::string> outputs, inputs;
    for (const auto& device : *center.outputDevices)
        outputs.push_back(device.name);
    for (const auto& device : *center.inputDevices)
        inputs.push_back(device.name);
    EXPECT_EQ(outputs, (std::vector<std::string>{"First", "Second"}));
    // Monitors of the sinks are not microphones.
    EXPECT_EQ(inputs, (std::vector<std::string>{"Microphone"}));
    center.setDefaultOutputDevice(center.outputDevices->at(1).id);
    loop.runUntilIdle();
    EXPECT_EQ(run({"pactl", "get-default-sink"}), "second\n");
    EXPECT_EQ(center.defaultOutputName(), "Second");
}

TEST(SpeechDesktop, InputReturnsWhatTheMicrophonePlays) {
    PulseServer server;
    platform::PulseAudioInput input;
    auto opened = input.openCapture({});
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<platform::AudioCapture>>(opened))
        << std::get<std::string>(opened);
    auto& capture = *std::get<std::unique_ptr<platform::AudioCapture>>(opened);
    EXPECT_EQ(capture.format(), (platform::AudioFormat{16000, 1}));
    std::thread player([&] {
        const int pipe = ::open(server.pipe().c_str(), O_WRONLY);
        const std::vector<std::int16_t> half(16000, 16384);
        (void)::write(pipe, half.data(), half.size() * sizeof(std::int16_t));
        ::close(pipe);
    });
    bool heard = false;
    for (int i = 0; i < 8 && !heard; ++i) {
        auto buffer = capture.read();
        ASSERT_TRUE(std::holds_alternative<std::vector<float>>(buffer));
        const auto& samples = std::get<std::vector<float>>(buffer);
        EXPECT_EQ(samples.size(), 4096u);
        heard = std::any_of(samples.begin(), samples.end(),
                            [](float s) { return std::abs(s - 0.5f) < 0.01f; });
    }
    player.join();
    EXPECT_TRUE(heard);
}

TEST(SpeechDesktop, EspeakSpeechReachesTheDefaultSpeaker) {
    PulseServer server;
    TempFolder files;
    const auto recording = files / "monitor.raw";
    const double expected = [&] {
        platform::PosixProcessRunner().run({{"espeak-ng", "-v", "en-us", "-s", "180", "-w",
                                             (files / "cli.wav").string(), "Hello world"},
                                            platform::seconds(30)});
        return qivra::testing::audibleSeconds(files / "cli.wav", 44);
    }();
    qivra::testing::MonitorRecording recorder(recording);
    ASSERT_TRUE(recorder.started());

    platform::EspeakSynthesizer espeak;
    platform::PulseAudioOutput output;
    testing::SpeechFixture f;
    SpeechManager manager({f.defaults, f.loop, espeak, output, f.permissions, f.accessibility,
                           f.helper, nullptr, nullptr, nullptr});
    std::vector<bool> speaking;
    manager.isSpeaking.stream().subscribe([&](bool value) { speaking.push_back(value); });
    EXPECT_EQ(testing::SpeechFixture::speakToEnd(f.loop, manager, "Hello world", 180),
              (std::vector<std::string>{"Speaking...", "Ready"}));
    EXPECT_EQ(speaking, (std::vector<bool>{true, false}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    recorder.stop();

    const double heard = recorder.audible();
    ASSERT_GT(heard, 0);
    EXPECT_NEAR(heard, expected, expected * 0.15);
}

TEST(SpeechDesktop, WithoutASoundServerTheMicrophoneIsRestrictedAndSpeakingFails) {
    TempFolder nowhere;
    setenv("PULSE_SERVER", ("unix:" + (nowhere / "none").string()).c_str(), 1);
    platform::PulseAudioDevices devices;
    platform::SimSpeechRecognizer recognizer;
    platform::LinuxSpeechPermissionProbe probe(devices, recognizer);
    EXPECT_EQ(probe.microphone(), platform::SpeechAuthorization::restricted);
    EXPECT_EQ(probe.microphoneRemedy(), platform::noSoundServerMessage);

    platform::EspeakSynthesizer espeak;
    platform::PulseAudioOutput output;
    testing::SpeechFixture f;
    SpeechManager manager({f.defaults, f.loop, espeak, output, f.permissions, f.accessibility,
                           f.helper, nullptr, nullptr, nullptr});
    platform::VirtualTimeLoop& loop = f.loop;
    AudioDeviceCenter center(devices, loop);
    manager.speak("Hello", "Samantha", 180, false);
    loop.runUntilIdle();
    EXPECT_EQ(*manager.statusMessage,
              "Failed to speak: No sound server (PulseAudio or PipeWire) is running.");
    EXPECT_EQ(*center.lastError, platform::noSoundServerMessage);
}

}  // namespace
}  // namespace qivra::editor
