#include "platform/linux/AlsaSoundPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

#include "tests/support/SilentWav.h"
#include "tests/support/TempFolder.h"

namespace qivra::platform {
namespace {

TEST(AlsaSoundPlayer, TheBundledTinkIsAShortAudibleClick) {
    const auto tink = AlsaSoundPlayer::bundledSample("Tink");
    ASSERT_TRUE(tink);
    EXPECT_EQ(tink->sampleRate, 44100u);
    EXPECT_EQ(tink->channels, 1);
    EXPECT_EQ(tink->frames(), 6615u) << "0.15 s";
    const auto peak = std::max_element(tink->samples.begin(), tink->samples.end(),
                                       [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*peak), 8000);
}

TEST(AlsaSoundPlayer, UnknownSoundsAndMissingDevicesDoNotPlay) {
    AlsaSoundPlayer player("qivra_no_such_device");
    EXPECT_FALSE(player.play("Tink"));
    EXPECT_FALSE(player.play("Basso")) << "no such sound is bundled";
    const SeamStatus status = player.status();
    EXPECT_FALSE(status.usable());
    EXPECT_NE(status.message.find("No sound device is available to play feedback sounds"),
              std::string::npos)
        << status.message;
    EXPECT_NE(status.message.find("qivra_no_such_device"), std::string::npos);
}

TEST(AlsaSoundPlayer, ADeviceThatTakesTheSoundPlaysIt) {
    // ALSA's "null" device accepts and discards samples, like a card nobody hears.
    AlsaSoundPlayer player("null");
    EXPECT_TRUE(player.status().usable());
    EXPECT_TRUE(player.play("Tink"));
    EXPECT_TRUE(player.play("Tink")) << "a second sound may start while the first plays";
}

}  // namespace
}  // namespace qivra::platform

namespace qivra::platform {
namespace {

TEST(AlsaSoundPlayer, PlaysSoundFilesThatDecodeAndNoThemeSoundThatIsNotThere) {
    testing::TempFolder folder;
    std::ofstream(folder / "quiet.wav", std::ios::binary) << testing::silentWav(8000, 4000);
    std::ofstream(folder / "text.wav") << "no sound";

    AlsaSoundPlayer player("null");
    EXPECT_EQ(player.playFile((folder / "quiet.wav").string()), SoundFileOutcome::played);
    EXPECT_EQ(player.playFile((folder / "text.wav").string()), SoundFileOutcome::cannotLoad);
    EXPECT_EQ(player.playFile((folder / "none.wav").string()), SoundFileOutcome::cannotLoad);
    EXPECT_EQ(AlsaSoundPlayer("qivra_no_such_device").playFile((folder / "quiet.wav").string()),
              SoundFileOutcome::unavailable);
    EXPECT_FALSE(player.play("qivra-no-such-theme-sound"));
}

}  // namespace
}  // namespace qivra::platform
