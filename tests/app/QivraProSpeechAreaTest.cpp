#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <fstream>
#include <iterator>

#include "platform/files/AtomicFile.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/AccessibleUser.h"
#include "tests/support/AtspiButtons.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MonitorRecording.h"
#include "tests/support/ProductDesktop.h"
#include "tests/support/PulseServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestTree.h"
#include "tests/support/TinyWhisperModel.h"
#include "tests/support/XTestKeys.h"

namespace qivra {
namespace {

// A user talks to Qivra from the editor's Speech area: a typed sentence is
// spoken on the private sound server's speaker and joins the conversation,
// and a correction saved in the speech dictionary reaches its file. Every
// control is found by its accessible name and used with XTEST only.
class QivraProSpeechAreaTest : public ::testing::Test {
protected:
    pid_t pid() { return app->process().pid(); }

    void click(const std::string& name, std::optional<AtspiRole> role = std::nullopt) {
        ASSERT_TRUE(user.click(pid(), name, role)) << app->activityLog();
    }
    void typeInto(const std::string& name, const std::string& text) {
        ASSERT_TRUE(user.typeInto(pid(), name, text, text));
    }
    // The preferences in the data file as it stands.
    Preferences savedPreferences() const {
        const auto document =
            platform::readWholeFile(testing::QivraPro::dataFolder(home.path()) / "DataStore.json");
        return *DataStore::decodeDocument(document.value_or("{}")).preferences;
    }
    std::string dictionaryFile() const {
        return platform::readWholeFile(testing::QivraPro::dataFolder(home.path()) /
                                       "SpeechDictionary.json")
            .value_or("");
    }

    testing::PulseServer sound;
    testing::TempFolder home;
    testing::AccessibilityBus bus;
    testing::FieldDesktop desktop{home.path(), testing::inBuildTree(QIVRA_TEST_TEXTFIELD)};
    testing::AccessibleUser user;
    testing::AtspiButtons& screenReader = user.screenReader;
    std::unique_ptr<testing::QivraPro> app;
};

TEST_F(QivraProSpeechAreaTest, ATypedSentenceIsSpokenAndACorrectionIsSaved) {
    ASSERT_TRUE(bus.ready());
    testing::MonitorRecording speaker(home / "monitor.raw");
    ASSERT_TRUE(speaker.started());
    app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{},
                                "qvOpenEditorAtLaunch=true\n",
                                {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});

    ASSERT_NO_FATAL_FAILURE(click("Speech"));
    ASSERT_NO_FATAL_FAILURE(typeInto("Text to speak", "Hello there"));
    ASSERT_NO_FATAL_FAILURE(click("Speak", ATSPI_ROLE_PUSH_BUTTON));
    EXPECT_TRUE(testing::eventually([&] { return speaker.audible() > 0.25; }))
        << speaker.audible() << "\n"
        << app->activityLog();
    // The sentence joins the conversation as Qivra's line; the field is empty.
    EXPECT_TRUE(screenReader.settledCentreOf(pid(), "Hello there", std::nullopt).has_value());
    EXPECT_TRUE(testing::eventually([&] {
        return screenReader.textOf(pid(), "Text to speak", ATSPI_ROLE_TEXT).value_or("-").empty();
    }));

    ASSERT_NO_FATAL_FAILURE(click("Speech Dictionary", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_NO_FATAL_FAILURE(click("Add Correction", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_NO_FATAL_FAILURE(typeInto("Heard phrase 1", "hello world"));
    ASSERT_NO_FATAL_FAILURE(typeInto("Replacement 1", "Hi all"));
    ASSERT_NO_FATAL_FAILURE(click("Save Dictionary", ATSPI_ROLE_PUSH_BUTTON));
    EXPECT_TRUE(testing::eventually([&] {
        return dictionaryFile() == R"([{"pattern":"hello world","replacement":"Hi all"}])";
    })) << dictionaryFile();
}

// Every file below `folder` that holds `text`, but the keyring's own.
std::vector<std::string> filesHolding(const std::filesystem::path& folder,
                                      const std::string& text) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied)) {
        if (!entry.is_regular_file() ||
            entry.path().string().find("/keyrings/") != std::string::npos)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string contents((std::istreambuf_iterator<char>(in)), {});
        if (contents.find(text) != std::string::npos) found.push_back(entry.path().string());
    }
    return found;
}

// The user picks ElevenLabs in the Speech pane, gives a voice ID and the
// key, saves the key and presses "Test": the service (a loopback server in
// its place) gets the voice and the key from the keyring; the key is in no
// file the product wrote.
TEST_F(QivraProSpeechAreaTest, TheElevenLabsKeyGoesToTheKeyringAndTheService) {
    ASSERT_TRUE(bus.ready());
    testing::LoopbackHttpServer service;
    service.respond(500, "{}");
    app = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO), DataStore{},
        "qvOpenEditorAtLaunch=true\nspeechElevenLabsHost=" + service.baseURL() + "\n",
        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});

    ASSERT_NO_FATAL_FAILURE(click("Speech"));
    ASSERT_NO_FATAL_FAILURE(click("Speech actions", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_NO_FATAL_FAILURE(click("Speech Preferences…"));
    ASSERT_NO_FATAL_FAILURE(click("Text-to-speech provider"));
    ASSERT_NO_FATAL_FAILURE(click("ElevenLabs"));
    ASSERT_NO_FATAL_FAILURE(typeInto("ElevenLabs voice ID", "abc123"));
    // The key field comes next in the focus chain.
    user.keys.chord({XK_Tab});
    user.keys.type("el-secret");
    ASSERT_NO_FATAL_FAILURE(click("Save ElevenLabs key", ATSPI_ROLE_PUSH_BUTTON));
    EXPECT_TRUE(testing::eventually([&] {
        return testing::commandOutput(
                   "secret-tool lookup service com.halvane.qivrapro account "
                   "speech-elevenlabs-api-key") == "el-secret";
    }));
    ASSERT_NO_FATAL_FAILURE(click("Test", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_TRUE(testing::eventually([&] { return !service.requests().empty(); }, 20))
        << app->activityLog();
    const auto request = service.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/v1/text-to-speech/abc123");
    EXPECT_EQ(service.lastHeader("xi-api-key"), "el-secret");

    user.keys.chord({XK_Alt_L, XK_F4});
    ASSERT_NO_FATAL_FAILURE(click("Save & Activate", ATSPI_ROLE_PUSH_BUTTON));
    EXPECT_TRUE(testing::eventually([&] {
        const auto preferences = savedPreferences();
        return preferences.ttsProvider == "elevenlabs" && preferences.elevenLabsVoiceID == "abc123";
    })) << savedPreferences().ttsProvider;
    EXPECT_EQ(filesHolding(home.path(), "el-secret"), std::vector<std::string>{});
}

// The user opens the Audio pane from the Speech area's microphone button and
// picks the second speaker: the sound server's default sink becomes it.
TEST_F(QivraProSpeechAreaTest, TheOutputDeviceChosenInTheAudioPaneIsTheSessionDefault) {
    ASSERT_TRUE(bus.ready());
    ASSERT_EQ(testing::commandOutput("pactl set-default-sink first && pactl get-default-sink"),
              "first\n");
    app = desktop.startQivraPro(testing::inBuildTree(QIVRA_PRO), DataStore{},
                                "qvOpenEditorAtLaunch=true\n",
                                {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    ASSERT_NO_FATAL_FAILURE(click("Speech"));
    ASSERT_TRUE(testing::eventually(
        [&] { return screenReader.nameStartingWith(pid(), "Microphone: ").has_value(); }));
    ASSERT_NO_FATAL_FAILURE(click(*screenReader.nameStartingWith(pid(), "Microphone: ")));
    ASSERT_NO_FATAL_FAILURE(click("Output Device", ATSPI_ROLE_COMBO_BOX));
    ASSERT_NO_FATAL_FAILURE(click("Second"));
    EXPECT_TRUE(testing::eventually(
        [&] { return testing::commandOutput("pactl get-default-sink") == "second\n"; }, 20))
        << testing::commandOutput("pactl get-default-sink");
}

// The user picks "Whisper (Local)" and the model size "Tiny" in the Speech
// pane, then holds "Hold to talk" while the microphone hears a sentence:
// the model server (a loopback stand-in) is asked for the tiny model.
TEST_F(QivraProSpeechAreaTest, HoldingToTalkWithTheTinyModelLoadsTheTinyModel) {
    ASSERT_TRUE(bus.ready());
    testing::LoopbackHttpServer models;
    models.respond(200, testing::tinyWhisperModelBytes(), "application/octet-stream");
    app = desktop.startQivraPro(
        testing::inBuildTree(QIVRA_PRO), DataStore{},
        "qvOpenEditorAtLaunch=true\nwhisperModelBaseURL=" + models.baseURL() + "/\n",
        {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_ACCESSIBILITY=1"});
    ASSERT_NO_FATAL_FAILURE(click("Speech"));
    ASSERT_NO_FATAL_FAILURE(click("Speech actions", ATSPI_ROLE_PUSH_BUTTON));
    ASSERT_NO_FATAL_FAILURE(click("Speech Preferences…"));
    ASSERT_NO_FATAL_FAILURE(click("Speech-to-text provider", ATSPI_ROLE_COMBO_BOX));
    ASSERT_NO_FATAL_FAILURE(click("Whisper (Local)"));
    ASSERT_NO_FATAL_FAILURE(click("Model size", ATSPI_ROLE_COMBO_BOX));
    ASSERT_NO_FATAL_FAILURE(click("Tiny (fast, less accurate)"));
    // The Preferences window goes; the Speech area is in front again.
    user.keys.chord({XK_Alt_L, XK_F4});
    ASSERT_TRUE(testing::eventually([&] {
        return !screenReader.centreOf(pid(), "Model size", ATSPI_ROLE_COMBO_BOX);
    })) << "the Preferences window closed";

    const auto hold = screenReader.settledCentreOf(pid(), "Hold to talk", ATSPI_ROLE_PUSH_BUTTON);
    ASSERT_TRUE(hold);
    user.keys.pressButton(hold->x, hold->y);
    {
        std::ifstream wav(testing::inSourceTree(QIVRA_SPEECH_AUDIO) / "hello-world.wav",
                          std::ios::binary);
        const std::string audio((std::istreambuf_iterator<char>(wav)), {});
        std::ofstream microphone(sound.pipe(), std::ios::binary);
        microphone.write(audio.data() + 44, std::streamsize(audio.size() - 44));
    }
    const bool served = testing::eventually(
        [&] {
            for (const auto& request : models.requests())
                if (request.path == "/ggml-tiny.bin") return true;
            return false;
        },
        30);
    user.keys.releaseButton();
    EXPECT_TRUE(served) << app->activityLog();

    // The choices were made in the engine's store; Save & Activate writes them.
    ASSERT_NO_FATAL_FAILURE(click("Save & Activate", ATSPI_ROLE_PUSH_BUTTON));
    EXPECT_TRUE(testing::eventually([&] {
        const Preferences preferences = savedPreferences();
        return preferences.sttProvider == "whisper-local" && preferences.whisperModelSize == "tiny";
    })) << savedPreferences().sttProvider;
}

}  // namespace
}  // namespace qivra
