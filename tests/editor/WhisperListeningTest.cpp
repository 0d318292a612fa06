// The local whisper and cloud routes of listening, over a simulated backend
// and microphone in virtual time (the cloud service on a loopback server).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "editor/speech/CloudSpeech.h"
#include "editor/speech/WhisperManager.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimWhisperBackend.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/editor/SpeechFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor {
namespace {

using ::testing::Contains;

struct WhisperRoute : testing::SpeechFixture {
    WhisperRoute() {
        std::filesystem::create_directories(folder.path() / "WhisperModels");
        std::ofstream(folder.path() / "WhisperModels" / "ggml-base.bin") << "model";
        defaults.setValue("sttProvider", std::string("whisper-local"));
        whisper = &whisperManager;
    }
    qivra::testing::TempFolder folder;
    platform::CurlHttpClient http;
    platform::SimWhisperBackend backend;
    WhisperManager whisperManager{{defaults, loop, http, backend, microphone, folder.path()}};
};

TEST(WhisperListening, AnEmptyTranscriptIsNoSpeech) {
    WhisperRoute f;
    f.microphone.queue(std::vector<float>(48000 * 2, 0.1f));
    const auto manager = f.make();
    manager->startListening("en-US", 30);
    f.loop.runUntilIdle();
    EXPECT_EQ(*manager->statusMessage, "🎤 Listening (Whisper)...");
    manager->stopListening();
    f.loop.runUntilIdle();
    EXPECT_EQ(*manager->statusMessage, "No speech detected.");
    EXPECT_THAT(testing::SpeechFixture::texts(*manager), Contains("No speech detected (Whisper)."));
    EXPECT_FALSE(*manager->isProcessingTranscription);
}

TEST(WhisperListening, ARunStoppedWhileItsModelLoadsRecordsNothing) {
    WhisperRoute f;
    const auto manager = f.make();
    manager->startListening("en-US", 30);
    manager->stopListening();  // before the model is ready
    f.loop.advanceBy(platform::seconds(40));
    EXPECT_FALSE(f.whisperManager.isRecording());
    EXPECT_FALSE(*manager->isListening);
}

// The settings name the model: a size of the catalogue ("base" for any
// other), or a model file loaded as it is and never downloaded.
TEST(WhisperListening, TheSettingsNameTheModelTheNextListeningLoads) {
    struct Case {
        std::string size;
        std::string path;  // relative to the folder; "" for none
        bool pathExists;
        std::string loaded;  // relative to the folder; "" for none
        std::string status;
    } const cases[] = {
        {"tiny", "", false, "WhisperModels/ggml-tiny.bin", "🎤 Listening (Whisper)..."},
        {"huge", "", false, "WhisperModels/ggml-base.bin", "🎤 Listening (Whisper)..."},
        {"tiny", "mine/custom.bin", true, "mine/custom.bin", "🎤 Listening (Whisper)..."},
        {"base", "mine/gone.bin", false, "",
         "❌ Whisper error: Could not load the Whisper model file."},
    };
    for (const auto& c : cases) {
        WhisperRoute f;
        std::ofstream(f.folder.path() / "WhisperModels" / "ggml-tiny.bin") << "model";
        if (c.pathExists) {
            std::filesystem::create_directories(f.folder.path() / "mine");
            std::ofstream(f.folder.path() / c.path) << "model";
        }
        // Any download would go here and fail.
        f.defaults.setValue("whisperModelBaseURL", std::string("http://127.0.0.1:9/"));
        f.defaults.setValue("whisperModelSize", c.size);
        f.defaults.setValue("whisperModelPath",
                            c.path.empty() ? std::string() : (f.folder.path() / c.path).string());
        bool downloaded = false;
        f.whisperManager.isDownloading.stream().subscribe([&](bool on) { downloaded |= on; });
        const auto manager = f.make();
        manager->startListening("en-US", 30);
        f.loop.runUntil([&] { return !f.backend.loadedFiles().empty() || !*manager->isListening; },
                        platform::seconds(10));
        EXPECT_EQ(*manager->statusMessage, c.status) << c.size << " " << c.path;
        EXPECT_FALSE(downloaded) << c.size << " " << c.path;
        const auto loaded = f.backend.loadedFiles();
        if (c.loaded.empty()) {
            EXPECT_TRUE(loaded.empty());
        } else {
            ASSERT_EQ(loaded.size(), 1u);
            EXPECT_EQ(loaded[0], f.folder.path() / c.loaded);
        }
    }
}

TEST(WhisperListening, AModelLoadedForOtherSettingsIsReplacedAtTheNextListening) {
    WhisperRoute f;
    std::ofstream(f.folder.path() / "WhisperModels" / "ggml-tiny.bin") << "model";
    const auto manager = f.make();
    for (const char* size : {"base", "base", "tiny"}) {
        f.defaults.setValue("whisperModelSize", std::string(size));
        f.microphone.queue(std::vector<float>(48000, 0.1f));
        manager->startListening("en-US", 30);
        f.loop.runUntilIdle();
        manager->stopListening();
        f.loop.runUntilIdle();
    }
    const auto loaded = f.backend.loadedFiles();
    ASSERT_EQ(loaded.size(), 2u) << "the same settings keep the loaded model";
    EXPECT_EQ(loaded[1].filename(), "ggml-tiny.bin");
}

// A run ends through the route it started with: switching the provider
// while listening still closes the whisper capture.
TEST(WhisperListening, SwitchingTheProviderWhileListeningEndsTheRouteThatRuns) {
    WhisperRoute f;
    f.microphone.queue(std::vector<float>(48000, 0.1f));
    const auto manager = f.make();
    manager->startListening("en-US", 30);
    f.loop.runUntilIdle();
    ASSERT_TRUE(f.whisperManager.isRecording());
    f.defaults.setValue("sttProvider", std::string("apple"));
    manager->stopListening();
    EXPECT_FALSE(f.whisperManager.isRecording());
    EXPECT_EQ(*manager->statusMessage, "Transcribing with Whisper...");
    f.loop.runUntilIdle();
    EXPECT_TRUE(f.recognizer.started().empty());
}

// The quiet span starts when speech ends; the models go when it is over and
// come back with the next use.
TEST(SpeechModels, WhisperAndTheVoicesAreFreedAfterAQuietSpan) {
    WhisperRoute f;
    const auto quiet = platform::seconds(SpeechManager::modelQuietSeconds);
    const auto manager = f.make();
    EXPECT_TRUE(f.synthesizer.holdsModel()) << "the voices were listed";
    for (int use = 0; use < 2; ++use) {
        f.microphone.queue(std::vector<float>(48000 * 2, 0.1f));
        manager->startListening("en-US", 600);
        f.loop.runUntilIdle();
        ASSERT_TRUE(*f.whisperManager.isModelLoaded);
        f.loop.advanceBy(quiet * 2);
        EXPECT_TRUE(*f.whisperManager.isModelLoaded) << "kept while listening";
        manager->stopListening();
        f.loop.runUntilIdle();
        ASSERT_FALSE(*manager->isProcessingTranscription);
        f.loop.advanceBy(quiet - platform::seconds(1));
        EXPECT_TRUE(*f.whisperManager.isModelLoaded);
        EXPECT_TRUE(f.synthesizer.holdsModel());
        f.loop.advanceBy(platform::seconds(2));
        EXPECT_FALSE(*f.whisperManager.isModelLoaded) << "use " << use;
        EXPECT_FALSE(f.synthesizer.holdsModel()) << "use " << use;
        testing::SpeechFixture::speakToEnd(f.loop, *manager, "back again", 180);
        EXPECT_TRUE(f.synthesizer.holdsModel()) << "loaded again to speak";
    }
}

TEST(CloudListening, AnOpenAIReplyWithoutTextIsNoSpeech) {
    WhisperRoute f;
    qivra::testing::LoopbackHttpServer server;
    platform::SimulatedSecretStore secrets;
    const CloudSpeechServices cloud{
        f.defaults,
        secrets,
        f.http,
        [](tovira::CoachConfig::Provider) { return std::string("sk-test"); },
        {server.baseURL(), server.baseURL(), server.baseURL(), server.baseURL()}};
    f.defaults.setValue("sttProvider", std::string("openai-whisper"));
    for (const char* reply : {"{}", R"({"text": "   "})", R"({"text": null})"}) {
        server.respond(200, reply);
        f.microphone.queue(std::vector<float>(48000, 0.1f));
        f.cloudSpeech = &cloud;
        const auto manager = f.make();
        manager->startListening("en-US", 30);
        f.loop.runUntilIdle();
        EXPECT_EQ(*manager->statusMessage, "🎤 Listening (OpenAI Whisper)...");
        manager->stopListening();
        f.loop.runUntilIdle();
        ASSERT_FALSE(*manager->isProcessingTranscription) << reply;
        EXPECT_EQ(server.requests().back().path, "/v1/audio/transcriptions");
        EXPECT_EQ(*manager->statusMessage, "No speech detected.") << reply;
        EXPECT_THAT(testing::SpeechFixture::texts(*manager),
                    Contains("No speech detected (OpenAI Whisper)."));
        EXPECT_TRUE(manager->transcribedText->empty());
    }
}

}  // namespace
}  // namespace qivra::editor
