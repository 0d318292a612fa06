#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "editor/speech/CloudTTSPlayer.h"
#include "platform/audio/AudioDecoding.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/editor/SpeechFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor {
namespace {

using Provider = tovira::CoachConfig::Provider;

// A 440 Hz tone of `seconds` in the given libsndfile format, as file bytes.
std::string toneFile(int format, double seconds, int rate = 22050) {
    qivra::testing::TempFolder folder;
    const auto path = folder / "tone";
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (!file) return {};
    std::vector<short> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = short(12000 * std::sin(2 * M_PI * 440 * double(i) / rate));
    sf_write_short(file, samples.data(), sf_count_t(samples.size()));
    sf_close(file);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct PlayerFixture {
    qivra::testing::LoopbackHttpServer server;
    platform::VirtualTimeLoop loop;
    platform::SimAudioOutput output{loop};
    platform::InMemoryUserDefaults defaults;
    platform::SimulatedSecretStore secrets;
    platform::CurlHttpClient http;
    CloudSpeechServices services{
        defaults,
        secrets,
        http,
        [](Provider provider) { return provider == Provider::openai ? "sk-test" : ""; },
        {server.baseURL(), server.baseURL(), server.baseURL(), server.baseURL()}};
    std::vector<std::string> notices;
    CloudTTSPlayer player{{loop, loop, output, &services,
                           [this](const std::string& text) { notices.push_back(text); }}};

    // The events of one utterance: "start", "finish:0/1".
    std::vector<std::string> events;
    SpeechCallbacks callbacks(const std::string& tag = "") {
        return {
            [this, tag] { events.push_back(tag + "start"); },
            [this, tag](bool interrupted) {
                events.push_back(tag + (interrupted ? "finish:1" : "finish:0"));
            },
            [this, tag](const std::string& message) { events.push_back(tag + "fail:" + message); }};
    }
    bool finished(const std::string& tag = "") const {
        return std::any_of(events.begin(), events.end(),
                           [&](const std::string& e) { return e.rfind(tag + "finish", 0) == 0; });
    }
    void runToEnd(const std::string& tag = "") {
        loop.runUntil([&] { return finished(tag); }, platform::seconds(120));
    }
};

TEST(CloudTTSPlayer, PlaysWavAndMp3ThroughTheOutputAtFullVolumeAtMost) {
    for (const int format :
         {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}) {
        PlayerFixture f;
        f.defaults.setValue("ttsProvider", "openai");
        const auto audio = toneFile(format, 0.5);
        f.server.respond(200, audio, "audio/mpeg");
        f.player.speak("Hello", "alloy", 180, 1.7f, f.callbacks());
        EXPECT_TRUE(f.player.isSpeaking());
        f.runToEnd();
        EXPECT_EQ(f.events, (std::vector<std::string>{"start", "finish:0"})) << format;
        EXPECT_FALSE(f.player.isSpeaking());
        const auto decoded = std::get<platform::DecodedAudio>(platform::decodeAudio(
            {reinterpret_cast<const std::uint8_t*>(audio.data()), audio.size()}));
        EXPECT_EQ(f.output.lastFormat(), (platform::AudioFormat{22050, 1}));
        // 1.7 plays as 1.0: the samples as decoded.
        EXPECT_EQ(f.output.played(), decoded.samples);
        EXPECT_GT(decoded.samples.size(), 22050u * 4 / 10);
        EXPECT_TRUE(f.notices.empty());
    }
}

TEST(CloudTTSPlayer, VolumeScalesAndNegativeIsSilent) {
    PlayerFixture f;
    f.defaults.setValue("ttsProvider", "openai");
    f.server.respond(200, toneFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.2), "audio/wav");
    f.player.speak("Hello", "alloy", 180, -0.2f, f.callbacks());
    f.runToEnd();
    const auto played = f.output.played();
    ASSERT_FALSE(played.empty());
    EXPECT_TRUE(std::all_of(played.begin(), played.end(), [](std::int16_t s) { return s == 0; }));
}

TEST(CloudTTSPlayer, FailuresFinishAsStoppedWithOneNotice) {
    struct Case {
        std::string provider;
        int status;
        std::string body;
        std::string notice;
    };
    const std::vector<Case> cases{
        {"apple", 200, "",
         "⚠️ Speech output failed: This provider is not available for that action."},
        {"openai", 500, "busy", "⚠️ Speech output failed: HTTP 500: busy"},
        {"openai", 200, "not audio at all",
         "⚠️ Speech output failed: The audio could not be read."},
    };
    for (const auto& c : cases) {
        PlayerFixture f;
        f.defaults.setValue("ttsProvider", c.provider);
        f.server.respond(c.status, c.body, "audio/mpeg");
        f.player.speak("Hello", "alloy", 180, 1.0f, f.callbacks());
        f.runToEnd();
        EXPECT_EQ(f.events, (std::vector<std::string>{"finish:1"})) << c.notice;
        EXPECT_EQ(f.notices, (std::vector<std::string>{c.notice}));
        EXPECT_EQ(f.output.playbacks(), 0);
    }
}

TEST(CloudTTSPlayer, ASecondSpeakEndsTheFirstAndStaleAudioIsDropped) {
    PlayerFixture f;
    f.defaults.setValue("ttsProvider", "openai");
    f.server.respond(200, toneFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.3), "audio/wav");
    f.server.hang();
    f.player.speak("First", "alloy", 180, 1.0f, f.callbacks("1:"));
    f.server.waitForRequests(1);
    f.server.stopHanging();
    f.player.speak("Second", "alloy", 180, 1.0f, f.callbacks("2:"));
    EXPECT_EQ(f.events, (std::vector<std::string>{"1:finish:1"}));
    f.runToEnd("2:");
    f.server.release();
    f.loop.runUntilIdle();
    EXPECT_EQ(f.events, (std::vector<std::string>{"1:finish:1", "2:start", "2:finish:0"}));
    EXPECT_EQ(f.output.playbacks(), 1);
}

TEST(CloudTTSPlayer, AudioOfAStoppedUtteranceIsDropped) {
    PlayerFixture f;
    f.defaults.setValue("ttsProvider", "openai");
    f.server.respond(200, toneFile(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.3), "audio/wav");
    f.server.hang();
    f.player.speak("First", "alloy", 180, 1.0f, f.callbacks());
    f.server.waitForRequests(1);
    f.player.stop();
    f.player.stop();
    f.server.release();
    f.loop.runUntilIdle();
    EXPECT_EQ(f.events, (std::vector<std::string>{"finish:1"}));
    EXPECT_EQ(f.output.playbacks(), 0);
    EXPECT_TRUE(f.notices.empty());
}

TEST(CloudTTSPlayer, TheSpeechManagerRoutesCloudProvidersHere) {
    testing::SpeechFixture speech;
    qivra::testing::LoopbackHttpServer server;
    platform::SimulatedSecretStore secrets;
    platform::CurlHttpClient http;
    CloudSpeechServices services{
        speech.defaults,
        secrets,
        http,
        [](Provider) { return std::string(); },
        {server.baseURL(), server.baseURL(), server.baseURL(), server.baseURL()}};
    auto manager = [&] {
        speech.defaults.setValue("ttsProvider", "openai");
        return std::make_unique<SpeechManager>(SpeechManager::Dependencies{
            speech.defaults, speech.loop, speech.synthesizer, speech.output, speech.permissions,
            speech.accessibility, speech.helper, [] { return std::vector<SpeechCorrection>{}; },
            [] {}, [] { return std::optional<double>(); }, speech.usage, &services});
    }();
    manager->speak("Hello", "alloy", 180, false);
    speech.loop.runUntil([&] { return manager->messages->size() == 2; }, platform::seconds(30));
    EXPECT_EQ(testing::SpeechFixture::texts(*manager).back(),
              "⚠️ Speech output failed: Add your OpenAI API key in Speech to Text (or AI Coach "
              "for OpenAI/Gemini).");
    EXPECT_EQ(*manager->statusMessage, "Speech interrupted.");
    EXPECT_FALSE(*manager->isSpeaking);
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace qivra::editor
