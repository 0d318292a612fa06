#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "editor/speech/AudioPreferencesModel.h"
#include "editor/speech/SpeechPanelModel.h"
#include "editor/speech/SpeechPreferencesModel.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimWhisperBackend.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/editor/OpenEditorWindow.h"
#include "tests/editor/OpenPreferencesWindow.h"
#include "tests/editor/QmlWindows.h"
#include "tests/editor/SpeechFixture.h"
#include "tests/editor/StallingDownloads.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor {
namespace {

using platform::SpeechAuthorization;

// The Speech area and the Speech and Audio panes offscreen, on a fixture
// conversation, voices, devices and store, at both window sizes.
struct SpeechViews : testing::SpeechFixture {
    Preferences store;
    platform::SimulatedSecretStore secrets;
    platform::SimAudioDevices devices;
    std::unique_ptr<SpeechManager> manager;
    std::unique_ptr<AudioDeviceCenter> center;
    std::unique_ptr<SpeechPanelModel> panel;
    std::unique_ptr<SpeechPreferencesModel> prefs;
    std::unique_ptr<AudioPreferencesModel> audio;
    qivra::testing::QmlWindows qml;
    QQuickWindow* window = nullptr;

    SpeechViews() {
        qivra::testing::ensureGuiApplication();
        synthesizer.setVoices({{"English_(America)", "en-us", "en-US", 3},
                               {"English_(Scotland)", "en-gb-scotland", "en-GB", 1},
                               {"Fred", "fred", "en-US", 1},
                               {"German", "de", "de-DE", 1}});
        devices.setList({{{3, "a", "Built-in Speakers", 0, 2},
                          {9, "b", "USB Headphones", 0, 2},
                          {4, "mic", "Desk Microphone", 1, 0}},
                         4,
                         3});
        dictionary = {{"kube cuddle", "kubectl"}};
        manager = make();
        manager->loadAvailableVoices();
        center = std::make_unique<AudioDeviceCenter>(devices, loop);
        const PreferencesBinding binding{
            [this]() -> const Preferences& { return store; },
            [this](const std::function<void(Preferences&)>& change) { change(store); }};
        panel = std::make_unique<SpeechPanelModel>(SpeechPanelModel::Dependencies{
            *manager, defaults, binding, [](PreferencesTab) {}, [this] { return dictionary; },
            [](const std::vector<SpeechCorrection>&) { return std::optional<std::string>(); },
            center.get()});
        prefs = std::make_unique<SpeechPreferencesModel>(
            SpeechPreferencesModel::Dependencies{binding, *manager, defaults, secrets});
        audio = std::make_unique<AudioPreferencesModel>(
            AudioPreferencesModel::Dependencies{*center, *manager, nullptr, [](PreferencesTab) {}});
        loop.runUntilIdle();
        manager->appendMessage({platform::Uuid::random(), SpeechMessage::Role::human,
                                "Open my project notes", loop.now()});
        manager->appendMessage({platform::Uuid::random(), SpeechMessage::Role::ai,
                                "Opening the notes folder now.", loop.now()});
        manager->addSystemMessage(
            "🎙️ Hotkey active: tap Ctrl+Alt+Space to start/stop listening.");
    }

    void show(const QString& view, QSize size = {1100, 700}) {
        auto& context = qml.context();
        context.setContextProperty("speechPanel", panel.get());
        context.setContextProperty("speechPrefs", prefs.get());
        context.setContextProperty("audioPrefs", audio.get());
        context.setContextProperty("shownView", view);
        if (!window) window = qml.load("SpeechHarness.qml");
        ASSERT_NE(window, nullptr) << qml.warnings().join("\n").toStdString();
        window->resize(size);
        settle();
    }
    void settle() {
        loop.runUntilIdle();
        qivra::testing::QmlWindows::settle();
        loop.runUntilIdle();
    }
    QQuickItem* item(const QString& name) {
        return qivra::testing::QmlWindows::findItem(window->contentItem(), name);
    }
    void shot(const QString& name) {
        for (const QSize size : {QSize(1100, 700), QSize(700, 800)}) {
            window->resize(size);
            settle();
            qivra::testing::QmlWindows::screenshot(*window,
                                                   name + "-" + QString::number(size.width()));
        }
    }
};

TEST(SpeechViewsScreenshot, TheSpeechAreaIdleListeningInCoachModeAndWithItsDictionary) {
    SpeechViews f;
    f.show("area");
    ASSERT_NE(f.item("speechConversation"), nullptr);
    EXPECT_FALSE(f.item("audioLevelBar")->isVisible());
    f.shot("speech-area-idle");

    // Listening, with words heard so far and a level.
    f.panel->press();
    f.settle();
    ASSERT_TRUE(f.panel->isListening());
    f.recognizer.deliver({std::string("open the fold"), false, std::nullopt});
    f.manager->audioLevel.set(0.2f);
    f.settle();
    EXPECT_TRUE(f.item("audioLevelBar")->isVisible());
    EXPECT_TRUE(f.item("livePreview")->isVisible());
    f.shot("speech-area-listening");
    f.panel->release();

    f.permissions.setMicrophone(SpeechAuthorization::denied);
    f.accessibility.setTrusted(false);
    f.panel->chooseMode("coach");
    f.panel->applicationActivated();
    f.settle();
    EXPECT_TRUE(f.item("missingPermissionsButton")->isVisible());
    EXPECT_TRUE(f.item("speakRepliesSwitch")->isVisible());
    f.shot("speech-area-coach");

    f.panel->dictionary()->setExpanded(true);
    f.settle();
    f.shot("speech-area-dictionary");
    EXPECT_TRUE(f.qml.warnings().isEmpty()) << f.qml.warnings().join("\n").toStdString();
}

// The item below `root` whose "text" reads `text`.
QQuickItem* itemWithText(QQuickItem* root, const QString& text) {
    if (!root) return nullptr;
    if (root->isVisible() && root->property("text").toString() == text) return root;
    for (auto* child : root->childItems())
        if (auto* found = itemWithText(child, text)) return found;
    return nullptr;
}

TEST(SpeechViewsScreenshot, TheVoiceMenuSplitsAnEnglishCountry) {
    SpeechViews f;
    f.show("area");
    auto* picker = f.item("voicePicker");
    ASSERT_NE(picker, nullptr);
    const auto centre = [&](QQuickItem* item) {
        return item->mapToScene({item->width() / 2, item->height() / 2}).toPoint();
    };
    QTest::mouseClick(f.window, Qt::LeftButton, {}, centre(picker));
    f.settle();
    // The user's own region comes first; the fixture's English voices are
    // American and British.
    const QString us = QString::fromStdString(SystemVoice{"", "", "en-US", ""}.countryName());
    auto* country = itemWithText(f.window->contentItem(), us);
    ASSERT_NE(country, nullptr) << us.toStdString();
    QTest::mouseClick(f.window, Qt::LeftButton, {}, centre(country));
    f.settle();
    auto* newer = itemWithText(f.window->contentItem(), "New Voices");
    ASSERT_NE(newer, nullptr);
    EXPECT_NE(itemWithText(f.window->contentItem(), "Old Voices"), nullptr);
    QTest::mouseMove(f.window, centre(newer));
    QTest::mouseClick(f.window, Qt::LeftButton, {}, centre(newer));
    f.settle();
    qivra::testing::QmlWindows::screenshot(*f.window, "speech-area-voice-menu");
}

TEST(SpeechViewsScreenshot, TheSpeechPanePerProviderAndWithVoiceWake) {
    SpeechViews f;
    f.show("speech");
    ASSERT_NE(f.item("ttsProvider"), nullptr);
    for (const char* tts : {"apple", "openai", "elevenlabs", "custom"}) {
        f.prefs->setText("ttsProvider", tts);
        f.shot(QString("speech-pane-tts-") + tts);
    }
    for (const char* stt :
         {"apple", "whisper-local", "openai-whisper", "meta", "google", "custom"}) {
        f.prefs->setText("sttProvider", stt);
        f.shot(QString("speech-pane-stt-") + stt);
    }
    f.prefs->setVoiceWake(true);
    f.loop.advanceBy(platform::seconds(2));
    f.settle();
    EXPECT_TRUE(f.prefs->voiceWakeActive());
    EXPECT_TRUE(f.item("wakeStatus")->isVisible());
    f.shot("speech-pane-voice-wake");
    EXPECT_TRUE(f.qml.warnings().isEmpty()) << f.qml.warnings().join("\n").toStdString();
}

// The local route's model downloading, with its Cancel Download button,
// which ends the download.
TEST(SpeechViewsScreenshot, TheSpeechPaneWithAModelDownloadUnderWay) {
    SpeechViews f;
    qivra::testing::TempFolder folder;
    testing::StallingDownloads http(f.loop);
    platform::SimWhisperBackend backend;
    WhisperManager models({f.defaults, f.loop, http, backend, f.microphone, folder.path()});
    f.prefs = std::make_unique<SpeechPreferencesModel>(SpeechPreferencesModel::Dependencies{
        {[&f]() -> const Preferences& { return f.store; },
         [&f](const std::function<void(Preferences&)>& change) { change(f.store); }},
        *f.manager,
        f.defaults,
        f.secrets,
        std::nullopt,
        &models});
    f.prefs->setText("sttProvider", "whisper-local");
    std::optional<std::optional<WhisperManager::Failure>> outcome;
    models.downloadModel("small", [&](auto failure) { outcome = failure; });
    f.show("speech");
    QQuickItem* cancel = f.item("cancelDownload");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isVisible());
    f.shot("speech-pane-stt-whisper-downloading");

    QTest::mouseClick(f.window, Qt::LeftButton, {},
                      cancel->mapToScene({cancel->width() / 2, cancel->height() / 2}).toPoint());
    f.settle();
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(*outcome);
    EXPECT_EQ((*outcome)->message, WhisperManager::cancelledDownload);
    EXPECT_FALSE(cancel->isVisible());
    f.window->close();
    f.prefs.reset();  // it watches the models, which go first
}

TEST(SpeechViewsScreenshot, AKeySavedInThePaneShowsNowhere) {
    SpeechViews f;
    f.prefs->setText("ttsProvider", "elevenlabs");
    f.show("speech");
    f.prefs->elevenLabsKey()->edit("el-secret");
    f.prefs->elevenLabsKey()->commit();
    f.settle();
    auto* field = f.item("ElevenLabsKeyField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), "");
    EXPECT_FALSE(field->property("placeholderText").toString().contains("el-secret"));
    EXPECT_EQ(f.secrets.item("com.halvane.qivrapro", "speech-elevenlabs-api-key"), "el-secret");
}

TEST(SpeechViewsScreenshot, TheAudioPaneWithAMicrophoneTestAndAnError) {
    SpeechViews f;
    f.show("audio");
    f.audio->microphoneTest();
    f.manager->microphoneTestLevel.set(0.15f);
    f.audio->openSoundSettings();
    f.settle();
    EXPECT_TRUE(f.item("audioError")->isVisible());
    f.shot("audio-pane");
    // Stopped: the pane says what the test heard.
    f.audio->microphoneTest();
    f.settle();
    EXPECT_TRUE(f.item("microphoneTestResult")->isVisible());
    EXPECT_EQ(f.item("microphoneTestResult")->property("text").toString(),
              SpeechManager::noSoundHeard);
    f.shot("audio-pane-test-result");
    EXPECT_TRUE(f.qml.warnings().isEmpty()) << f.qml.warnings().join("\n").toStdString();
}

// The Speech area in the editor window itself, on the fixture conversation.
class SpeechAreaInTheEditorWindow : public qivra::testing::OpenEditorWindowFixture {
protected:
    SpeechAreaInTheEditorWindow() {
        speech.emplace(SpeechPanelModel::Dependencies{
            *voice.manager, voice.defaults,
            PreferencesBinding{
                [this]() -> const Preferences& { return voice.store; },
                [this](const std::function<void(Preferences&)>& change) { change(voice.store); }},
            [](PreferencesTab) {}, [this] { return voice.dictionary; },
            [](const std::vector<SpeechCorrection>&) { return std::optional<std::string>(); },
            voice.center.get()});
    }
    // The window goes before the speech services its area follows.
    ~SpeechAreaInTheEditorWindow() override { host.reset(); }
    void settleBoth() {
        voice.settle();
        settle();
        voice.settle();
    }

    SpeechViews voice;
};

TEST_F(SpeechAreaInTheEditorWindow, IdleListeningAndInCoachMode) {
    openWindow({});
    host->viewModel()->selectSidebarKey("speech");
    settleBoth();
    auto* area = item("speechArea");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->isVisible());
    ASSERT_NE(item("speechConversation"), nullptr);
    // The fixture's three lines and the one the area adds when it first shows.
    EXPECT_EQ(item("speechConversation")->property("count").toInt(), 4);
    EXPECT_EQ(voice.manager->messages->size(), 4u);
    EXPECT_NE(item("voicePicker"), nullptr) << "the inline settings follow the first frame";
    qivra::testing::QmlWindows::screenshot(*host->window(), "editor-speech-idle");

    auto* panel = host->viewModel()->speech();
    panel->press();
    settleBoth();
    ASSERT_TRUE(panel->isListening());
    voice.recognizer.deliver({std::string("open the fold"), false, std::nullopt});
    voice.manager->audioLevel.set(0.6f);
    settleBoth();
    EXPECT_TRUE(item("audioLevelBar")->isVisible());
    EXPECT_TRUE(item("livePreview")->isVisible());
    qivra::testing::QmlWindows::screenshot(*host->window(), "editor-speech-listening");
    panel->release();

    voice.permissions.setMicrophone(SpeechAuthorization::denied);
    voice.accessibility.setTrusted(false);
    panel->chooseMode("coach");
    panel->applicationActivated();
    settleBoth();
    EXPECT_TRUE(item("missingPermissionsButton")->isVisible());
    qivra::testing::QmlWindows::screenshot(*host->window(), "editor-speech-coach");
}

// The Speech and Audio panes in the Preferences window itself.
class SpeechPanesInThePreferencesWindow : public qivra::testing::OpenPreferencesWindowFixture {
protected:
    SpeechPanesInThePreferencesWindow() {
        speechPanes.emplace(PreferencesViewModel::Dependencies::SpeechPanes{
            *voice.manager, *voice.center, voice.secrets, &voice.settings});
    }
    ~SpeechPanesInThePreferencesWindow() override { host.reset(); }

    SpeechViews voice;
};

TEST_F(SpeechPanesInThePreferencesWindow, TheSpeechPanePerSynthesizerAndTheAudioPane) {
    openWindow({});
    for (const char* tts : {"apple", "elevenlabs"}) {
        host->viewModel()->speech()->setText("ttsProvider", tts);
        show(6, QString("preferences-window-speech-") + tts);
        ASSERT_NE(item("ttsProvider"), nullptr);
        EXPECT_EQ(item("standInText"), nullptr);
    }
    show(5, "preferences-window-audio");
    EXPECT_EQ(host->viewModel()->pane(), "audio");
    EXPECT_EQ(item("standInText"), nullptr);
}

}  // namespace
}  // namespace qivra::editor
