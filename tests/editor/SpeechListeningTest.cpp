#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SpeechFixture.h"

namespace qivra::editor::testing {
namespace {

using platform::RecognitionEvent;
using platform::SpeechAuthorization;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

constexpr const char* customNotice =
    "ℹ️ STT provider Custom Endpoint is not wired into live speech yet. Falling back to Apple.";

RecognitionEvent partial(std::string text) {
    return {std::move(text), false, std::nullopt};
}
RecognitionEvent final(std::string text) {
    return {std::move(text), true, std::nullopt};
}
RecognitionEvent failure(std::string text) {
    return {std::nullopt, false, std::move(text)};
}

int count(const std::vector<std::string>& texts, const std::string& text) {
    return int(std::count(texts.begin(), texts.end(), text));
}

TEST(SpeechListening, UnknownProvidersTakeThePlatformRouteQuietly) {
    for (const std::optional<std::string>& stored :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("Apple")}) {
        SpeechFixture f;
        if (stored) f.defaults.setValue("sttProvider", *stored);
        const auto manager = f.make();
        const auto before = SpeechFixture::texts(*manager);
        manager->startListening("en-US", 30);
        EXPECT_TRUE(*manager->isListening);
        EXPECT_EQ(*manager->statusMessage, "🎤 Listening...");
        EXPECT_EQ(f.recognizer.started().size(), 1u);
        EXPECT_EQ(SpeechFixture::texts(*manager), before);
    }
}

TEST(SpeechListening, TheRecognizerModelIsFreedAfterAQuietSpanNotWhileListening) {
    SpeechFixture f;
    const auto quiet = platform::seconds(SpeechManager::modelQuietSeconds);
    const auto manager = f.make();
    manager->startListening("en-US", 600);
    ASSERT_TRUE(f.recognizer.holdsModel());
    f.loop.advanceBy(quiet * 2);
    EXPECT_TRUE(f.recognizer.holdsModel()) << "kept while listening";
    manager->stopListening();
    ASSERT_TRUE(f.loop.runUntil([&] { return !*manager->isListening; }, quiet));
    f.loop.advanceBy(quiet - platform::seconds(1));
    EXPECT_TRUE(f.recognizer.holdsModel());
    f.loop.advanceBy(platform::seconds(2));
    EXPECT_FALSE(f.recognizer.holdsModel());
}

TEST(SpeechListening, CustomWarnsOnceAndASecondStartIsIgnored) {
    SpeechFixture f;
    f.defaults.setValue("sttProvider", std::string("custom"));
    const auto manager = f.make();
    manager->startListening("en-US", 30);
    manager->startListening("de-DE", 30);
    EXPECT_EQ(f.recognizer.started().size(), 1u) << "a second start while listening is ignored";
    manager->stopListening();
    f.loop.advanceBy(platform::seconds(3));
    EXPECT_FALSE(*manager->isListening);
    manager->startListening("en-US", 30);
    EXPECT_EQ(f.recognizer.started().size(), 2u);
    EXPECT_EQ(count(SpeechFixture::texts(*manager), customNotice), 1);
}

TEST(SpeechListening, OtherLanguagesHaveNoRecognizer) {
    SpeechFixture f;
    const auto manager = f.make();
    manager->startListening("fr-FR", 30);
    EXPECT_FALSE(*manager->isListening);
    EXPECT_EQ(*manager->statusMessage, "❌ Recognizer not available for fr-FR");
    EXPECT_THAT(
        SpeechFixture::texts(*manager),
        Contains("⚠️ Speech recognizer not available for fr-FR. Try a different language."));
}

TEST(SpeechListening, ThePermissionWaitStartsOnceGrantedOrGivesUpAfterTwentyChecks) {
    {
        SpeechFixture f;
        f.permissions.setMicrophone(SpeechAuthorization::notDetermined);
        f.permissions.answerPrompts(false, SpeechAuthorization::notDetermined);
        const auto manager = f.make();
        // The prompt's answer leaves it undecided: the wait runs out.
        f.permissions.setMicrophone(SpeechAuthorization::notDetermined);
        manager->startListening("en-US", 30);
        EXPECT_EQ(*manager->statusMessage,
                  "Allow Microphone and Speech Recognition, then Qivra will start listening.");
        f.permissions.setMicrophone(SpeechAuthorization::notDetermined);
        f.loop.advanceBy(platform::seconds(20 * 0.4 + 1));
        EXPECT_FALSE(*manager->isListening);
        EXPECT_TRUE(f.recognizer.started().empty());
    }
    {
        SpeechFixture f;
        f.permissions.setMicrophone(SpeechAuthorization::notDetermined);
        f.permissions.answerPrompts(false, SpeechAuthorization::notDetermined);
        const auto manager = f.make();
        f.permissions.setMicrophone(SpeechAuthorization::notDetermined);
        manager->startListening("en-US", 30);
        f.permissions.setMicrophone(SpeechAuthorization::notDetermined);
        f.loop.advanceBy(platform::seconds(1.0));
        EXPECT_FALSE(*manager->isListening);
        f.permissions.setMicrophone(SpeechAuthorization::authorized);
        f.loop.advanceBy(platform::seconds(0.4));
        EXPECT_TRUE(*manager->isListening) << "started by itself once allowed";
    }
}

TEST(SpeechListening, TheTimeLimitFinishesThePartialText) {
    SpeechFixture f;
    const auto manager = f.make();
    f.recognizer.script({failure("Recognition canceled")});
    manager->startListening("en-US", 5);
    f.loop.runUntilIdle();
    f.recognizer.deliver(partial("hello there"));
    f.loop.advanceBy(platform::seconds(5.1));
    EXPECT_EQ(*manager->statusMessage, "Ready") << "the canceled error finished the partial text";
    EXPECT_EQ(*manager->transcribedText, "hello there");
    EXPECT_FALSE(*manager->isListening);
    EXPECT_THAT(SpeechFixture::texts(*manager), Not(Contains(::testing::HasSubstr("canceled"))));
}

TEST(SpeechListening, AFinalResultDuringTheGraceFinishesOnce) {
    SpeechFixture f;
    const auto manager = f.make();
    // The recognizer's last words come as the audio ends, inside the grace.
    f.recognizer.script({partial("almost"), final("almost done")});
    manager->startListening("en-US", 5);
    std::vector<std::string> statuses;
    manager->statusMessage.stream().subscribe([&](const std::string& s) { statuses.push_back(s); });
    f.loop.advanceBy(platform::seconds(10));
    EXPECT_THAT(statuses, Contains("Processing..."));
    EXPECT_EQ(*manager->transcribedText, "almost done");
    EXPECT_EQ(count(SpeechFixture::texts(*manager), "almost done"), 1);
    EXPECT_FALSE(*manager->isListening);
}

TEST(SpeechListening, NothingHeardEndsIdleWithoutANotice) {
    SpeechFixture f;
    const auto manager = f.make();
    f.recognizer.script({partial("")});
    const auto before = SpeechFixture::texts(*manager);
    manager->startListening("en-US", 2);
    f.loop.advanceBy(platform::seconds(6));
    EXPECT_FALSE(*manager->isListening);
    EXPECT_EQ(*manager->statusMessage, "Ready");
    EXPECT_EQ(SpeechFixture::texts(*manager), before);
}

TEST(SpeechListening, ARecognitionErrorWithNothingHeardIsReported) {
    SpeechFixture f;
    const auto manager = f.make();
    manager->startListening("en-US", 30);
    f.recognizer.deliver(failure("The audio could not be decoded."));
    f.loop.runUntilIdle();
    EXPECT_FALSE(*manager->isListening);
    EXPECT_THAT(SpeechFixture::texts(*manager),
                Contains("⚠️ Recognition error: The audio could not be decoded."));
}

TEST(SpeechListening, AnEarlierRunsTimeLimitLeavesALaterRunAlone) {
    SpeechFixture f;
    const auto manager = f.make();
    f.recognizer.script({final("first")});
    manager->startListening("en-US", 10);
    f.loop.advanceBy(platform::seconds(1));
    manager->stopListening();
    f.loop.advanceBy(platform::seconds(1));
    ASSERT_FALSE(*manager->isListening);
    f.recognizer.script({});
    manager->startListening("en-US", 60);
    f.loop.advanceBy(platform::seconds(12));
    EXPECT_TRUE(*manager->isListening) << "the first run's limit does not stop the second";
    EXPECT_EQ(*manager->statusMessage, "🎤 Listening...");
}

TEST(SpeechListening, TheMicrophoneLevelFollowsTheFirstChannel) {
    SpeechFixture f;
    std::vector<float> stereo(4096 * 2, 0.0f);
    stereo[10] = -0.8f;
    stereo[11] = 0.95f;  // the second channel is not read
    f.microphone.queue(stereo);
    const auto manager = f.make();
    std::vector<float> levels;
    manager->audioLevel.stream().subscribe([&](float level) { levels.push_back(level); });
    manager->startListening("en-US", 30);
    f.loop.runUntilIdle();
    EXPECT_THAT(levels, Contains(::testing::FloatEq(0.8f)));
    EXPECT_GT(f.recognizer.samplesHeard(), 0u) << "the audio reached the recognizer";
}

TEST(SpeechListening, TheMicrophoneTestWaitsForDictationToEnd) {
    SpeechFixture f;
    const auto manager = f.make();
    manager->startListening("en-US", 30);
    manager->startMicrophoneTest();
    EXPECT_FALSE(*manager->microphoneTestActive);
    EXPECT_THAT(SpeechFixture::texts(*manager),
                Contains("ℹ️ Stop dictation before starting the microphone test."));
    manager->stopMicrophoneTest();
    EXPECT_EQ(*manager->statusMessage, "🎤 Listening...") << "untouched while listening";
    manager->stopListening();
    f.loop.advanceBy(platform::seconds(3));
    manager->startMicrophoneTest();
    EXPECT_TRUE(*manager->microphoneTestActive);
    EXPECT_EQ(*manager->statusMessage, "🎙️ Testing microphone...");
    manager->startListening("en-US", 30);
    EXPECT_FALSE(*manager->microphoneTestActive) << "listening stops the test";
}

TEST(SpeechListening, AMicrophoneTestWhoseInputFailsEndsWithTheReason) {
    SpeechFixture f;
    f.microphone.makeUnavailable("No sound server (PulseAudio or PipeWire) is running.");
    const auto manager = f.make();
    manager->startMicrophoneTest();
    EXPECT_TRUE(*manager->microphoneTestActive) << "the input opens on a worker";
    f.loop.runUntilIdle();
    EXPECT_FALSE(*manager->microphoneTestActive);
    EXPECT_EQ(*manager->microphoneTestLevel, 0);
    EXPECT_EQ(*manager->statusMessage, "❌ Microphone test failed");
    EXPECT_EQ(SpeechFixture::texts(*manager).back(),
              "⚠️ Could not start microphone test: No sound server (PulseAudio or PipeWire) is "
              "running.");
    // Nothing is left running: the next start tries again.
    manager->startMicrophoneTest();
    EXPECT_TRUE(*manager->microphoneTestActive);
    f.loop.runUntilIdle();
    EXPECT_FALSE(*manager->microphoneTestActive);
}

}  // namespace
}  // namespace qivra::editor::testing
