#include <gtest/gtest.h>

#include <fstream>

#include "editor/speech/WhisperManager.h"
#include "platform/audio/CaptureConversion.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/SimWhisperBackend.h"
#include "tests/editor/WhisperTestSupport.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor {
namespace {

namespace fs = std::filesystem;
using Failure = WhisperManager::Failure;

// Capture and transcription over a simulated microphone and backend.
struct CaptureFixture {
    explicit CaptureFixture(platform::AudioFormat format = {48000, 2}) : input(format) {}
    qivra::testing::TempFolder folder;
    // The microphone outlives the loop, whose end waits for the capture worker.
    platform::SimAudioInput input;
    platform::VirtualTimeLoop loop;
    platform::InMemoryUserDefaults defaults;
    platform::CurlHttpClient http;
    platform::SimWhisperBackend backend;
    WhisperManager manager{{defaults, loop, http, backend, input, folder.path()}};

    std::optional<Failure> start() {
        return testing::await(loop, [&](auto done) { manager.startRecording(done); });
    }
    void loadModel() {
        fs::create_directories(folder.path() / "WhisperModels");
        std::ofstream(folder.path() / "WhisperModels" / "ggml-base.bin") << "model";
        ASSERT_FALSE(testing::await(loop, [&](auto done) { manager.loadModel("base", done); }));
    }
};

TEST(CaptureConversion, CapacityAndDroppedBuffers) {
    EXPECT_EQ(platform::recognitionCapacity(4096, 48000), 1365u);
    EXPECT_EQ(platform::recognitionCapacity(4096, 16000), 4096u);
    EXPECT_EQ(platform::recognitionCapacity(4096, 0), std::nullopt);
    EXPECT_EQ(platform::recognitionCapacity(4096, -44100), std::nullopt);
    EXPECT_EQ(platform::recognitionCapacity(std::size_t(1) << 40, 1), std::nullopt);
    const std::vector<float> stereo(2 * 4096, 0.5f);
    EXPECT_EQ(platform::convertForRecognition(stereo, {0, 2}), std::nullopt);
    EXPECT_EQ(platform::convertForRecognition(stereo, {48000, 0}), std::nullopt);
    // A ragged buffer (half a frame) is not guessed at.
    EXPECT_EQ(platform::convertForRecognition(std::span(stereo).first(4095), {48000, 2}),
              std::nullopt);
    // Channels are averaged.
    std::vector<float> leftOnly(2 * 16, 0);
    for (std::size_t i = 0; i < leftOnly.size(); i += 2)
        leftOnly[i] = 0.8f;
    const auto mono = platform::convertForRecognition(leftOnly, {16000, 2});
    ASSERT_TRUE(mono);
    EXPECT_EQ(*mono, std::vector<float>(16, 0.4f));
}

TEST(WhisperCapture, A48kStereoBufferBecomes1365MonoSamples) {
    CaptureFixture f;
    f.input.queue(std::vector<float>(2 * 4096, 0.25f));
    ASSERT_FALSE(f.start());
    EXPECT_TRUE(f.manager.isRecording());
    EXPECT_EQ(*f.manager.statusMessage, "Recording for Whisper...");
    f.loop.runUntilIdle();
    auto stopped = f.manager.stopRecording();
    ASSERT_TRUE(std::holds_alternative<std::vector<float>>(stopped));
    const auto& samples = std::get<std::vector<float>>(stopped);
    ASSERT_EQ(samples.size(), 1365u);
    // Away from the edges the level is the input's.
    EXPECT_NEAR(samples[682], 0.25f, 0.01f);
    EXPECT_FALSE(f.manager.isRecording());
    EXPECT_EQ(*f.manager.statusMessage, "Recording for Whisper...");
}

TEST(WhisperCapture, KeepsTheNewest120Seconds) {
    CaptureFixture f({16000, 1});
    std::vector<float> audio(16000 * 121, 0.1f);
    std::fill(audio.begin(), audio.begin() + 16000, 0.9f);  // the oldest second
    f.input.queue(std::move(audio));
    ASSERT_FALSE(f.start());
    f.loop.runUntilIdle();
    // Starting again while capturing changes nothing.
    ASSERT_FALSE(f.start());
    const auto samples = std::get<std::vector<float>>(f.manager.stopRecording());
    ASSERT_EQ(samples.size(), WhisperManager::maxAudioSamples);
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 0.1f);
}

TEST(WhisperCapture, StoppingErrors) {
    CaptureFixture f;
    auto idle = f.manager.stopRecording();
    ASSERT_TRUE(std::holds_alternative<Failure>(idle));
    EXPECT_EQ(std::get<Failure>(idle).message, "Not currently recording");

    ASSERT_FALSE(f.start());
    const auto empty =
        testing::awaitText(f.loop, [&](auto done) { f.manager.stopAndTranscribe(done); });
    ASSERT_TRUE(std::holds_alternative<Failure>(empty));
    EXPECT_EQ(std::get<Failure>(empty).message, "No audio was recorded");
    EXPECT_FALSE(f.manager.isRecording());

    f.input.queue(std::vector<float>(2 * 4096, 0.25f));
    ASSERT_FALSE(f.start());
    f.loop.runUntilIdle();
    const auto noModel =
        testing::awaitText(f.loop, [&](auto done) { f.manager.stopAndTranscribe(done); });
    ASSERT_TRUE(std::holds_alternative<Failure>(noModel));
    EXPECT_EQ(std::get<Failure>(noModel).message, "Whisper model not loaded");
    EXPECT_FALSE(*f.manager.isTranscribing);
    EXPECT_EQ(*f.manager.statusMessage, "Recording for Whisper...");

    f.input.makeUnavailable("No sound server (PulseAudio or PipeWire) is running.");
    const auto refused = f.start();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "No sound server (PulseAudio or PipeWire) is running.");
    EXPECT_FALSE(f.manager.isRecording());
}

TEST(WhisperCapture, AZeroRateInputCannotBeConverted) {
    CaptureFixture f({0, 1});
    f.input.queue(std::vector<float>(4096, 0.5f));
    const auto failure = f.start();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "Could not configure audio format");
    EXPECT_FALSE(f.manager.isRecording());
}

TEST(WhisperCapture, SegmentsJoinWithOneSpaceAndKeepLineBreaks) {
    struct Case {
        std::vector<std::string> texts;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{
             {{" a", "b\n"}, "a b\n"}, {{"a", " b"}, "a  b"}, {{"\t x ", ""}, "x"}, {{}, ""}}) {
        CaptureFixture f;
        f.loadModel();
        std::vector<platform::WhisperSegment> segments;
        for (const auto& text : c.texts)
            segments.push_back({0, 1000, text});
        f.backend.setSegments(segments);
        f.input.queue(std::vector<float>(2 * 4096, 0.25f));
        ASSERT_FALSE(f.start());
        f.loop.runUntilIdle();
        std::vector<bool> transcribing;
        const auto id = f.manager.isTranscribing.stream().subscribe(
            [&](bool value) { transcribing.push_back(value); });
        const auto text =
            testing::awaitText(f.loop, [&](auto done) { f.manager.stopAndTranscribe(done); });
        f.manager.isTranscribing.stream().unsubscribe(id);
        EXPECT_EQ(text, (std::variant<std::string, Failure>(c.expected)));
        EXPECT_EQ(transcribing, (std::vector<bool>{true, false}));
        EXPECT_EQ(*f.manager.statusMessage, "Whisper ready");
        ASSERT_EQ(f.backend.transcribed().size(), 1u);
        EXPECT_EQ(f.backend.transcribed()[0].size(), 1365u);
    }
}

TEST(WhisperCapture, AFailedTranscriptionResetsTheState) {
    CaptureFixture f;
    f.loadModel();
    f.backend.failNextTranscription("Whisper could not transcribe the audio.");
    const auto failure =
        testing::awaitText(f.loop, [&](auto done) { f.manager.transcribe({0.5f}, done); });
    ASSERT_TRUE(std::holds_alternative<Failure>(failure));
    EXPECT_EQ(std::get<Failure>(failure).message, "Whisper could not transcribe the audio.");
    EXPECT_FALSE(*f.manager.isTranscribing);
    EXPECT_EQ(*f.manager.statusMessage, "Whisper ready");
}

}  // namespace
}  // namespace qivra::editor
