#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/editor/SpeechFixture.h"

namespace qivra::editor {
namespace {

using ::testing::ElementsAre;
using testing::SpeechFixture;

std::int16_t loudest(const std::vector<std::int16_t>& samples) {
    std::int16_t peak = 0;
    for (auto sample : samples)
        peak = std::max<std::int16_t>(peak, std::int16_t(std::abs(sample)));
    return peak;
}

TEST(SpeechSpeaking, SaysTheTextToItsEndAndTracksSpeaking) {
    SpeechFixture f;
    f.synthesizer.setVoices({{"Samantha", "sam", "en-US", 1}, {"Alex", "alex", "en-US", 1}});
    const auto manager = f.make();
    std::vector<bool> speaking;
    manager->isSpeaking.stream().subscribe([&](bool value) { speaking.push_back(value); });
    manager->speak("one two three", "Alex", 180, true);
    EXPECT_EQ(manager->messages->back().role, SpeechMessage::Role::ai);
    f.loop.advanceBy(platform::seconds(0.1));
    EXPECT_TRUE(*manager->isSpeaking);
    EXPECT_EQ(*manager->statusMessage, "Speaking...");
    f.loop.advanceBy(platform::seconds(5));
    EXPECT_FALSE(*manager->isSpeaking);
    EXPECT_EQ(*manager->statusMessage, "Ready");
    EXPECT_THAT(speaking, ElementsAre(true, false));
    ASSERT_EQ(f.synthesizer.requests().size(), 1u);
    EXPECT_EQ(f.synthesizer.requests()[0].voiceIdentifier, "alex");
    // Three words at 180 per minute: one second of 22,050 Hz audio.
    EXPECT_EQ(f.output.played().size(), 22050u);
}

TEST(SpeechSpeaking, CarriesOutTheSpeechCommandsRequests) {
    SpeechFixture f;
    f.synthesizer.setVoices({{"Samantha", "sam", "en-US", 1}, {"Alex", "alex", "en-US", 1}});
    const auto manager = f.make();
    manager->handlePluginAction(
        "speak",
        {{"action", "speak"}, {"text", "hi"}, {"voice", "Alex"}, {"rate", std::int64_t{9000}}});
    f.loop.advanceBy(platform::seconds(0.1));
    ASSERT_EQ(f.synthesizer.requests().size(), 1u);
    EXPECT_EQ(f.synthesizer.requests()[0].text, "hi");
    EXPECT_EQ(f.synthesizer.requests()[0].voiceIdentifier, "alex");
    EXPECT_EQ(f.synthesizer.requests()[0].wordsPerMinute, 400) << "held to 80-400";
    manager->handlePluginAction("cancelSpeech", {});
    EXPECT_FALSE(*manager->isSpeaking);
    manager->handlePluginAction("setRate", {{"rate", std::int64_t{120}}});
    manager->handlePluginAction("setVoice", {{"voice", "Samantha"}});
    EXPECT_EQ(manager->preferredSpeechRate(), 120);
    EXPECT_EQ(manager->preferredVoiceName(), "Samantha");
}

TEST(SpeechSpeaking, EmptyTextLeavesTheCurrentSpeechAlone) {
    SpeechFixture f;
    const auto manager = f.make();
    manager->speak("a long sentence of words", "Samantha", 180, false);
    f.loop.advanceBy(platform::seconds(0.1));
    manager->speak("", "Samantha", 180, true);
    f.loop.advanceBy(platform::seconds(0.1));
    EXPECT_TRUE(*manager->isSpeaking);
    EXPECT_EQ(*manager->statusMessage, "Speaking...");
    EXPECT_EQ(manager->messages->size(), 1u);
}

TEST(SpeechSpeaking, ASecondSpeakInterruptsTheFirst) {
    SpeechFixture f;
    const auto manager = f.make();
    std::vector<std::string> statuses;
    manager->statusMessage.stream().subscribe([&](const std::string& s) { statuses.push_back(s); });
    manager->speak("first text of several words", "Samantha", 180, true);
    f.loop.advanceBy(platform::seconds(0.2));
    manager->speak("second", "Samantha", 180, true);
    f.loop.advanceBy(platform::seconds(5));
    EXPECT_THAT(statuses,
                ElementsAre("Speaking...", "Speech interrupted.", "Speaking...", "Ready"));
    const auto ai = std::count_if(manager->messages->begin(), manager->messages->end(),
                                  [](const auto& m) { return m.role == SpeechMessage::Role::ai; });
    EXPECT_EQ(ai, 2);
    // The first was cut after about 0.2 s; the second (one word) played whole.
    EXPECT_LT(f.output.played().size(), 22050u);
}

TEST(SpeechSpeaking, StopWhileIdleChangesNoStatus) {
    SpeechFixture f;
    const auto manager = f.make();
    manager->stopSpeaking();
    EXPECT_EQ(*manager->statusMessage, "Ready");
    EXPECT_FALSE(*manager->isSpeaking);
}

TEST(SpeechSpeaking, ProviderChoosesTheBackendAndCloudFailsHonestly) {
    struct Case {
        const char* provider;
        bool cloud;
    };
    for (const auto& c : {Case{"openai", true}, Case{"OpenAI", false}, Case{"whisper-local", false},
                          Case{"apple", false}}) {
        SpeechFixture f;
        f.defaults.setValue("ttsProvider", c.provider);
        const auto manager = f.make();
        manager->speak("hello", "Samantha", 180, false);
        f.loop.advanceBy(platform::seconds(2));
        EXPECT_EQ(f.synthesizer.requests().empty(), c.cloud) << c.provider;
        if (c.cloud) {
            // Without the cloud services the cloud player fails the utterance.
            EXPECT_EQ(*manager->statusMessage, "Speech interrupted.");
            EXPECT_FALSE(*manager->isSpeaking);
            EXPECT_EQ(
                manager->messages->back().text,
                "⚠️ Speech output failed: This provider is not available for that action.");
        }
    }
}

TEST(SpeechSpeaking, VolumeIsClampedFromTheEnginesPreferences) {
    struct Case {
        std::optional<double> volume;
        std::int16_t peak;
    };
    for (const auto& c : {Case{1.5, platform::SimSpeechSynthesizer::amplitude}, Case{-0.3, 0},
                          Case{0.5, platform::SimSpeechSynthesizer::amplitude / 2},
                          Case{std::nullopt, platform::SimSpeechSynthesizer::amplitude}}) {
        SpeechFixture f;
        f.volume = c.volume;
        const auto manager = f.make();
        manager->speak("hello", "Samantha", 180, false);
        f.loop.advanceBy(platform::seconds(2));
        EXPECT_EQ(loudest(f.output.played()), c.peak);
    }
}

TEST(SpeechSpeaking, OutputFailureIsReportedNotSwallowed) {
    SpeechFixture f;
    f.output.makeUnavailable("No sound server (PulseAudio or PipeWire) is running.");
    const auto manager = f.make();
    manager->speak("hello", "Samantha", 180, false);
    f.loop.advanceBy(platform::seconds(1));
    EXPECT_FALSE(*manager->isSpeaking);
    EXPECT_EQ(*manager->statusMessage,
              "Failed to speak: No sound server (PulseAudio or PipeWire) is running.");
    EXPECT_EQ(manager->messages->back().text,
              "❌ TTS error: No sound server (PulseAudio or PipeWire) is running.");
}

TEST(SpeechSpeaking, GuideNarrationUsesThePreferredVoiceAndRate) {
    SpeechFixture f;
    // The default voice, in two qualities.
    f.synthesizer.setVoices({{"English_(America)", "en", "en-US", 1},
                             {"English_(America)", "en-hd", "en-US", 2},
                             {"Other", "other", "fr-FR", 1}});
    f.defaults.setValue("speechPreferredRate", 1000.0);
    const auto manager = f.make();
    manager->speakGuideNarration("hello");
    f.loop.advanceBy(platform::seconds(2));
    ASSERT_EQ(f.synthesizer.requests().size(), 1u);
    EXPECT_EQ(f.synthesizer.requests()[0].voiceIdentifier, "en-hd");
    EXPECT_EQ(f.synthesizer.requests()[0].wordsPerMinute, 400);
    EXPECT_EQ(manager->messages->size(), 1u);
}

TEST(SystemSpeechOutput, VoiceResolutionPrefersNameThenIdentifierThenUsEnglish) {
    const std::vector<platform::SynthesisVoice> voices{
        {"Kate", "kate-1", "en-GB", 1}, {"Kate", "kate-2", "en-GB", 2},
        {"Kate", "kate-3", "en-GB", 3}, {"Ann", "ann", "en-US", 1},
        {"Ben", "ben-1", "en-US", 1},   {"Ben", "ben-2", "en-US", 1}};
    const auto id = [&](const std::string& text) {
        const auto voice = SystemSpeechOutputBackend::resolveVoice(voices, text);
        return voice ? voice->identifier : std::string("none");
    };
    EXPECT_EQ(id("Kate"), "kate-3");
    EXPECT_EQ(id("Ben"), "ben-1");
    EXPECT_EQ(id("kate-2"), "kate-2");
    EXPECT_EQ(id(""), "ann");
    EXPECT_EQ(id("Samantha"), "ann");
    EXPECT_EQ(SystemSpeechOutputBackend::resolveVoice({}, "Kate"), std::nullopt);
}

}  // namespace
}  // namespace qivra::editor
