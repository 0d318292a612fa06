#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>

#include "platform/linux/AlsaSoundPlayer.h"
#include "tests/support/MonitorRecording.h"
#include "tests/support/PulseServer.h"

namespace qivra::platform {
namespace {

using testing::MonitorRecording;

// The desktop sound theme's sounds, through libcanberra and ALSA's
// PulseAudio plugin, on a private PulseAudio with null sinks (as a desktop
// whose sound goes through its sound server).
class SoundThemeTest : public ::testing::Test {
protected:
    testing::PulseServer pulse;
    MonitorRecording recording{pulse.folder() / "heard.raw"};
};

TEST_F(SoundThemeTest, AThemeSoundIsHeardAndAnUnknownOneIsNot) {
    ASSERT_TRUE(recording.started());
    AlsaSoundPlayer player;
    EXPECT_TRUE(player.status().usable()) << player.status().message;
    EXPECT_TRUE(player.play("bell"));
    EXPECT_TRUE(MonitorRecording::waitFor([&] { return recording.audible() > 0.05; }))
        << recording.audible();
    EXPECT_FALSE(player.play("qivra-no-such-theme-sound"));
}

// A sound server that stops answering holds no caller longer than the
// player's answer time (PulseAudio's plugin alone would wait 30 s per call).
TEST_F(SoundThemeTest, AServerThatDoesNotAnswerFailsTheSoundInTime) {
    ASSERT_TRUE(recording.started());
    AlsaSoundPlayer player("default", std::chrono::milliseconds(2000));
    ASSERT_TRUE(player.play("bell")) << "the plugin's connection is made while the server answers";
    ASSERT_EQ(kill(pulse.pid(), SIGSTOP), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(player.play("complete"));
    EXPECT_FALSE(player.play("Tink")) << "the device is not asked again while a call waits";
    const SeamStatus status = player.status();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20))
        << "well within the plugin's own 30 s";
    EXPECT_FALSE(status.usable());
    EXPECT_EQ(status.message,
              "No sound device is available to play feedback sounds (\"default\": the sound "
              "server did not answer in time).");
    // Once the waiting call has returned the device is asked again (the
    // server, stopped for a while, may have dropped its clients meanwhile).
    ASSERT_EQ(kill(pulse.pid(), SIGCONT), 0);
    EXPECT_TRUE(MonitorRecording::waitFor(
        [&] { return player.status().message.find("did not answer in time") == std::string::npos; },
        60));
}

}  // namespace
}  // namespace qivra::platform
