// Time from `speak` of a 200-word text to its start callback (the first
// audio handed to the speaker) against espeak-ng's own program writing the
// whole text to a WAV file, in the same run. Goal: the first audio within
// a quarter of the program's time.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/linux/EspeakSynthesizer.h"
#include "platform/linux/PosixProcessRunner.h"
#include "tests/editor/SpeechFixture.h"

namespace {

using namespace qivra;

std::string twoHundredWords() {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "The product reads this sentence aloud while the user keeps working here. ";
    return text;
}

void SpeakToFirstAudio(benchmark::State& state) {
    platform::EspeakSynthesizer espeak;
    editor::testing::SpeechFixture f;
    editor::SpeechManager manager({f.defaults, f.loop, espeak, f.output, f.permissions,
                                   f.accessibility, f.helper, nullptr, nullptr, nullptr});
    f.loop.runUntilIdle();
    const std::string text = twoHundredWords();
    for (auto _ : state) {
        manager.speak(text, "Samantha", 180, false);
        f.loop.runUntil([&] { return *manager.isSpeaking; }, platform::seconds(60));
        state.PauseTiming();
        manager.stopSpeaking();
        f.loop.runUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(SpeakToFirstAudio)->Unit(benchmark::kMillisecond);

void CommandLineWholeFile(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / "qivra-speech-bench.wav";
    const std::string text = twoHundredWords();
    for (auto _ : state)
        platform::PosixProcessRunner().run(
            {{"espeak-ng", "-v", "en-us", "-s", "180", "-w", file.string(), text},
             platform::seconds(60)});
    std::filesystem::remove(file);
}
BENCHMARK(CommandLineWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace
