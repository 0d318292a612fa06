#include "mcp/tools/SpeechTool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "mcp/MCPChildProcesses.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimSpeechSynthesizer.h"
#include "platform/sim/SimSpeechTools.h"
#include "platform/sim/SimWhisperBackend.h"
#include "platform/speech/WhisperSpeechRecognizer.h"
#include "platform/time/ThreadWorkers.h"
#include "tests/mcp/MCPTestSupport.h"
#include "tests/mcp/tools/ToolResultText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TinyWhisperModel.h"

namespace qivra::mcp {
namespace {

namespace fs = std::filesystem;

// Records each wait and lets the microphone run for a moment of real time.
struct BriefSleeper final : platform::Sleeper {
    bool sleepFor(platform::Duration duration, std::stop_token stop) override {
        sleeps.push_back(duration);
        for (int i = 0; i < 20 && !stop.stop_requested(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !stop.stop_requested();
    }
    std::vector<platform::Duration> sleeps;
};

class SpeechToolTest : public ::testing::Test {
protected:
    platform::SimSpeechCommand command;
    platform::SimSpeechSynthesizer voices;
    platform::SimAudioDevices devices;
    platform::SimAudioInput input{{16000, 2}};
    platform::SimSpeechRecognizer recognizer;
    MCPChildProcesses children;
    BriefSleeper sleeper;
    std::vector<std::string> log;
    SpeechTool tool{{command, voices, devices, input, recognizer, children, sleeper,
                     [this](std::string_view line) { log.emplace_back(line); }}};
};

TEST_F(SpeechToolTest, SpeaksThroughTheCommandAndStopsIt) {
    EXPECT_EQ(textOf(tool.speak({{"text", "one  two three"}})), "Spoke 3 words (14 characters)");
    EXPECT_EQ(textOf(tool.speak({{"text", "   "}})), "Spoke 0 words (3 characters)");
    EXPECT_EQ(textOf(tool.speak({{"text", ""}})),
              "Error [TOOL_FAILED]: Required parameter: text (non-empty string)");
    tool.speak({{"text", "x"}, {"voice", "en-gb"}, {"rate", 2.9}});
    const auto starts = command.starts();
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].input, "one  two three");
    EXPECT_EQ(starts[0].arguments, (std::vector<std::string>{"espeak-ng", "--stdin"}));
    EXPECT_EQ(starts[2].arguments,
              (std::vector<std::string>{"espeak-ng", "--stdin", "-v", "en-gb", "-s", "2"}));

    command.setSpeaksInstantly(false);
    EXPECT_EQ(textOf(tool.speak({{"text", "hello"}, {"wait", false}})),
              "Speaking 5 characters in background. Use stop_speaking to interrupt.");
    EXPECT_EQ(textOf(tool.stopSpeaking({})), "Speech stopped.");
    EXPECT_EQ(textOf(tool.stopSpeaking({})), "No speech in progress.");

    // A new speech ends the one before.
    tool.speak({{"text", "first"}, {"wait", false}});
    tool.speak({{"text", "second"}, {"wait", false}});
    EXPECT_EQ(textOf(tool.stopSpeaking({})), "Speech stopped.");
    EXPECT_EQ(textOf(tool.stopSpeaking({})), "No speech in progress.");
}

TEST_F(SpeechToolTest, ListensWithScriptedRecognition) {
    input.queue(std::vector<float>(4096 * 2 * 3, 0.25f));
    recognizer.script({{"hello", false, {}}, {"hello there", true, {}}});
    const auto heard = nlohmann::json::parse(textOf(tool.listen({{"duration", 2.5}})));
    EXPECT_EQ(heard["text"], "hello there");
    EXPECT_EQ(heard["audio_buffers"], 3);
    EXPECT_FLOAT_EQ(heard["peak_audio_level"].get<float>(), 0.25f);
    EXPECT_EQ(heard["duration_seconds"], 2.5);
    EXPECT_EQ(heard["language"], "en-US");

    recognizer.script({{std::nullopt, false, "no match"}});
    EXPECT_EQ(textOf(tool.listen({})),
              "Listen result: no speech recognized. Error: no match (buffers: 0, "
              "peak_audio_level: 0.0000)");

    recognizer.script({});
    input.queue(std::vector<float>(4096 * 2, 0.0f));
    EXPECT_EQ(textOf(tool.listen({{"duration", 2.5}})),
              "No speech detected during 2s of listening. (buffers: 1, peak_audio_level: 0.0000)");
    // Durations are held to 1...60 seconds.
    tool.listen({{"duration", 7200}});
    tool.listen({{"duration", 0}});
    ASSERT_GE(sleeper.sleeps.size(), 2u);
    EXPECT_EQ(sleeper.sleeps[sleeper.sleeps.size() - 2], platform::seconds(60));
    EXPECT_EQ(sleeper.sleeps.back(), platform::seconds(1));

    EXPECT_EQ(textOf(tool.listen({{"language", "xx-YY"}})),
              "Error [TOOL_FAILED]: Speech recognizer not available for language: xx-YY");
}

TEST_F(SpeechToolTest, ListsVoicesAndInputDevices) {
    voices.setVoices({{"English (America)", "gmw/en-US", "en-US", 1},
                      {"German", "gmw/de", "de", 1},
                      {"Mystery", "x", "", 1}});
    auto listed = nlohmann::json::parse(textOf(tool.listVoices({{"language", "EN"}})));
    EXPECT_EQ(listed["count"], 1);
    EXPECT_EQ(listed["voices"][0]["name"], "English (America)");
    listed = nlohmann::json::parse(textOf(tool.listVoices({{"language", "unk"}})));
    ASSERT_EQ(listed["count"], 1);
    EXPECT_EQ(listed["voices"][0]["language"], "unknown");

    devices.setList(
        {{{1, "out", "Speakers", 0, 2}, {2, "mic", "testmic", 2, 0}, {3, "usb", "USB", 1, 0}},
         2,
         1});
    const auto inputs = nlohmann::json::parse(textOf(tool.listInputDevices({})));
    EXPECT_EQ(inputs["count"], 2);
    EXPECT_EQ(inputs["default_device_id"], 2);
    EXPECT_EQ(
        inputs["devices"][0],
        (nlohmann::json{{"id", 2}, {"name", "testmic"}, {"channels", 2}, {"is_default", true}}));
    EXPECT_EQ(inputs["devices"][1]["is_default"], false);
}

// listen with the whisper recognizer over a simulated microphone and
// backend, the models in a test folder.
class WhisperListenTest : public ::testing::Test {
protected:
    // A model file named for `id`, written `age` before now.
    fs::path install(const std::string& id, std::chrono::minutes age,
                     const std::string& bytes = modelBytes()) {
        fs::create_directories(models);
        const auto file = models / ("ggml-" + id + ".bin");
        std::ofstream(file, std::ios::binary) << bytes;
        fs::last_write_time(file, fs::file_time_type::clock::now() - age);
        return file;
    }
    static const std::string& modelBytes() {
        static const std::string bytes = qivra::testing::tinyWhisperModelBytes();
        return bytes;
    }
    std::string listenOnce(float level = 0.5f) {
        input.queue(std::vector<float>(4096 * 2, level));
        return textOf(tool.listen({{"duration", 1}}));
    }

    qivra::testing::TempFolder folder;
    const fs::path models = folder / "Qivra Pro" / "WhisperModels";
    platform::SimWhisperBackend backend;
    platform::ThreadWorkers workers;
    platform::WhisperSpeechRecognizer recognizer{backend, workers, models};
    platform::SimSpeechCommand command;
    platform::SimSpeechSynthesizer voices;
    platform::SimAudioDevices devices;
    platform::SimAudioInput input{{48000, 2}};
    MCPChildProcesses children;
    BriefSleeper sleeper;
    SpeechTool tool{{command, voices, devices, input, recognizer, children, sleeper, {}}};
};

TEST_F(WhisperListenTest, WithoutAUsableModelSaysWhereToPutOne) {
    const std::string missing =
        "Error [TOOL_FAILED]: No Whisper speech model is installed. Save a whisper.cpp model "
        "file (for example ggml-base.bin from "
        "https://huggingface.co/ggerganov/whisper.cpp/resolve/main/ggml-base.bin) in the "
        "folder " +
        models.string() + ", then listen again.";
    EXPECT_EQ(textOf(tool.listen({})), missing);
    // An error page saved as a model, a download still under way and a file
    // of another name are no models.
    install("base", std::chrono::minutes(5), "<html>Not found</html>");
    std::ofstream(models / ".ggml-tiny.bin.1234.download", std::ios::binary) << modelBytes();
    std::ofstream(models / "base.bin", std::ios::binary) << modelBytes();
    EXPECT_EQ(textOf(tool.listen({})), missing);
    EXPECT_TRUE(backend.loadedFiles().empty());
    EXPECT_TRUE(backend.transcribed().empty());
}

TEST_F(WhisperListenTest, TranscribesTheRecordingWithTheNewestModel) {
    const auto base = install("base", std::chrono::minutes(10));
    install("large", std::chrono::minutes(1), "<html>Not found</html>");  // newest, but damaged
    backend.setSegments({{0, 500, " hello"}, {500, 900, "world "}});
    input.queue(std::vector<float>(4096 * 2 * 3, 0.5f));
    const auto heard = nlohmann::json::parse(textOf(tool.listen({{"duration", 2.5}})));
    EXPECT_EQ(heard["text"], "hello world");
    EXPECT_EQ(heard["audio_buffers"], 3);
    EXPECT_FLOAT_EQ(heard["peak_audio_level"].get<float>(), 0.5f);
    EXPECT_EQ(heard["on_device"], true);
    EXPECT_EQ(heard["language"], "en-US");
    // The model heard the recording as 16 kHz mono.
    const auto transcribed = backend.transcribed();
    ASSERT_EQ(transcribed.size(), 1u);
    const auto& samples = transcribed[0];
    ASSERT_EQ(samples.size(), 3u * 1365u);
    EXPECT_NEAR(samples[samples.size() / 2], 0.5f, 0.01f);
    EXPECT_EQ(backend.loadedFiles(), std::vector<fs::path>{base});

    // The loaded model serves the next call; a newer download replaces it.
    EXPECT_EQ(nlohmann::json::parse(listenOnce())["text"], "hello world");
    EXPECT_EQ(backend.loadedFiles().size(), 1u);
    const auto small = install("small", std::chrono::minutes(0));
    listenOnce();
    EXPECT_EQ(backend.loadedFiles(), (std::vector<fs::path>{base, small}));
}

TEST_F(WhisperListenTest, FailuresBecomeTheListenResult) {
    install("base", std::chrono::minutes(1));
    backend.failNextTranscription("Whisper could not transcribe the audio.");
    EXPECT_EQ(listenOnce(0.25f),
              "Listen result: no speech recognized. Error: Whisper could not transcribe the "
              "audio. (buffers: 1, peak_audio_level: 0.2500)");
    backend.setSegments({{0, 100, "  "}});
    EXPECT_EQ(listenOnce(0.25f),
              "No speech detected during 1s of listening. (buffers: 1, peak_audio_level: "
              "0.2500)");

    // A file that fails to load is not loaded again until it changes.
    install("small", std::chrono::minutes(0));
    backend.failNextLoad("Could not load the Whisper model file.");
    const std::string unloadable =
        "Listen result: no speech recognized. Error: Could not load the Whisper model file. "
        "(buffers: 1, peak_audio_level: 0.5000)";
    EXPECT_EQ(listenOnce(), unloadable);
    EXPECT_EQ(listenOnce(), unloadable);
    EXPECT_EQ(backend.loadedFiles().size(), 1u);
}

}  // namespace
}  // namespace qivra::mcp
