#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "editor/speech/CloudSpeechBodies.h"
#include "editor/speech/CloudTTSPlayer.h"
#include "editor/speech/WhisperManager.h"
#include "platform/audio/AudioDecoding.h"
#include "platform/linux/PosixProcessRunner.h"
#include "platform/linux/PulseAudio.h"
#include "platform/linux/WhisperCppBackend.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/qt/QtEventLoop.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/editor/WhisperTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/PulseServer.h"
#include "tests/support/QtLoop.h"
#include "tests/support/TinyWhisperModel.h"

namespace qivra::editor {
namespace {

namespace fs = std::filesystem;
using Failure = WhisperManager::Failure;
using qivra::testing::ChildProcess;
using qivra::testing::TempFolder;

// Serves the Qt loop until `done` holds or `seconds` of real time passed.
bool pumpUntil(const std::function<bool()>& done, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        qivra::testing::waitForEvents();
    return done();
}

std::optional<Failure> awaitOnQt(const std::function<void(WhisperManager::Completion)>& start) {
    std::optional<std::optional<Failure>> outcome;
    start([&](std::optional<Failure> failure) { outcome = std::move(failure); });
    pumpUntil([&] { return outcome.has_value(); }, 120);
    return outcome.value_or(Failure{"never completed"});
}

std::variant<std::string, Failure> awaitTextOnQt(
    const std::function<void(WhisperManager::TextCompletion)>& start) {
    std::optional<std::variant<std::string, Failure>> outcome;
    start([&](std::variant<std::string, Failure> result) { outcome = std::move(result); });
    pumpUntil([&] { return outcome.has_value(); }, 300);
    return outcome.value_or(Failure{"never completed"});
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

double rms(std::span<const float> samples) {
    double sum = 0;
    for (const float s : samples)
        sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

// A user's microphone (a private PulseAudio daemon whose microphone plays an
// espeak-ng recording), whisper.cpp with a generated model, a loopback
// stand-in for OpenAI, and the daemon's speaker.
TEST(CloudSpeechDesktop, CaptureTranscribeSendAndSpeakWithRealComponents) {
    int argc = 1;
    char name[] = "CloudSpeechDesktopTests";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    TempFolder files;
    const auto clipFile = files / "clip.wav";
    platform::PosixProcessRunner().run({{"espeak-ng", "-v", "en-us", "-w", clipFile.string(),
                                         "The quick brown fox jumps over the lazy dog."},
                                        platform::seconds(30)});
    const std::string clipBytes = readFile(clipFile);
    auto decoded = std::get<platform::DecodedAudio>(platform::decodeAudio(
        {reinterpret_cast<const std::uint8_t*>(clipBytes.data()), clipBytes.size()}));
    ASSERT_EQ(decoded.format, (platform::AudioFormat{22050, 1}));
    // The microphone delivers whole buffers of 4,096 frames: the clip is
    // padded with silence to the next one.
    auto played = decoded.samples;
    played.resize((played.size() + 4095) / 4096 * 4096, 0);
    const double clipSeconds = double(decoded.samples.size()) / 22050;
    const double playedSeconds = double(played.size()) / 22050;

    qivra::testing::PulseServer pulse({22050, 1});
    platform::QtEventLoop loop;
    platform::InMemoryUserDefaults defaults;
    platform::CurlHttpClient http;
    platform::WhisperCppBackend whisper;
    platform::PulseAudioInput input;
    platform::PulseAudioOutput output;
    testing::ModelServer models(qivra::testing::tinyWhisperModelBytes());
    defaults.setValue(WhisperModel::baseURLKey, models.baseURL());
    WhisperManager manager(
        {defaults, loop, http, whisper, input, files / "Qivra Pro", [](const WhisperModel&) {
             return testing::sha1Of(qivra::testing::tinyWhisperModelBytes());
         }});
    const auto ready = awaitOnQt([&](auto done) { manager.ensureModelReady(done); });
    ASSERT_FALSE(ready) << ready->message;

    const auto started = awaitOnQt([&](auto done) { manager.startRecording(done); });
    ASSERT_FALSE(started) << started->message;
    const int microphone = ::open(pulse.pipe().c_str(), O_WRONLY);
    ASSERT_GE(microphone, 0);
    ASSERT_EQ(::write(microphone, played.data(), played.size() * 2), ssize_t(played.size() * 2));
    const auto expectedSamples = std::size_t(played.size() / 4096 * (4096 * 16000 / 22050));
    pumpUntil([&] { return manager.bufferedSampleCount() >= expectedSamples; }, 30);
    auto stopped = manager.stopRecording();
    // One more buffer of silence lets the device read that is under way end.
    const std::vector<std::int16_t> silence(4096, 0);
    ASSERT_EQ(::write(microphone, silence.data(), silence.size() * 2), ssize_t(silence.size() * 2));
    ::close(microphone);
    ASSERT_TRUE(std::holds_alternative<std::vector<float>>(stopped));
    const auto samples = std::get<std::vector<float>>(stopped);
    const double capturedSeconds = double(samples.size()) / 16000;
    EXPECT_NEAR(capturedSeconds, playedSeconds, 0.1);
    EXPECT_GT(capturedSeconds, clipSeconds - 0.1);
    EXPECT_GT(rms(samples), 0.02);

    // whisper.cpp turns it into (nonsense) text, the same twice over.
    const auto first = awaitTextOnQt([&](auto done) { manager.transcribe(samples, done); });
    ASSERT_TRUE(std::holds_alternative<std::string>(first)) << std::get<Failure>(first).message;
    EXPECT_EQ(awaitTextOnQt([&](auto done) { manager.transcribe(samples, done); }), first);
    EXPECT_EQ(*manager.statusMessage, "Whisper ready");

    // The cloud route sends the same capture as a 16 kHz mono WAV.
    qivra::testing::LoopbackHttpServer openAI;
    platform::SimulatedSecretStore secrets;
    CloudSpeechServices services{
        defaults,
        secrets,
        http,
        [](tovira::CoachConfig::Provider) { return std::string("sk-t"); },
        {openAI.baseURL(), openAI.baseURL(), openAI.baseURL(), openAI.baseURL()}};
    openAI.respond(200, R"({"text": " the quick brown fox "})");
    EXPECT_EQ(transcribeCloudSpeech(services, samples, SpeechSTTProvider::openAIWhisper),
              "the quick brown fox");
    const auto parts = openAI.requests().back().files;
    ASSERT_EQ(parts.count("file"), 1u);
    const auto& wav = parts.find("file")->second.content;
    ASSERT_EQ(wav.size(), 44 + samples.size() * 2);
    std::uint32_t rate;
    std::uint16_t channels;
    std::memcpy(&rate, wav.data() + 24, 4);
    std::memcpy(&channels, wav.data() + 22, 2);
    EXPECT_EQ(rate, 16000u);
    EXPECT_EQ(channels, 1u);
    EXPECT_EQ(wav, wavData(samples, 16000));

    // With "openai" as speech provider, the fake's audio plays on the speaker.
    const auto recording = files / "monitor.raw";
    ChildProcess recorder({"parec", "--device=first.monitor", "--format=s16le", "--rate=22050",
                           "--channels=1", "--raw", "--latency-msec=20", "--file-format=raw",
                           recording.string()});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    defaults.setValue("ttsProvider", "openai");
    openAI.respond(200, clipBytes, "audio/wav");
    std::vector<std::string> notices;
    CloudTTSPlayer player(
        {loop, loop, output, &services, [&](const std::string& text) { notices.push_back(text); }});
    std::optional<bool> interrupted;
    bool startedSpeaking = false;
    player.speak("Hello", "alloy", 180, 1.0f,
                 {[&] { startedSpeaking = true; }, [&](bool value) { interrupted = value; }, {}});
    ASSERT_TRUE(pumpUntil([&] { return interrupted.has_value(); }, 60));
    EXPECT_TRUE(startedSpeaking);
    EXPECT_EQ(interrupted, false);
    EXPECT_TRUE(notices.empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    recorder.stop(SIGINT);
    const std::string heard = readFile(recording);
    std::size_t loud = 0;
    for (std::size_t i = 0; i + 1 < heard.size(); i += 2) {
        std::int16_t sample;
        std::memcpy(&sample, heard.data() + i, 2);
        if (std::abs(sample) > 300) ++loud;
    }
    EXPECT_GT(loud, 22050u / 2);
    loop.finishWorkers();
}

}  // namespace
}  // namespace qivra::editor
