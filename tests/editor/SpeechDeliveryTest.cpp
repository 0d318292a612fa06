#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SpeechFixture.h"

namespace qivra::editor::testing {
namespace {

using platform::RecognitionEvent;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

constexpr const char* stagedNotice =
    "ℹ️ Dictation text was copied to the clipboard because Qivra could not determine which app "
    "should receive it.";

// A manager with push-to-talk on and "Notes" (pid 101) in front.
struct DeliveryFixture : SpeechFixture {
    std::unique_ptr<SpeechManager> manager;

    explicit DeliveryFixture(bool withTarget = true) {
        if (withTarget) frontApp(101, "org.example.Notes", "Notes");
        manager = make();
        manager->startPushToTalk();
    }

    // One push-to-talk dictation of `text`, from the first tap to the
    // second, then `settle` seconds.
    void dictate(const std::string& text, double settle = 1.0) {
        recognizer.script({RecognitionEvent{text, true, std::nullopt}});
        tapHotkey();
        tapHotkey();
        loop.advanceBy(platform::seconds(settle));
    }
    void tapHotkey() {
        const auto& preset = manager->selectedHotkey();
        pushToTalkTap.inject({platform::KeyEvent::Type::keyDown, preset.keyCode, preset.modifiers});
        pushToTalkTap.inject({platform::KeyEvent::Type::keyUp, preset.keyCode, preset.modifiers});
        loop.runUntilIdle();
    }
    // The typed texts of the key downs, with their times after `start`.
    std::vector<std::pair<std::string, double>> typed(platform::TimePoint start) const {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& posted : keySynth.posted())
            if (posted.event.keyDown)
                out.push_back({posted.event.text, platform::toSeconds(posted.at - start)});
        return out;
    }
};

TEST(SpeechDelivery, TypesOneKeyPairPerCharacterThreeMillisecondsApart) {
    DeliveryFixture f;
    f.recognizer.script({RecognitionEvent{"a🇫🇷b", true, std::nullopt}});
    f.tapHotkey();
    f.tapHotkey();
    const platform::TimePoint delivered = f.loop.now();
    f.loop.advanceBy(platform::seconds(1));
    EXPECT_THAT(f.workspace.calls(), Contains("activate 101"));
    const auto typed = f.typed(delivered);
    ASSERT_EQ(typed.size(), 3u) << "a flag is one character";
    EXPECT_EQ(typed[1].first, "🇫🇷");
    EXPECT_NEAR(typed[0].second, 0.3, 1e-6);
    EXPECT_NEAR(typed[1].second - typed[0].second, 0.003, 1e-6);
    EXPECT_NEAR(typed[2].second - typed[1].second, 0.003, 1e-6);
    EXPECT_EQ(f.keySynth.events().size(), 6u) << "each down has its up";
    EXPECT_TRUE(f.pushToTalkTap.deliveries().back().swallowed) << "the hotkey reached no app";
}

TEST(SpeechDelivery, PastesWithCommandVThenOffersTheStagingPanel) {
    for (const char* method : {"paste", "Paste"}) {
        DeliveryFixture f;
        f.defaults.setValue("speechInputMethod", std::string(method));
        f.clipboard.setText("before");
        f.recognizer.script({RecognitionEvent{"hello", true, std::nullopt}});
        f.tapHotkey();
        f.tapHotkey();
        const platform::TimePoint delivered = f.loop.now();
        f.loop.advanceBy(platform::seconds(1));
        const auto posted = f.keySynth.posted();
        if (std::string(method) == "Paste") {
            EXPECT_EQ(f.typed(delivered).size(), 5u) << "only \"paste\" pastes";
            continue;
        }
        ASSERT_EQ(posted.size(), 2u);
        EXPECT_EQ(posted[0].event.keyCode, 9);
        EXPECT_EQ(posted[0].event.flags, 0x100000u);
        EXPECT_NEAR(platform::toSeconds(posted[0].at - delivered), 0.4, 1e-6);
        EXPECT_EQ(f.clipboard.text(), "hello");
        ASSERT_EQ(f.stagings.size(), 1u);
        EXPECT_EQ(f.stagings[0].targetName, "Notes");
        EXPECT_TRUE(f.stagings[0].paste) << "Paste Into Notes";
        EXPECT_TRUE(f.stagings[0].hasSnapshot);
    }
}

TEST(SpeechDelivery, WithoutATargetTheTextIsStaged) {
    DeliveryFixture f(false);
    f.dictate("nowhere to go");
    EXPECT_TRUE(f.keySynth.posted().empty());
    EXPECT_EQ(f.clipboard.text(), "nowhere to go");
    ASSERT_EQ(f.stagings.size(), 1u);
    EXPECT_EQ(f.stagings[0].targetName, "your target app");
    EXPECT_FALSE(f.stagings[0].paste);
    EXPECT_THAT(SpeechFixture::texts(*f.manager), Contains(stagedNotice));
}

TEST(SpeechDelivery, TwoPastesThenARestoreGiveBackTheFirstDictation) {
    DeliveryFixture f;
    f.defaults.setValue("speechInputMethod", std::string("paste"));
    f.clipboard.setText("older");
    f.dictate("first");
    f.dictate("second");
    ASSERT_EQ(f.stagings.size(), 2u);
    f.stagings.back().restore();
    EXPECT_EQ(f.clipboard.text(), "first");
    EXPECT_FALSE(f.manager->hasStagedClipboardSnapshot());
}

TEST(SpeechDelivery, RestoringTheStagedClipboardBringsBackEveryTypeWithData) {
    const std::string png("\x89PNG\r\n\x1a\n\0\x01", 10);
    const struct {
        platform::ClipboardContents before;
        platform::ClipboardContents restored;
    } cases[] = {
        // An empty snapshot is still a snapshot: the dictated text goes.
        {{}, {}},
        {{{"image/png", png}, {platform::plainTextType, "caption"}},
         {{"image/png", png}, {platform::plainTextType, "caption"}}},
        // A type that delivered nothing is not offered again.
        {{{"text/uri-list", ""}, {platform::plainTextType, "kept"}},
         {{platform::plainTextType, "kept"}}},
    };
    for (const auto& c : cases) {
        DeliveryFixture f(false);
        f.clipboard.restore(c.before);
        f.dictate("dictated");
        ASSERT_EQ(f.stagings.size(), 1u);
        EXPECT_TRUE(f.stagings[0].hasSnapshot);
        EXPECT_EQ(f.clipboard.text(), "dictated");
        f.stagings[0].restore();
        EXPECT_EQ(f.clipboard.snapshot(), c.restored);
        EXPECT_FALSE(f.manager->hasStagedClipboardSnapshot());
    }
}

TEST(SpeechDelivery, AnEmptyFinalTextDisarmsDelivery) {
    DeliveryFixture f;
    f.dictate("");
    EXPECT_TRUE(f.keySynth.posted().empty());
    // A later dictation from the speech panel's button stays in the panel.
    f.recognizer.script({RecognitionEvent{"just for me", true, std::nullopt}});
    f.manager->beginHoldToTalk();
    f.manager->endHoldToTalk();
    f.loop.advanceBy(platform::seconds(1));
    EXPECT_EQ(*f.manager->transcribedText, "just for me");
    EXPECT_TRUE(f.keySynth.posted().empty());
}

TEST(SpeechDelivery, FromOurOwnWindowThePreviousApplicationStaysTheTarget) {
    DeliveryFixture f;
    f.dictate("one");
    f.frontApp(7, "qivra-pro", "Qivra Pro");
    f.keySynth.clear();
    f.dictate("two");
    EXPECT_THAT(f.workspace.calls(), Contains("activate 101"));
    EXPECT_EQ(f.typed(platform::TimePoint{}).size(), 3u);
}

TEST(SpeechDelivery, TogglingWhileBusyOrSpeaking) {
    DeliveryFixture f;
    // Nothing final: the stop waits two seconds for it.
    f.recognizer.script({RecognitionEvent{"", false, std::nullopt}});
    f.tapHotkey();
    f.tapHotkey();
    ASSERT_TRUE(*f.manager->isProcessingTranscription);
    f.tapHotkey();
    EXPECT_EQ(*f.manager->statusMessage, "Processing previous dictation...");
    f.loop.advanceBy(platform::seconds(3));
    f.manager->speak("a long reply of many words to say aloud", "Samantha", 180, false);
    f.loop.advanceBy(platform::seconds(0.1));
    ASSERT_TRUE(*f.manager->isSpeaking);
    const auto started = f.recognizer.started().size();
    f.tapHotkey();
    EXPECT_EQ(f.recognizer.started().size(), started) << "a tap while speaking does nothing";
}

TEST(SpeechDelivery, PushToTalkNeedsTrust) {
    SpeechFixture f;
    f.pushToTalkTap.setTrusted(false);
    const auto manager = f.make();
    manager->startPushToTalk();
    EXPECT_FALSE(*manager->pushToTalkActive);
    // The tap's own reason, never an accessibility permission.
    EXPECT_EQ(*manager->statusMessage, "❌ Push-to-talk cannot watch the keyboard");
    ASSERT_FALSE(manager->messages->empty());
    EXPECT_EQ(manager->messages->back().text,
              "⚠️ Push-to-talk cannot watch the keyboard. Keyboard monitoring is not allowed.");
    EXPECT_EQ(f.pushToTalkTap.tapsCreated(), 0);
}

TEST(SpeechDelivery, PushToTalkComesBackAtLaunchAndOnActivation) {
    SpeechFixture f;
    f.defaults.setValue("speechHotkeyEnabled", true);
    f.defaults.setValue("speechHotkeyID", std::string("f5"));
    f.pushToTalkTap.setTrusted(false);
    const auto manager = f.make();
    manager->restoreHotkeyIfNeeded();
    EXPECT_FALSE(*manager->pushToTalkActive);
    EXPECT_EQ(*manager->selectedHotkeyID(), "f5");
    f.pushToTalkTap.setTrusted(true);
    manager->retryHotkeyAfterPermissionChange();
    EXPECT_TRUE(*manager->pushToTalkActive);
    EXPECT_EQ(*manager->statusMessage, "Tap F5 to talk");
    EXPECT_THAT(f.pushToTalkTap.interceptedKeys(), ElementsAre(platform::InterceptedKey{96, 0}));
    manager->retryHotkeyAfterPermissionChange();
    EXPECT_EQ(f.pushToTalkTap.tapsCreated(), 1);
    manager->stopPushToTalk();
    EXPECT_FALSE(f.defaults.boolValue("speechHotkeyEnabled"));
    EXPECT_FALSE(f.pushToTalkTap.isTapValid());
}

// --- the coach ---------------------------------------------------------------------

struct CoachFixture : DeliveryFixture {
    CoachFixture() { manager->setInteractionMode(SpeechInteractionMode::coach); }
};

TEST(SpeechCoach, RepliesAreSpokenOrLoggedOnce) {
    for (const bool spoken : {true, false}) {
        CoachFixture f;
        f.manager->setSpeakCoachReplies(spoken);
        f.coachAnswer = CoachAnswer{"  Use a palette.  ", std::nullopt};
        f.dictate("how do I start");
        EXPECT_THAT(f.coachQuestions, ElementsAre("how do I start"));
        EXPECT_EQ(f.synthesizer.requests().size(), spoken ? 1u : 0u);
        EXPECT_EQ(count_if(f.manager->messages->begin(), f.manager->messages->end(),
                           [](const SpeechMessage& m) {
                               return m.role == SpeechMessage::Role::ai &&
                                      m.text == "Use a palette.";
                           }),
                  1);
        EXPECT_TRUE(f.keySynth.posted().empty()) << "coach mode delivers nothing";
    }
}

TEST(SpeechCoach, FailuresAndBlankReplies) {
    CoachFixture f;
    f.coachAnswer = CoachAnswer{std::nullopt, "NO_API_KEY"};
    f.manager->sendTypedCoachPrompt("hello");
    EXPECT_EQ(*f.manager->statusMessage, "Coach needs an API key");
    EXPECT_THAT(
        SpeechFixture::texts(*f.manager),
        Contains("⚠️ AI Coach needs an API key in Preferences → AI Coach, unless you are "
                 "using local-only coach actions."));
    const auto before = f.manager->messages->size();
    f.coachAnswer = CoachAnswer{"   ", std::nullopt};
    f.manager->sendTypedCoachPrompt("again");
    EXPECT_EQ(f.manager->messages->size(), before + 1) << "only the question";
    EXPECT_EQ(*f.manager->statusMessage, "Tap Super+Alt+Space to talk");
    f.manager->sendTypedCoachPrompt("   ");
    EXPECT_EQ(f.coachQuestions.size(), 2u);
}

}  // namespace
}  // namespace qivra::editor::testing
