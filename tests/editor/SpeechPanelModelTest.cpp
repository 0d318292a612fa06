#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/speech/SpeechPanelModel.h"
#include "platform/sim/SimAudio.h"
#include "tests/editor/SpeechFixture.h"

namespace qivra::editor {
namespace {

using platform::SpeechAuthorization;
using ::testing::ElementsAre;
using testing::SpeechFixture;

// The Speech area over a manager on simulated seams, an engine store of
// its own (or none) and a dictionary kept in memory.
struct PanelFixture : SpeechFixture {
    Preferences store;
    bool withEngine = true;
    std::vector<PreferencesTab> opened;
    std::vector<std::vector<SpeechCorrection>> saved;
    std::optional<std::string> saveFailure;
    platform::SimAudioDevices audioDevices;
    std::unique_ptr<AudioDeviceCenter> center;
    std::unique_ptr<SpeechManager> manager;
    std::unique_ptr<SpeechPanelModel> panel;

    PanelFixture& build() {
        manager = make();
        center = std::make_unique<AudioDeviceCenter>(audioDevices, loop);
        std::optional<PreferencesBinding> binding;
        if (withEngine)
            binding = PreferencesBinding{
                [this]() -> const Preferences& { return store; },
                [this](const std::function<void(Preferences&)>& change) { change(store); }};
        panel = std::make_unique<SpeechPanelModel>(SpeechPanelModel::Dependencies{
            *manager, defaults, binding, [this](PreferencesTab tab) { opened.push_back(tab); },
            [this] { return dictionary; },
            [this](const std::vector<SpeechCorrection>& entries) {
                if (!saveFailure) saved.push_back(entries);
                return saveFailure;
            },
            center.get()});
        loop.runUntilIdle();
        return *this;
    }
    std::vector<std::string> conversation() const { return texts(*manager); }
};

TEST(SpeechPanelModel, TheMissingPermissionsButtonNamesWhatIsMissing) {
    struct Case {
        SpeechAuthorization mic, speech;
        bool trusted;
        QString title;
    } const cases[] = {
        {SpeechAuthorization::denied, SpeechAuthorization::notDetermined, false,
         "Mic + Speech + Accessibility"},
        {SpeechAuthorization::authorized, SpeechAuthorization::authorized, false, "Accessibility"},
        {SpeechAuthorization::denied, SpeechAuthorization::authorized, false,
         "Mic + Accessibility"},
        {SpeechAuthorization::authorized, SpeechAuthorization::authorized, true, ""},
    };
    for (const auto& c : cases) {
        PanelFixture f;
        f.permissions.setMicrophone(c.mic);
        f.permissions.setSpeechRecognition(c.speech);
        f.accessibility.setTrusted(c.trusted);
        f.build();
        f.panel->shown();
        EXPECT_EQ(f.panel->missingPermissions(), c.title) << c.title.toStdString();
    }
}

TEST(SpeechPanelModel, TheLevelBarFillsAndColoursByLevel) {
    struct Case {
        float level;
        double fraction;
        QString color;
    } const cases[] = {
        {0.2f, 0.6, "green"}, {0.6f, 1.0, "orange"}, {0.9f, 1.0, "red"}, {0.0f, 0.0, "green"}};
    PanelFixture f;
    f.build();
    for (const auto& c : cases) {
        f.manager->audioLevel.set(c.level);
        EXPECT_NEAR(f.panel->levelFraction(), c.fraction, 1e-6) << c.level;
        EXPECT_EQ(f.panel->levelColor(), c.color) << c.level;
    }
}

TEST(SpeechPanelModel, TheListenDurationComesFromTheDefaultsElseTheEngineHeldToItsRange) {
    struct Case {
        std::optional<nlohmann::json> stored;
        bool engine;
        double shown;
    } const cases[] = {{300, true, 120},         {2, true, 5},
                       {"abc", true, 5},         {std::nullopt, true, 30},
                       {std::nullopt, false, 5}, {45, false, 45}};
    for (const auto& c : cases) {
        PanelFixture f;
        f.withEngine = c.engine;
        f.store.listenDuration = 30;
        if (c.stored) f.defaults.setValue("listenDuration", *c.stored);
        f.build();
        f.panel->shown();
        EXPECT_EQ(f.panel->listenDuration(), c.shown)
            << (c.stored ? c.stored->dump() : "absent") << " engine " << c.engine;
    }
}

TEST(SpeechPanelModel, TheSliderWritesTheDefaultAndTheEngineInPlace) {
    PanelFixture f;
    f.build();
    f.panel->setListenDuration(35.0);
    EXPECT_EQ(f.defaults.value("listenDuration"), nlohmann::json(35));
    EXPECT_EQ(f.store.listenDuration, 35);
    f.panel->setInputMethod("paste");
    EXPECT_EQ(f.defaults.value("speechInputMethod"), nlohmann::json("paste"));
    EXPECT_EQ(f.store.speechInputMethod, "paste");

    PanelFixture none;
    none.withEngine = false;
    none.build();
    none.panel->setListenDuration(60.0);
    EXPECT_EQ(none.defaults.value("listenDuration"), nlohmann::json(60));
}

TEST(SpeechPanelModel, TheRateComesFromTheDefaultsAndReachesSpeakWithoutItsFraction) {
    struct Case {
        nlohmann::json stored;
        double shown;
        int spoken;
    } const cases[] = {{-3, 180, 180}, {183.7, 183.7, 183}, {"fast", 180, 180}};
    for (const auto& c : cases) {
        PanelFixture f;
        f.synthesizer.setVoices({{"Alex", "alex", "en-US", 1}});
        f.defaults.setValue("speechPreferredRate", c.stored);
        f.defaults.setValue("speechPreferredVoice", std::string("Alex"));
        f.build();
        EXPECT_EQ(f.panel->speechRate(), c.shown) << c.stored.dump();
        f.panel->setSpeakText("Hello");
        f.panel->submit();
        f.loop.advanceBy(platform::seconds(0.1));
        ASSERT_EQ(f.synthesizer.requests().size(), 1u) << c.stored.dump();
        EXPECT_EQ(f.synthesizer.requests()[0].wordsPerMinute, c.spoken) << c.stored.dump();
    }
}

TEST(SpeechPanelModel, ClearingTwiceLeavesOneLine) {
    PanelFixture f;
    f.build();
    f.panel->clearConversation();
    f.panel->clearConversation();
    EXPECT_THAT(f.conversation(), ElementsAre("Conversation cleared."));
    EXPECT_EQ(f.panel->conversation()->rowCount(), 1);
}

TEST(SpeechPanelModel, BlankTypedTextIsSpokenInDictateAndDroppedInCoach) {
    for (const bool coach : {false, true}) {
        PanelFixture f;
        f.build();
        if (coach) f.panel->chooseMode("coach");
        f.panel->setSpeakText("  ");
        EXPECT_TRUE(f.panel->speakEnabled()) << "a field of blanks may be sent";
        f.panel->submit();
        f.loop.advanceBy(platform::seconds(0.1));
        EXPECT_EQ(f.panel->speakText(), "");
        if (coach) {
            EXPECT_TRUE(f.coachQuestions.empty());
            EXPECT_TRUE(f.synthesizer.requests().empty());
        } else {
            ASSERT_EQ(f.synthesizer.requests().size(), 1u);
            EXPECT_EQ(f.synthesizer.requests()[0].text, "  ");
        }
    }
}

TEST(SpeechPanelModel, WhileSpeakingTheButtonStopsAndReturnSpeaksTheNewText) {
    PanelFixture f;
    f.build();
    f.panel->setSpeakText("a long first sentence to say");
    f.panel->submit();
    f.loop.advanceBy(platform::seconds(0.1));
    ASSERT_TRUE(f.panel->isSpeaking());
    EXPECT_EQ(f.panel->speakIcon(), "stop.fill");
    EXPECT_EQ(f.panel->speakTint(), "red");

    f.panel->setSpeakText("kept");
    f.panel->speakButton();
    f.loop.advanceBy(platform::seconds(0.1));
    EXPECT_FALSE(f.panel->isSpeaking());
    EXPECT_EQ(f.panel->speakText(), "kept");
    EXPECT_EQ(f.synthesizer.requests().size(), 1u);

    f.panel->submit();
    f.loop.advanceBy(platform::seconds(0.1));
    f.panel->setSpeakText("third");
    f.panel->submit();
    f.loop.advanceBy(platform::seconds(0.1));
    ASSERT_EQ(f.synthesizer.requests().size(), 3u);
    EXPECT_EQ(f.synthesizer.requests()[2].text, "third");
    EXPECT_EQ(f.panel->speakText(), "");
}

TEST(SpeechPanelModel, AnEmptyFieldWithNothingSpokenDisablesTheButton) {
    PanelFixture f;
    f.build();
    EXPECT_FALSE(f.panel->speakEnabled());
    EXPECT_EQ(f.panel->speakIcon(), "speaker.wave.2.fill");
    EXPECT_EQ(f.panel->speakTint(), "blue");
    f.panel->submit();
    EXPECT_TRUE(f.synthesizer.requests().empty());
    f.panel->chooseMode("coach");
    EXPECT_EQ(f.panel->speakIcon(), "paperplane.fill");
    EXPECT_EQ(f.panel->speakTint(), "accent");
}

TEST(SpeechPanelModel, AHoldReleasedWhilePermissionsAreAskedNeverListens) {
    PanelFixture f;
    f.permissions.setMicrophone(SpeechAuthorization::notDetermined);
    f.permissions.setSpeechRecognition(SpeechAuthorization::notDetermined);
    f.build();
    f.panel->press();
    EXPECT_TRUE(f.panel->isPressing());
    EXPECT_TRUE(f.manager->hasPendingListeningStart());
    f.panel->release();
    EXPECT_FALSE(f.panel->isPressing());
    EXPECT_FALSE(f.manager->holdToTalkPressed());
    // The answers arrive after the release: nothing opens the microphone.
    f.permissions.setMicrophone(SpeechAuthorization::authorized);
    f.permissions.setSpeechRecognition(SpeechAuthorization::authorized);
    f.loop.advanceBy(platform::seconds(10));
    EXPECT_FALSE(f.panel->isListening());
    EXPECT_TRUE(f.recognizer.started().empty());
}

TEST(SpeechPanelModel, AHoldWhosePermissionsArriveWhileHeldListensUntilReleased) {
    PanelFixture f;
    f.permissions.setMicrophone(SpeechAuthorization::notDetermined);
    f.permissions.setSpeechRecognition(SpeechAuthorization::notDetermined);
    f.build();
    f.panel->press();
    f.permissions.setMicrophone(SpeechAuthorization::authorized);
    f.permissions.setSpeechRecognition(SpeechAuthorization::authorized);
    f.loop.advanceBy(platform::seconds(1));
    EXPECT_TRUE(f.panel->isListening());
    EXPECT_EQ(f.panel->activityText(), "Listening…");
    f.panel->release();
    EXPECT_FALSE(f.panel->isListening());
}

TEST(SpeechPanelModel, TheHotkeyMenuAndTheModeFollowTheManager) {
    PanelFixture f;
    f.build();
    int changed = 0;
    QObject::connect(f.panel.get(), &SpeechPanelModel::changed, [&] { ++changed; });
    f.panel->toggleHotkey();
    EXPECT_TRUE(f.panel->pushToTalkActive());
    EXPECT_GT(changed, 0);
    f.panel->toggleHotkey();
    EXPECT_FALSE(f.panel->pushToTalkActive());
    f.panel->chooseMode("coach");
    EXPECT_EQ(f.panel->interactionMode(), "coach");
    const auto lines = f.conversation().size();
    f.panel->chooseMode("coach");
    EXPECT_EQ(f.conversation().size(), lines) << "the chosen segment again changes nothing";
    f.panel->openPreferences("audio");
    f.panel->openPreferences("permissions");
    EXPECT_THAT(f.opened, ElementsAre(PreferencesTab::audio, PreferencesTab::permissions));
}

TEST(SpeechPanelModel, TheConversationChangesByInsertAndRemoveNeverByReset) {
    PanelFixture f;
    f.build();
    auto* log = f.panel->conversation();
    int resets = 0, inserted = 0, removed = 0;
    QObject::connect(log, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(log, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(log, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    const int start = log->rowCount();
    for (int i = 0; i < 505 - start; ++i)
        f.manager->addSystemMessage("line " + std::to_string(i));
    EXPECT_EQ(log->rowCount(), 500);
    EXPECT_EQ(log->data(log->index(499), SpeechConversationModel::TextRole).toString(),
              QString::fromStdString(f.manager->messages->back().text));
    EXPECT_EQ(log->data(log->index(0), SpeechConversationModel::TextRole).toString(),
              QString::fromStdString(f.manager->messages->front().text));
    f.panel->clearConversation();
    EXPECT_EQ(log->rowCount(), 1);
    EXPECT_EQ(log->data(log->index(0), SpeechConversationModel::RoleRole).toString(), "system");
    EXPECT_EQ(resets, 0);
    EXPECT_GT(inserted, 0);
    EXPECT_GT(removed, 0);
}

// A line's leading emoji reaches the log as a symbol of the icon set and
// leaves the text: a desktop without an emoji font draws no empty box.
TEST(SpeechPanelModel, LeadingEmojiBecomeSymbolsOfTheIconSet) {
    const struct {
        std::string text;
        const char* symbol;
        const char* shown;
    } cases[] = {
        {"\u274C Microphone test failed", "xmark.circle.fill", "Microphone test failed"},
        {"\u26A0\uFE0F Whisper: no model", "exclamationmark.triangle.fill", "Whisper: no model"},
        {"\U0001F399\uFE0F Hotkey active", "mic.fill", "Hotkey active"},
        {"\U0001F50A Replies are spoken.", "speaker.wave.2.fill", "Replies are spoken."},
        {"Plain \u274C inside", "", "Plain \u274C inside"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto split = SpeechConversationModel::leadingSymbol(c.text);
        EXPECT_EQ(split.symbol, c.symbol) << c.text;
        EXPECT_EQ(split.text, QString::fromUtf8(c.shown)) << c.text;
    }
    PanelFixture f;
    f.build();
    f.manager->addSystemMessage("\u274C Microphone test failed");
    auto* log = f.panel->conversation();
    const auto last = log->index(log->rowCount() - 1);
    EXPECT_EQ(log->data(last, SpeechConversationModel::SymbolRole).toString(), "xmark.circle.fill");
    EXPECT_EQ(log->data(last, SpeechConversationModel::TextRole).toString(),
              "Microphone test failed");
}

TEST(SpeechPanelModel, ThePreviewShowsOnlyWhileListeningWithWordsHeard) {
    PanelFixture f;
    f.build();
    f.manager->partialText.set("hello wor");
    EXPECT_EQ(f.panel->conversation()->livePreview(), "") << "not listening";
    f.panel->press();
    f.loop.runUntilIdle();
    ASSERT_TRUE(f.panel->isListening());
    EXPECT_EQ(f.panel->conversation()->livePreview(), "");
    f.recognizer.deliver({std::string("hello wor"), false, std::nullopt});
    f.loop.runUntilIdle();
    EXPECT_EQ(f.panel->conversation()->livePreview(), "hello wor");
}

TEST(SpeechPanelModel, TheMicrophoneButtonNamesTheDefaultInput) {
    PanelFixture f;
    f.audioDevices.setList({{{4, "mic", "Desk Microphone", 1, 0}}, 4, 0});
    f.build();
    f.panel->shown();
    f.loop.runUntilIdle();
    EXPECT_EQ(f.panel->microphoneName(), "Desk Microphone");
    f.audioDevices.setList({{{4, "mic", "Desk Microphone", 1, 0}}, 9, 0});
    f.panel->applicationActivated();
    f.loop.runUntilIdle();
    EXPECT_EQ(f.panel->microphoneName(), "Unknown Input");
}

}  // namespace
}  // namespace qivra::editor
