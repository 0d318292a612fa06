// 120 s of 48 kHz stereo turned into 16 kHz mono for speech recognition:
// the capture's converter buffer by buffer (4,096 frames, as the microphone
// delivers them) against the sox program converting the same audio as a
// file, in the same run. Goal: at least sox's speed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioInput.h"
#include "platform/audio/CaptureConversion.h"
#include "platform/linux/PosixProcessRunner.h"

namespace {

using namespace qivra;

constexpr int rate = 48000;
constexpr int seconds = 120;

const std::vector<float>& stereo() {
    static const std::vector<float> audio = [] {
        std::vector<float> samples(std::size_t(2) * rate * seconds);
        for (std::size_t i = 0; i < samples.size() / 2; ++i) {
            samples[2 * i] = 0.4f * std::sin(float(i) * 0.031f);
            samples[2 * i + 1] = 0.3f * std::sin(float(i) * 0.017f);
        }
        return samples;
    }();
    return audio;
}

void ConverterBufferByBuffer(benchmark::State& state) {
    const auto& audio = stereo();
    const std::size_t buffer = 2 * platform::AudioCapture::framesPerBuffer;
    std::size_t produced = 0;
    for (auto _ : state) {
        produced = 0;
        for (std::size_t at = 0; at + buffer <= audio.size(); at += buffer) {
            const auto mono =
                platform::convertForRecognition(std::span(audio).subspan(at, buffer), {rate, 2});
            produced += mono ? mono->size() : 0;
        }
        benchmark::DoNotOptimize(produced);
    }
    state.counters["samples"] = double(produced);
}
BENCHMARK(ConverterBufferByBuffer)->Unit(benchmark::kMillisecond);

void SoxWholeFile(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path();
    const auto input = folder / "qivra-capture-bench-in.raw";
    const auto output = folder / "qivra-capture-bench-out.raw";
    {
        const auto& audio = stereo();
        std::ofstream(input, std::ios::binary)
            .write(reinterpret_cast<const char*>(audio.data()),
                   std::streamsize(audio.size() * sizeof(float)));
    }
    for (auto _ : state)
        platform::PosixProcessRunner().run(
            {{"sox", "-t", "raw", "-e", "floating-point", "-b", "32", "-r", "48000", "-c", "2",
              input.string(), "-t", "raw", "-r", "16000", "-c", "1", output.string()},
             platform::seconds(120)});
    std::filesystem::remove(input);
    std::filesystem::remove(output);
}
BENCHMARK(SoxWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace
