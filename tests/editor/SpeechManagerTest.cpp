#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/speech/SpeechProviders.h"
#include "models/keys/KeyCodeMap.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "tests/editor/SpeechFixture.h"
#include "tests/support/ScopedIcuLocale.h"

namespace qivra::editor {
namespace {

using platform::SpeechAuthorization;
using ::testing::ElementsAre;
using testing::SpeechFixture;

TEST(SpeechManager, FreshManagerStartsReadyWithOneGreeting) {
    SpeechFixture f;
    const auto manager = f.make();
    EXPECT_EQ(*manager->statusMessage, "Ready");
    EXPECT_EQ(*manager->interactionMode(), SpeechInteractionMode::dictate);
    EXPECT_TRUE(*manager->speakCoachReplies());
    EXPECT_EQ(*manager->selectedHotkeyID(), "ctrl-opt-space");
    EXPECT_EQ(*manager->voiceWakePhrase, "Hey Qivra");
    EXPECT_THAT(SpeechFixture::texts(*manager), ElementsAre(SpeechManager::readyMessage));
    EXPECT_EQ(f.observationStarts, 0);
}

TEST(SpeechManager, StoredModeRestoresSilentlyAndOnlyItsExactWord) {
    struct Case {
        nlohmann::json stored;
        SpeechInteractionMode mode;
        int observationStarts;
    };
    for (const auto& c : {Case{"coach", SpeechInteractionMode::coach, 1},
                          Case{"Coach", SpeechInteractionMode::dictate, 0},
                          Case{42, SpeechInteractionMode::dictate, 0}}) {
        SpeechFixture f;
        f.defaults.setValue("speechInteractionMode", c.stored);
        f.defaults.setValue("speechSpeakCoachReplies", false);
        const auto manager = f.make();
        EXPECT_EQ(*manager->interactionMode(), c.mode) << c.stored;
        EXPECT_EQ(f.observationStarts, c.observationStarts) << c.stored;
        EXPECT_FALSE(*manager->speakCoachReplies());
        EXPECT_EQ(manager->messages->size(), 1u);
    }
}

TEST(SpeechManager, ModeAndReplySettingsChangeOnceAndAreStored) {
    SpeechFixture f;
    const auto manager = f.make();
    manager->setInteractionMode(SpeechInteractionMode::coach);
    manager->setInteractionMode(SpeechInteractionMode::coach);
    manager->setSpeakCoachReplies(true);  // unchanged: no message
    manager->setSpeakCoachReplies(false);
    EXPECT_EQ(f.observationStarts, 1);
    EXPECT_EQ(f.defaults.stringValue("speechInteractionMode"), "coach");
    EXPECT_EQ(f.defaults.value("speechSpeakCoachReplies"), nlohmann::json(false));
    EXPECT_THAT(SpeechFixture::texts(*manager),
                ElementsAre(SpeechManager::readyMessage,
                            "🎧 Coach mode on. Your speech now goes to the Qivra coach for spoken "
                            "replies.",
                            "🔇 Coach replies will stay in text only."));
}

TEST(SpeechManager, ConversationSuppressesOnlyAnImmediateRepeatAndKeepsTheNewest500) {
    SpeechFixture f;
    const auto manager = f.make();
    manager->clearConversation();
    manager->addSystemMessage("A");
    manager->addSystemMessage("A");
    EXPECT_EQ(manager->messages->size(), 2u);
    manager->addSystemMessage("B");
    manager->addSystemMessage("A");
    EXPECT_THAT(SpeechFixture::texts(*manager),
                ElementsAre("Conversation cleared.", "A", "B", "A"));

    manager->clearConversation();
    for (int i = 0; i < 501; ++i)
        manager->addSystemMessage("line " + std::to_string(i));
    ASSERT_EQ(manager->messages->size(), 500u);
    EXPECT_EQ(manager->messages->front().text, "line 1");
    EXPECT_EQ(manager->messages->back().text, "line 500");
    manager->clearConversation();
    EXPECT_THAT(SpeechFixture::texts(*manager), ElementsAre("Conversation cleared."));
}

TEST(SpeechManager, CorrectionsApplyBuiltInRowsThenTheUsersDictionary) {
    SpeechFixture f;
    f.dictionary = {{"ios", "iOS"}, {"  ", "never"}, {"", "never"}};
    const auto manager = f.make();
    EXPECT_EQ(manager->applySpeechCorrections("start the mcp server"), "start the MCP server");
    EXPECT_EQ(manager->applySpeechCorrections("the MCP server"), "the MCP server");
    // Empty patterns would match everywhere: they are skipped.
    EXPECT_EQ(manager->applySpeechCorrections("ios and IOS"), "iOS and iOS");
    EXPECT_EQ(manager->applySpeechCorrections("open qiv ra now"), "open Qivra now");
}

TEST(SpeechCorrections, GrowthIsBoundedAndNonAsciiTextSurvives) {
    const std::vector<SpeechCorrection> hostile(40, {"a", "aaaaaaaa"});
    const std::string result = applySpeechCorrections(std::string(1000, 'a'), hostile);
    EXPECT_LE(result.size(), maximumCorrectedBytes);
    EXPECT_EQ(applySpeechCorrections("Grüße an mcp", builtInSpeechCorrections()), "Grüße an MCP");
}

TEST(SpeechManager, HotkeyPresetsResolveUnknownIdsToTheDefault) {
    SpeechFixture f;
    const auto manager = f.make();
    manager->setSelectedHotkeyID("from-an-older-version");
    EXPECT_EQ(f.defaults.stringValue("speechHotkeyID"), "from-an-older-version");
    EXPECT_EQ(manager->selectedHotkey().id, "ctrl-opt-space");
    EXPECT_EQ(manager->selectedHotkey().modifiers, HotkeyPreset::control | HotkeyPreset::option);
    EXPECT_EQ(HotkeyPreset::presets().size(), 7u);
    EXPECT_EQ((HotkeyPreset{"f5", "other label", 1, 0}), HotkeyPreset::withID("f5"));
}

TEST(SpeechManager, HotkeyPresetsAreLabelledByTheKeysTheyPress) {
    const KeyCodeMap keys(std::make_shared<platform::SimulatedKeyboardLayout>());
    for (const auto& preset : HotkeyPreset::presets()) {
        if (preset.id == "ctrl-ctrl") {
            EXPECT_EQ(preset.label, "Double tap " + keys.keyName(preset.keyCode));
            continue;
        }
        EXPECT_EQ(preset.label, keys.displayString(preset.keyCode, preset.modifiers)) << preset.id;
    }
}

TEST(SystemVoice, BestQualityPerNameAndCountryGroupsInTheUsersOrder) {
    const qivra::testing::ScopedIcuLocale locale("en_GB");
    const std::vector<SystemVoice> installed{
        {"Samantha", "Samantha", "en-US", "Default"},
        {"Samantha", "Samantha", "en-US", "Enhanced"},
        {"Daniel", "Daniel", "en-GB", "Default"},
        {"Anna", "Anna", "de-DE", "Premium"},
        {"Eddy", "Eddy", "en", "Default"},
        {"Zed", "Zed", "zz-QQ", "Default"},
    };
    const auto voices = bestVoicePerName(installed);
    ASSERT_EQ(voices.size(), 5u);
    const auto samantha = std::find_if(voices.begin(), voices.end(),
                                       [](const auto& v) { return v.name == "Samantha"; });
    EXPECT_EQ(samantha->quality, "Enhanced");
    EXPECT_EQ(samantha->displayName(), "Samantha (Enhanced)");
    EXPECT_EQ(voices[0].countryName(), "Germany");
    EXPECT_EQ(installed[2].countryName(), "United Kingdom");
    EXPECT_EQ(installed[4].countryName(), "English");

    const auto groups = SystemVoice::groupedByCountry(voices);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front().first, "United Kingdom");  // the user's own region first
    const auto menus = SystemVoice::menuGroups(voices);
    EXPECT_EQ(menus.back().first, "Old Voices");
    EXPECT_EQ(menus.back().second.size(), 3u);
    const auto countries = SystemVoice::countryMenus(voices);
    const auto us = std::find_if(countries.begin(), countries.end(),
                                 [](const auto& m) { return m.country == "United States"; });
    ASSERT_NE(us, countries.end());
    EXPECT_TRUE(us->isEnglish);
    EXPECT_FALSE(us->splitOldAndNew());
}

TEST(SpeechSettings, ReadersFallBackInOrder) {
    struct Case {
        std::vector<std::pair<const char*, nlohmann::json>> stored;
        std::string voice;
        int rate;
    };
    const Case cases[] = {
        {{}, "English_(America)", 180},
        {{{"speechVoice", "Daniel"}, {"speechRate", 250}}, "Daniel", 250},
        {{{"speechPreferredVoice", ""}, {"speechVoice", "Daniel"}, {"speechPreferredRate", 199.5}},
         "",
         200},
        {{{"speechPreferredRate", 0}, {"speechRate", 0}}, "English_(America)", 180},
        {{{"speechPreferredRate", 172.5}}, "English_(America)", 173},
        {{{"speechPreferredRate", 1e300}}, "English_(America)", 400},
        {{{"speechPreferredVoice", 7}, {"speechPreferredRate", "fast"}}, "English_(America)", 180},
    };
    for (const auto& c : cases) {
        platform::InMemoryUserDefaults defaults;
        for (const auto& [key, value] : c.stored)
            defaults.setValue(key, value);
        EXPECT_EQ(speech_settings::preferredVoiceName(defaults), c.voice);
        EXPECT_EQ(speech_settings::preferredSpeechRate(defaults), c.rate);
    }
}

TEST(SpeechSettings, LaunchDefaultsFillOnlyEmptyKeys) {
    platform::InMemoryUserDefaults defaults;
    defaults.setValue("sttProvider", "whisper-local");
    defaults.setValue("listenOnDevice", false);
    SpeechManager::applyLaunchDefaults(defaults);
    SpeechManager::applyLaunchDefaults(defaults);
    EXPECT_EQ(defaults.stringValue("sttProvider"), "whisper-local");
    EXPECT_EQ(defaults.stringValue("ttsProvider"), "apple");
    EXPECT_EQ(defaults.value("listenOnDevice"), nlohmann::json(false));
}

TEST(SpeechProviders, ReadExactRawValuesOnly) {
    EXPECT_EQ(ttsProviderFrom("openai"), SpeechTTSProvider::openAI);
    EXPECT_EQ(ttsProviderFrom("OpenAI"), std::nullopt);
    EXPECT_EQ(ttsProviderFrom("whisper-local"), std::nullopt);
    EXPECT_EQ(sttProviderFrom("openai"), std::nullopt);
    EXPECT_EQ(sttProviderFrom("whisper-local"), SpeechSTTProvider::whisperLocal);
    EXPECT_EQ(rawValue(SpeechTTSProvider::elevenLabs), "elevenlabs");
}

}  // namespace
}  // namespace qivra::editor
