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

RecognitionEvent heard(std::string text) {
    return {std::move(text), false, std::nullopt};
}

TEST(VoiceWake, StartsOnceAndListensForThePhrase) {
    SpeechFixture f;
    const auto manager = f.make();
    manager->startVoiceWake(true);
    f.loop.runUntilIdle();
    EXPECT_TRUE(*manager->voiceWakeActive);
    EXPECT_EQ(*manager->statusMessage, "👂 Listening for \"Hey Qivra\"...");
    EXPECT_TRUE(f.defaults.boolValue("voiceWakeEnabled"));
    EXPECT_THAT(f.wakePanel, ElementsAre(true));
    ASSERT_EQ(f.recognizer.started().size(), 1u);
    EXPECT_TRUE(f.recognizer.started()[0].hints.spotKeyphrases);
    EXPECT_THAT(f.recognizer.started()[0].hints.contextualStrings, Contains("hey qivra"));
    manager->startVoiceWake(false);
    f.loop.runUntilIdle();
    EXPECT_EQ(SpeechFixture::texts(*manager).back(), "ℹ️ Voice Wake is already active.");
    EXPECT_EQ(f.recognizer.started().size(), 1u);
}

TEST(VoiceWake, RefusedPermissionsLeaveTheSettingAlone) {
    SpeechFixture f;
    f.permissions.setSpeechRecognition(SpeechAuthorization::denied);
    f.defaults.setValue("voiceWakeEnabled", true);
    const auto manager = f.make();
    manager->startVoiceWake(true);
    f.loop.runUntilIdle();
    EXPECT_FALSE(*manager->voiceWakeActive);
    EXPECT_EQ(*manager->statusMessage, "Voice Wake needs permissions");
    ASSERT_EQ(f.alerts.shown().size(), 1u);
    EXPECT_EQ(f.alerts.shown()[0].title, "Voice Wake Could Not Start");
    EXPECT_EQ(f.alerts.shown()[0].text,
              "Voice Wake needs Microphone and Speech Recognition permissions.");
    EXPECT_TRUE(f.defaults.boolValue("voiceWakeEnabled")) << "unchanged";
}

TEST(VoiceWake, ComesBackASecondAfterLaunchWhenAllowed) {
    SpeechFixture f;
    f.defaults.setValue("voiceWakeEnabled", true);
    f.defaults.setValue("voiceWakePhrase", std::string("hey computer"));
    const auto manager = f.make();
    manager->restoreVoiceWakeIfNeeded();
    f.loop.advanceBy(platform::seconds(0.9));
    EXPECT_FALSE(*manager->voiceWakeActive);
    f.loop.advanceBy(platform::seconds(0.2));
    EXPECT_TRUE(*manager->voiceWakeActive);
    EXPECT_EQ(*manager->voiceWakePhrase, "hey computer");
    EXPECT_EQ(SpeechFixture::texts(*manager).back(),
              "ℹ️ Voice Wake resumed in the background.");
    EXPECT_TRUE(f.wakePanel.empty());

    SpeechFixture paused;
    paused.defaults.setValue("voiceWakeEnabled", true);
    paused.permissions.setMicrophone(SpeechAuthorization::notDetermined);
    const auto other = paused.make();
    other->restoreVoiceWakeIfNeeded();
    paused.loop.advanceBy(platform::seconds(2));
    EXPECT_FALSE(*other->voiceWakeActive);
    EXPECT_EQ(paused.permissions.microphonePrompts(), 0) << "never prompts at launch";
    EXPECT_EQ(*other->statusMessage,
              "Voice Wake paused until Microphone and Speech Recognition are granted.");
    EXPECT_TRUE(paused.defaults.boolValue("voiceWakeEnabled"));
}

TEST(VoiceWake, ThePhraseStartsATalkTurnAfterTheListenerIsDown) {
    SpeechFixture f;
    f.frontApp(101, "org.example.Notes", "Notes");
    const auto manager = f.make();
    manager->startVoiceWake(false);
    f.loop.runUntilIdle();
    f.recognizer.deliver(heard("uh hey qivra"));
    f.loop.runUntilIdle();
    EXPECT_TRUE(*manager->isInTalkMode);
    EXPECT_THAT(f.sounds.played(), ElementsAre("Tink"));
    EXPECT_THAT(SpeechFixture::texts(*manager),
                Contains("Wake phrase detected! Listening for your command..."));
    EXPECT_TRUE(*manager->isListening);
    EXPECT_EQ(f.recognizer.running(), 1) << "only the dictation holds the microphone";
    ASSERT_EQ(f.recognizer.started().size(), 2u);
    EXPECT_FALSE(f.recognizer.started()[1].hints.spotKeyphrases);

    // The command is typed into Notes, then the listener comes back.
    f.recognizer.deliver({"open mail", true, std::nullopt});
    f.loop.advanceBy(platform::seconds(0.5));
    EXPECT_EQ(f.keySynth.events().size(), 2u * 9);
    EXPECT_FALSE(*manager->isInTalkMode);
    f.loop.advanceBy(platform::seconds(1));
    EXPECT_EQ(f.recognizer.started().size(), 3u);
    EXPECT_TRUE(f.recognizer.started()[2].hints.spotKeyphrases);
}

TEST(VoiceWake, ABuildWithoutAUsageDescriptionNeverStarts) {
    SpeechFixture f;
    f.defaults.setValue("voiceWakeEnabled", true);
    f.usage.erase("NSMicrophoneUsageDescription");
    f.usage["NSSpeechRecognitionUsageDescription"] = "";
    const auto manager = f.make();
    manager->startVoiceWake(true);
    f.loop.runUntilIdle();
    EXPECT_FALSE(*manager->voiceWakeActive);
    EXPECT_EQ(*manager->statusMessage, "Voice Wake unavailable in this build");
    EXPECT_EQ(SpeechFixture::texts(*manager).back(),
              "⚠️ Voice Wake cannot start because this build is missing: "
              "NSMicrophoneUsageDescription, NSSpeechRecognitionUsageDescription. Rebuild Qivra "
              "Pro and try again.");
    ASSERT_EQ(f.alerts.shown().size(), 1u);
    EXPECT_EQ(f.alerts.shown()[0].text,
              "Voice Wake is unavailable in this build because NSMicrophoneUsageDescription, "
              "NSSpeechRecognitionUsageDescription is missing from the build's usage "
              "descriptions.");
    EXPECT_EQ(f.permissions.microphonePrompts(), 0);
    EXPECT_TRUE(f.recognizer.started().empty());
    EXPECT_TRUE(f.wakePanel.empty());
    EXPECT_TRUE(f.defaults.boolValue("voiceWakeEnabled")) << "unchanged";
}

TEST(VoiceWake, AnErrorAfterTheMicrophoneEndedRestartsTheListenerHalfASecondLater) {
    SpeechFixture f;
    const auto manager = f.make();
    manager->startVoiceWake(false);
    f.loop.runUntilIdle();  // the microphone delivers nothing and ends
    ASSERT_EQ(f.recognizer.started().size(), 1u);
    f.recognizer.deliver({std::nullopt, false, "decoder failed"});
    f.loop.advanceBy(platform::seconds(0.45));
    EXPECT_EQ(f.recognizer.started().size(), 1u);
    // The whole listener comes back, with a microphone that stays open.
    f.microphone.stayOpen(f.loop);
    f.loop.advanceBy(platform::seconds(0.1));
    ASSERT_EQ(f.recognizer.started().size(), 2u);
    EXPECT_TRUE(f.recognizer.started()[1].hints.spotKeyphrases);
    EXPECT_EQ(f.recognizer.running(), 1);
    EXPECT_TRUE(*manager->voiceWakeActive);
    // Now the audio runs: the next error restarts the task at once.
    f.recognizer.deliver({std::nullopt, false, "decoder failed"});
    f.loop.runUntilIdle();
    EXPECT_EQ(f.recognizer.started().size(), 3u);
    f.loop.advanceBy(platform::seconds(1));
    EXPECT_EQ(f.recognizer.started().size(), 3u);
    manager->stopVoiceWake();
}

TEST(VoiceWake, TheTaskIsRenewedEveryFortyFiveSeconds) {
    SpeechFixture f;
    f.microphone.stayOpen(f.loop);
    const auto manager = f.make();
    manager->startVoiceWake(false);
    f.loop.advanceBy(platform::seconds(44));
    EXPECT_EQ(f.recognizer.started().size(), 1u);
    f.loop.advanceBy(platform::seconds(2));
    EXPECT_EQ(f.recognizer.started().size(), 2u);
    f.loop.advanceBy(platform::seconds(45));
    EXPECT_EQ(f.recognizer.started().size(), 3u);
    EXPECT_EQ(f.recognizer.running(), 1);
    // A cancellation is no error; another error restarts the task at once.
    f.recognizer.deliver({std::nullopt, false, "Recognition Canceled"});
    f.loop.runUntilIdle();
    EXPECT_EQ(f.recognizer.started().size(), 3u);
    f.recognizer.deliver({std::nullopt, false, "decoder failed"});
    f.loop.runUntilIdle();
    EXPECT_EQ(f.recognizer.started().size(), 4u);
}

TEST(VoiceWake, StoppingDuringATalkTurnDeliversItButBringsNoListenerBack) {
    SpeechFixture f;
    f.frontApp(101, "org.example.Notes", "Notes");
    const auto manager = f.make();
    manager->startVoiceWake(false);
    f.loop.runUntilIdle();
    f.recognizer.deliver(heard("hey qivra"));
    f.loop.runUntilIdle();
    manager->stopVoiceWake();
    EXPECT_TRUE(*manager->isListening) << "the turn's dictation goes on";
    EXPECT_FALSE(f.defaults.boolValue("voiceWakeEnabled"));
    f.recognizer.deliver({"ok", true, std::nullopt});
    f.loop.advanceBy(platform::seconds(5));
    EXPECT_EQ(f.keySynth.events().size(), 4u);
    EXPECT_EQ(f.recognizer.started().size(), 2u);
    EXPECT_FALSE(*manager->voiceWakeActive);
}

TEST(VoiceWake, ASpokenCoachReplyEndsTheTurn) {
    SpeechFixture f;
    f.coachAnswer = CoachAnswer{"Sure.", std::nullopt};
    const auto manager = f.make();
    manager->setInteractionMode(SpeechInteractionMode::coach);
    manager->startVoiceWake(false);
    f.loop.runUntilIdle();
    f.recognizer.deliver(heard("hey qivra"));
    f.loop.runUntilIdle();
    f.recognizer.deliver({"what is new", true, std::nullopt});
    f.loop.runUntilIdle();
    EXPECT_TRUE(*manager->isInTalkMode) << "until the reply has been spoken";
    f.loop.advanceBy(platform::seconds(3));
    EXPECT_FALSE(*manager->isInTalkMode);
    EXPECT_EQ(f.recognizer.started().size(), 3u) << "listening for the phrase again";
}

// --- plugin actions -------------------------------------------------------------------

TEST(SpeechPluginActions, CarryOutTheSpeechCommands) {
    SpeechFixture f;
    f.synthesizer.setVoices({{"Samantha", "sam", "en-US", 1}, {"Alex", "alex", "en-US", 1}});
    const auto manager = f.make();
    f.clipboard.setText("from the clipboard");
    manager->handlePluginAction("speak", {{"action", "speak"}, {"text", "   "}, {"rate", 175.9}});
    f.loop.advanceBy(platform::seconds(0.1));
    ASSERT_EQ(f.synthesizer.requests().size(), 1u);
    EXPECT_EQ(f.synthesizer.requests()[0].text, "from the clipboard");
    EXPECT_EQ(f.synthesizer.requests()[0].wordsPerMinute, 175);
    manager->handlePluginAction("speakClipboard", {{"text", "said"}, {"rate", "fast"}});
    f.loop.advanceBy(platform::seconds(0.1));
    ASSERT_EQ(f.synthesizer.requests().size(), 2u);
    EXPECT_EQ(f.synthesizer.requests()[1].text, "said");
    EXPECT_EQ(f.synthesizer.requests()[1].wordsPerMinute, 180) << "a text rate counts as absent";

    manager->handlePluginAction("setRate", {{"rate", std::int64_t{1000}}});
    EXPECT_EQ(f.defaults.doubleValue("speechPreferredRate"), 1000.0);
    manager->handlePluginAction("setRate", {{"rate", "slow"}});
    EXPECT_EQ(f.defaults.doubleValue("speechPreferredRate"), 1000.0);
    manager->handlePluginAction("setVoice", {{"voice", "  "}});
    EXPECT_EQ(manager->preferredVoiceName(), "English_(America)");

    manager->handlePluginAction("startListening", {});
    EXPECT_TRUE(*manager->isListening);
    EXPECT_EQ(f.recognizer.started().back().language, "en-US");
    f.loop.advanceBy(platform::seconds(29));
    EXPECT_EQ(*manager->statusMessage, "🎤 Listening...");
    f.loop.advanceBy(platform::seconds(1.5));
    EXPECT_NE(*manager->statusMessage, "🎤 Listening...") << "30 s by default";
    f.loop.advanceBy(platform::seconds(5));

    manager->handlePluginAction("toggleWake", {});
    f.loop.runUntilIdle();
    EXPECT_TRUE(*manager->voiceWakeActive);
    manager->handlePluginAction("toggleWake", {});
    EXPECT_FALSE(*manager->voiceWakeActive);
    manager->handlePluginAction("noSuchAction", {{"rate", "x"}});
}

}  // namespace
}  // namespace qivra::editor::testing
