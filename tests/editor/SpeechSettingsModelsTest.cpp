#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/speech/AudioPreferencesModel.h"
#include "editor/speech/CloudSpeech.h"
#include "editor/speech/SpeechDictionaryModel.h"
#include "editor/speech/SpeechPreferencesModel.h"
#include "editor/speech/VoiceMenuModel.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimWhisperBackend.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/editor/SpeechFixture.h"
#include "tests/editor/StallingDownloads.h"
#include "tests/support/HeldSecretStore.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor {
namespace {

using ::testing::ElementsAre;
using testing::SpeechFixture;

// --- the dictionary ------------------------------------------------------------------

struct DictionaryFixture {
    std::vector<std::vector<SpeechCorrection>> written;
    std::optional<std::string> failure;
    std::vector<std::string> lines;
    SpeechDictionaryModel model{{[this](const std::vector<SpeechCorrection>& entries) {
                                     if (!failure) written.push_back(entries);
                                     return failure;
                                 },
                                 [this](const std::string& line) {
                                     // The manager's rule: a system line is not repeated.
                                     if (lines.empty() || lines.back() != line)
                                         lines.push_back(line);
                                 }}};
};

TEST(SpeechDictionaryModel, SavesCompleteRowsTrimmedInOrderAndShowsThem) {
    struct Case {
        std::vector<SpeechCorrection> rows;
        std::vector<SpeechCorrection> saved;
    } const cases[] = {
        {{}, {}},
        {{{" kubectl ", "Kubernetes CLI\n"}}, {{"kubectl", "Kubernetes CLI"}}},
        {{{"heard", "  "}, {"", "x"}, {"a", "b"}}, {{"a", "b"}}},
        {{{"same", "one"}, {"same", "two"}}, {{"same", "one"}, {"same", "two"}}},
    };
    for (const auto& c : cases) {
        DictionaryFixture f;
        f.model.load(c.rows);
        f.model.save();
        ASSERT_EQ(f.written.size(), 1u);
        EXPECT_EQ(f.written[0], c.saved);
        EXPECT_EQ(f.model.rows(), c.saved) << "the editor shows what was written";
        EXPECT_THAT(f.lines, ElementsAre(SpeechDictionaryModel::savedMessage));
    }
}

TEST(SpeechDictionaryModel, RemovingARowSavesAndDropsIncompleteOthers) {
    DictionaryFixture f;
    f.model.load({{"keep", "me"}, {"gone", "row"}, {"half", ""}});
    f.model.remove(1);
    ASSERT_EQ(f.written.size(), 1u);
    EXPECT_EQ(f.written[0], (std::vector<SpeechCorrection>{{"keep", "me"}}));
    EXPECT_EQ(f.model.count(), 1);
    f.model.remove(0);
    EXPECT_EQ(f.written.back(), std::vector<SpeechCorrection>{});
    EXPECT_EQ(f.model.count(), 0);
}

TEST(SpeechDictionaryModel, AddedRowsAreEditedThenSavedOnceConfirmed) {
    DictionaryFixture f;
    f.model.add();
    f.model.setPattern(0, "hello world");
    f.model.setReplacement(0, "Hi all");
    f.model.add();
    f.model.save();
    f.model.save();
    EXPECT_EQ(f.written.back(), (std::vector<SpeechCorrection>{{"hello world", "Hi all"}}));
    EXPECT_EQ(f.model.count(), 1) << "the blank row is gone";
    EXPECT_THAT(f.lines, ElementsAre(SpeechDictionaryModel::savedMessage));
}

TEST(SpeechDictionaryModel, AFailedWriteSaysWhyAndKeepsTheRows) {
    DictionaryFixture f;
    f.failure = "Permission denied";
    f.model.load({{" padded ", "row"}, {"half", ""}});
    f.model.save();
    EXPECT_THAT(f.lines,
                ElementsAre("⚠️ Could not save the speech dictionary: Permission denied"));
    EXPECT_EQ(f.model.rows(), (std::vector<SpeechCorrection>{{" padded ", "row"}, {"half", ""}}));
}

// --- the voice menu ------------------------------------------------------------------

TEST(VoiceMenuModel, SplitsEnglishCountriesOnlyAndChecksTheSelection) {
    VoiceMenuModel menu;
    menu.setVoices({{"Ava", "Ava", "en-US", "Premium"},
                    {"Fred", "Fred", "en-US", "Default"},
                    {"Anna", "Anna", "de-DE", "Default"},
                    {"Petra", "Petra", "de-DE", "Enhanced"}});
    menu.setSelection("Fred");
    QVariantMap english, german;
    for (const auto& entry : menu.menus()) {
        const auto map = entry.toMap();
        const auto first = map["sections"].toList().first().toMap()["voices"].toList();
        const QString name = first.first().toMap()["name"].toString();
        (name == "Ava" ? english : german) = map;
    }
    const auto sections = english["sections"].toList();
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].toMap()["title"].toString(), "New Voices");
    EXPECT_EQ(sections[1].toMap()["title"].toString(), "Old Voices");
    const auto old = sections[1].toMap()["voices"].toList();
    EXPECT_TRUE(old[0].toMap()["checked"].toBool());

    const auto de = german["sections"].toList();
    ASSERT_EQ(de.size(), 1);
    EXPECT_EQ(de[0].toMap()["title"].toString(), "");
    const auto voices = de[0].toMap()["voices"].toList();
    ASSERT_EQ(voices.size(), 2);
    EXPECT_EQ(voices[0].toMap()["name"].toString(), "Petra") << "newer first";
    EXPECT_EQ(voices[1].toMap()["name"].toString(), "Anna");
    EXPECT_EQ(menu.label(), QString::fromStdString(
                                SystemVoice{"Fred", "Fred", "en-US", "Default"}.displayName()));
}

TEST(VoiceMenuModel, AnUninstalledSelectionShowsItsTextAndChecksNothing) {
    VoiceMenuModel menu;
    menu.setVoices({{"Ava", "Ava", "en-US", "Premium"}});
    menu.setSelection("Samantha");
    EXPECT_EQ(menu.label(), "Samantha");
    for (const auto& entry : menu.menus())
        for (const auto& section : entry.toMap()["sections"].toList())
            for (const auto& voice : section.toMap()["voices"].toList())
                EXPECT_FALSE(voice.toMap()["checked"].toBool());
    QString picked;
    QObject::connect(&menu, &VoiceMenuModel::picked, [&](const QString& name) { picked = name; });
    menu.pick("Ava");
    EXPECT_EQ(picked, "Ava");
    EXPECT_NE(menu.label(), "Ava") << "the display name, with its quality";
}

// --- the Speech pane -------------------------------------------------------------------

struct PaneFixture : SpeechFixture {
    Preferences store;
    platform::SimulatedSecretStore secrets;
    std::unique_ptr<SpeechManager> manager;
    std::unique_ptr<SpeechPreferencesModel> pane;
    std::vector<std::string> written;
    // The keyring the key fields ask, `secrets` unless a test puts another
    // in front, and where they ask it.
    platform::SecretStore* keyring = &secrets;
    std::optional<SecretFieldModel::Offload> keyringCalls;

    PaneFixture& build() {
        manager = make();
        pane = std::make_unique<SpeechPreferencesModel>(SpeechPreferencesModel::Dependencies{
            {[this]() -> const Preferences& { return store; },
             [this](const std::function<void(Preferences&)>& change) { change(store); }},
            *manager,
            defaults,
            *keyring,
            keyringCalls,
            whisper});
        defaults.addKeyObserver([this](const std::string& key) { written.push_back(key); });
        return *this;
    }
};

TEST(SpeechPreferencesModel, ADownloadShowsItsProgressAndItsCancelEndsIt) {
    PaneFixture f;
    qivra::testing::TempFolder folder;
    testing::StallingDownloads http(f.loop);
    platform::SimWhisperBackend backend;
    WhisperManager models({f.defaults, f.loop, http, backend, f.microphone, folder.path()});
    f.whisper = &models;
    f.build();
    int changes = 0;
    QObject::connect(f.pane.get(), &SpeechPreferencesModel::changed, [&] { ++changes; });
    EXPECT_FALSE(f.pane->downloading());

    std::optional<std::optional<WhisperManager::Failure>> outcome;
    models.downloadModel("small", [&](auto failure) { outcome = failure; });
    ASSERT_TRUE(f.loop.runUntil(
        [&] { return f.pane->downloadText() == "Downloading Small (accurate)... 25%"; },
        platform::seconds(60)))
        << f.pane->downloadText().toStdString();
    EXPECT_TRUE(f.pane->downloading());
    EXPECT_GT(changes, 0);

    f.pane->cancelDownload();
    ASSERT_TRUE(f.loop.runUntil([&] { return outcome.has_value(); }, platform::seconds(60)));
    ASSERT_TRUE(*outcome);
    EXPECT_EQ((*outcome)->message, WhisperManager::cancelledDownload);
    EXPECT_FALSE(f.pane->downloading());
    EXPECT_EQ(f.pane->downloadText(), "");
    f.pane.reset();  // it watches the models, which go first
}

TEST(SpeechPreferencesModel, OnlyAMirroredFieldChangeRewritesTheFifteenDefaults) {
    PaneFixture f;
    f.build();
    f.pane->setNumber("speechVolume", 0.5);
    f.pane->setFlag("speechEnabled", false);
    EXPECT_TRUE(f.written.empty());
    f.pane->setNumber("speechRate", 190.7);
    EXPECT_EQ(f.written.size(), 15u);
    EXPECT_EQ(f.defaults.value("speechPreferredRate"), nlohmann::json(190.0));
    EXPECT_EQ(f.store.speechRate, 190);
    f.written.clear();
    f.pane->setNumber("speechRate", 190.2);
    EXPECT_TRUE(f.written.empty()) << "an unchanged value runs no handler";
}

TEST(SpeechPreferencesModel, ShowingBringsTheRecordInLineWithTheDefaultsAndTheManager) {
    PaneFixture f;
    f.store.speechInputMethod = "type";
    f.store.pushToTalkEnabled = true;
    f.defaults.setValue("speechInputMethod", std::string("paste"));
    f.build();
    f.pane->appear();
    EXPECT_EQ(f.store.speechInputMethod, "paste");
    EXPECT_EQ(f.defaults.value("speechInputMethod"), nlohmann::json("paste"));
    EXPECT_FALSE(f.store.pushToTalkEnabled) << "the tap is off";
    EXPECT_EQ(*f.manager->statusMessage, "Ready") << "stopPushToTalk ran";
    EXPECT_EQ(f.store.pushToTalkKeyCode, f.manager->selectedHotkey().keyCode);
}

TEST(SpeechPreferencesModel, LabelsShowTruncatedValues) {
    PaneFixture f;
    f.store.speechVolume = 0.29;
    f.store.speechRate = 183;
    f.build();
    EXPECT_EQ(f.pane->volumeLabel(), "28%");
    EXPECT_EQ(f.pane->rateLabel(), "183 wpm");
    EXPECT_EQ(f.pane->durationLabel(), "Listen duration: 5s");
}

TEST(SpeechPreferencesModel, AHotkeyChosenWhileLiveRestartsTheTapWithItsKeys) {
    for (const bool live : {true, false}) {
        PaneFixture f;
        f.build();
        if (live) f.manager->startPushToTalk();
        const int taps = f.pushToTalkTap.tapsCreated();
        f.pane->chooseHotkey("f5");
        EXPECT_EQ(f.defaults.value("speechHotkeyID"), nlohmann::json("f5"));
        EXPECT_EQ(f.store.pushToTalkKeyCode, 96);
        EXPECT_EQ(f.pushToTalkTap.tapsCreated(), live ? taps + 1 : taps) << live;
        EXPECT_EQ(*f.manager->pushToTalkActive, live);
        if (live) {
            EXPECT_THAT(f.pushToTalkTap.interceptedKeys(),
                        ElementsAre(platform::InterceptedKey{96, 0}));
        }
    }
}

TEST(SpeechPreferencesModel, VoiceWakeWithoutPermissionFallsBackOff) {
    PaneFixture f;
    f.permissions.setMicrophone(platform::SpeechAuthorization::denied);
    f.build();
    f.pane->setVoiceWake(true);
    f.loop.advanceBy(platform::seconds(2));
    EXPECT_FALSE(f.pane->voiceWakeActive());
    f.pane->setWakePhrase("Hey Q");
    EXPECT_EQ(f.pane->wakePhrase(), "Hey Q");
    EXPECT_EQ(f.defaults.value("voiceWakePhrase"), nlohmann::json("Hey Q"));
}

TEST(SpeechPreferencesModel, PickersSelectKnownProvidersAndMirrorUnknownOnes) {
    struct Case {
        std::string tts, stt;
        QString ttsSection, sttSection;
    } const cases[] = {{"apple", "meta", "apple", "meta"},
                       {"elevenlabs", "google", "elevenlabs", "google"},
                       {"Apple", "whisper", "", ""}};
    for (const auto& c : cases) {
        PaneFixture f;
        f.store.ttsProvider = c.tts;
        f.store.sttProvider = c.stt;
        f.build();
        EXPECT_EQ(f.pane->ttsSection(), c.ttsSection);
        EXPECT_EQ(f.pane->sttSection(), c.sttSection);
        f.pane->appear();
        EXPECT_EQ(f.defaults.value("ttsProvider"), nlohmann::json(c.tts));
        EXPECT_EQ(f.defaults.value("sttProvider"), nlohmann::json(c.stt));
    }
}

TEST(SpeechPreferencesModel, KeyFieldsStoreTrimmedKeysInTheKeyringOnly) {
    PaneFixture f;
    f.build();
    auto* key = f.pane->elevenLabsKey();
    EXPECT_FALSE(key->saved());
    key->edit("   ");
    key->commit();
    EXPECT_EQ(f.secrets.itemCount(), 0u) << "a blank field changes nothing";
    key->edit("  el-secret \n");
    key->commit();
    EXPECT_EQ(f.secrets.item(speechKeychainService, elevenLabsKeyAccount), "el-secret");
    EXPECT_TRUE(key->saved());
    EXPECT_EQ(key->typed(), "");
    EXPECT_EQ(key->placeholder(), "Key saved — type a new key to replace it");
    EXPECT_FALSE(key->placeholder().contains("el-secret"));
    EXPECT_EQ(f.store, Preferences{}) << "the key reaches no preference";
    key->forget();
    EXPECT_EQ(f.secrets.item(speechKeychainService, elevenLabsKeyAccount), std::nullopt);
    EXPECT_FALSE(key->saved());

    f.secrets.setFailing(true);
    f.pane->metaKey()->edit("meta-key");
    f.pane->metaKey()->commit();
    EXPECT_FALSE(f.pane->metaKey()->saved());
    EXPECT_FALSE(f.pane->metaKey()->message().contains("meta-key"));
    EXPECT_FALSE(f.pane->metaKey()->message().isEmpty());
}

// A keyring that waits (for its unlock prompt, or a slow daemon) holds a
// worker, never the main thread: the field says it is waiting and keeps
// what is typed until the keyring answers.
TEST(SpeechPreferencesModel, KeyFieldsWaitForAHeldKeyringOnAWorker) {
    PaneFixture f;
    f.secrets.store(speechKeychainService, elevenLabsKeyAccount, "el-old");
    qivra::testing::HeldSecretStore held(f.secrets);
    f.keyring = &held;
    f.keyringCalls.emplace(SecretFieldModel::Offload{f.loop, f.loop});
    f.build();
    auto* key = f.pane->elevenLabsKey();
    held.waitForCall();
    EXPECT_TRUE(key->pending());
    EXPECT_EQ(key->placeholder(), "Waiting for the keyring…");
    EXPECT_FALSE(key->saved());
    key->edit("el-new");
    key->commit();
    key->forget();
    EXPECT_EQ(key->typed(), "el-new") << "a commit while waiting lost the typed key";

    held.release();
    f.loop.runUntilIdle();
    EXPECT_FALSE(key->pending());
    EXPECT_TRUE(key->saved());
    EXPECT_EQ(f.secrets.item(speechKeychainService, elevenLabsKeyAccount), "el-old");

    key->commit();
    EXPECT_TRUE(key->pending());
    EXPECT_EQ(key->typed(), "");
    f.loop.runUntilIdle();
    EXPECT_EQ(f.secrets.item(speechKeychainService, elevenLabsKeyAccount), "el-new");
    EXPECT_TRUE(key->saved());
    EXPECT_EQ(key->placeholder(), "Key saved — type a new key to replace it");

    key->forget();
    f.loop.runUntilIdle();
    EXPECT_EQ(f.secrets.item(speechKeychainService, elevenLabsKeyAccount), std::nullopt);
    EXPECT_FALSE(key->saved());
    EXPECT_EQ(key->message(), "");
}

// Each failing keyring call says which step failed and leaves the field as
// the keyring is.
TEST(SpeechPreferencesModel, KeyFieldsSayWhichKeyringCallFailed) {
    struct Row {
        const char* step;
        bool failsOnShowing;
        std::function<void(SecretFieldModel&)> act;
        QString message;
        bool saved;
        std::optional<std::string> stored;
    };
    const std::vector<Row> table{
        {"showing", true, [](SecretFieldModel&) {},
         "The keyring did not answer: The simulated keyring is set to fail.", false, "g-old"},
        {"saving", false,
         [](SecretFieldModel& key) {
             key.edit("g-new");
             key.commit();
         },
         "The keyring could not keep the key; nothing was saved.", false, "g-old"},
        {"deleting", false, [](SecretFieldModel& key) { key.forget(); },
         "The keyring could not delete the key; it is still saved.", true, "g-old"},
    };
    for (const auto& row : table) {
        PaneFixture f;
        f.secrets.store(speechKeychainService, googleKeyAccount, "g-old");
        f.keyringCalls.emplace(SecretFieldModel::Offload{f.loop, f.loop});
        f.secrets.setFailing(row.failsOnShowing);
        f.build();
        f.loop.runUntilIdle();
        f.secrets.setFailing(true);
        auto* key = f.pane->googleKey();
        row.act(*key);
        f.loop.runUntilIdle();
        EXPECT_FALSE(key->pending()) << row.step;
        EXPECT_EQ(key->message(), row.message) << row.step;
        EXPECT_EQ(key->saved(), row.saved) << row.step;
        EXPECT_FALSE(key->placeholder().contains("g-")) << row.step;
        f.secrets.setFailing(false);
        EXPECT_EQ(f.secrets.item(speechKeychainService, googleKeyAccount), row.stored) << row.step;
    }
}

// A key committed as the pane closes is still stored once the keyring
// answers; the answer finds no field and is dropped.
TEST(SpeechPreferencesModel, AKeyCommittedAsThePaneClosesIsStillStored) {
    PaneFixture f;
    f.keyringCalls.emplace(SecretFieldModel::Offload{f.loop, f.loop});
    f.build();
    f.loop.runUntilIdle();
    f.pane->metaKey()->edit("meta-key");
    f.pane->metaKey()->commit();
    f.pane.reset();
    f.loop.runUntilIdle();
    EXPECT_EQ(f.secrets.item(speechKeychainService, metaKeyAccount), "meta-key");
}

TEST(SpeechPreferencesModel, TestSpeaksWithWhatThePaneShows) {
    PaneFixture f;
    f.store.ttsProvider = "apple";
    f.store.speechRate = 200;
    f.build();
    f.defaults.setValue("ttsProvider", std::string("openai"));
    f.pane->test();
    f.loop.advanceBy(platform::seconds(0.1));
    EXPECT_EQ(f.defaults.value("ttsProvider"), nlohmann::json("apple"));
    ASSERT_EQ(f.synthesizer.requests().size(), 1u);
    EXPECT_EQ(f.synthesizer.requests()[0].text, SpeechPreferencesModel::testText);
    EXPECT_EQ(f.synthesizer.requests()[0].wordsPerMinute, 200);
    EXPECT_TRUE(f.manager->messages->empty() ||
                f.manager->messages->back().text != SpeechPreferencesModel::testText);
}

// --- the Audio pane ------------------------------------------------------------------

struct AudioFixture : SpeechFixture {
    platform::SimAudioDevices devices;
    platform::SimSettingsOpener* opener = &settings;
    std::unique_ptr<SpeechManager> manager;
    std::unique_ptr<AudioDeviceCenter> center;
    std::unique_ptr<AudioPreferencesModel> pane;
    std::vector<PreferencesTab> opened;

    AudioFixture& build() {
        manager = make();
        center = std::make_unique<AudioDeviceCenter>(devices, loop);
        pane = std::make_unique<AudioPreferencesModel>(AudioPreferencesModel::Dependencies{
            *center, *manager, opener, [this](PreferencesTab tab) { opened.push_back(tab); }});
        pane->appear();
        loop.runUntilIdle();
        return *this;
    }
};

// "Test microphone" always ends with a result in the pane: what it heard
// once stopped, or why it could not start.
TEST(AudioPreferencesModel, TheMicrophoneTestShowsItsResult) {
    std::vector<float> loud(4096 * 2, 0.0f);
    loud[20] = 0.6f;
    struct Case {
        std::string name;
        std::function<void(AudioFixture&)> arrange;
        // Whether the test runs until the second press.
        bool runs;
        std::string result;
    };
    const Case cases[] = {
        {"sound", [&](AudioFixture& f) { f.microphone.queue(loud); }, true,
         SpeechManager::soundHeard},
        {"silence",
         [](AudioFixture& f) { f.microphone.queue(std::vector<float>(4096 * 2, 0.001f)); }, true,
         SpeechManager::noSoundHeard},
        {"no sound server",
         [](AudioFixture& f) { f.microphone.makeUnavailable(platform::noSoundServerMessage); },
         false,
         "Could not start microphone test: No sound server (PulseAudio or PipeWire) is running."},
        {"no microphone",
         [](AudioFixture& f) {
             f.permissions.setMicrophone(platform::SpeechAuthorization::restricted);
         },
         false, "Microphone access not granted. Allow the microphone for Qivra Pro."},
        {"dictation", [](AudioFixture& f) { f.manager->startListening("en-US", 30); }, false,
         "Stop dictation before starting the microphone test."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioFixture f;
        f.build();
        c.arrange(f);
        f.pane->microphoneTest();
        f.loop.runUntilIdle();
        EXPECT_EQ(f.pane->microphoneTestActive(), c.runs);
        if (c.runs) {
            EXPECT_EQ(f.pane->microphoneTestResult(), "") << "nothing yet while it runs";
            f.pane->microphoneTest();
        }
        EXPECT_FALSE(f.pane->microphoneTestActive());
        EXPECT_EQ(f.pane->microphoneTestResult().toStdString(), c.result);
    }
}

TEST(AudioPreferencesModel, NoOutputsLeavesThePickerEmptyAndTheNameUnknown) {
    AudioFixture f;
    f.devices.setList({{{4, "mic", "Desk Microphone", 1, 0}}, 4, 0});
    f.build();
    EXPECT_TRUE(f.pane->outputs().isEmpty());
    EXPECT_EQ(f.pane->outputIndex(), -1);
    EXPECT_EQ(f.pane->outputName(), "Unknown Output");
    EXPECT_EQ(f.pane->inputIndex(), 0);
}

TEST(AudioPreferencesModel, ARefusedChangeShowsWhyAndKeepsTheSelection) {
    AudioFixture f;
    f.devices.setList({{{3, "a", "Speakers", 0, 2}, {9, "b", "Headphones", 0, 2}}, 0, 3});
    f.build();
    const int before = f.pane->outputIndex();
    f.devices.refuseChanges("Access denied");
    f.pane->chooseOutput(before == 0 ? 1 : 0);
    f.loop.runUntilIdle();
    EXPECT_EQ(f.pane->errorText(), "Could not set speaker: Access denied");
    EXPECT_EQ(f.pane->outputIndex(), before);
    f.devices.refuseChanges(std::nullopt);
    f.pane->chooseOutput(before == 0 ? 1 : 0);
    f.loop.runUntilIdle();
    EXPECT_NE(f.pane->outputIndex(), before);
}

TEST(AudioPreferencesModel, TheSoundPageOpensThroughTheDesktopElseSaysWhy) {
    AudioFixture f;
    f.settings.offer("Settings", {{"com.apple.preference.sound", "Sound"}});
    f.build();
    f.pane->openSoundSettings();
    EXPECT_EQ(f.pane->errorText(), "");
    EXPECT_THAT(f.settings.urls(), ElementsAre(AudioPreferencesModel::soundSettingsURL));
    AudioFixture none;
    none.opener = nullptr;
    none.build();
    none.pane->openSoundSettings();
    EXPECT_EQ(none.pane->errorText(), platform::SettingsOpener::cannotOpen);
    none.pane->openPermissions();
    EXPECT_THAT(none.opened, ElementsAre(PreferencesTab::permissions));
}

TEST(AudioPreferencesModel, TheMeterFillsAtAboutAQuarterLevel) {
    AudioFixture f;
    f.build();
    for (const auto& [level, fraction] :
         std::initializer_list<std::pair<float, double>>{{0, 0}, {0.2f, 0.7}, {0.5f, 1}}) {
        f.manager->microphoneTestLevel.set(level);
        EXPECT_NEAR(f.pane->meterFraction(), fraction, 1e-6) << level;
    }
}

}  // namespace
}  // namespace qivra::editor
