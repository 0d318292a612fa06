#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/linux/EspeakSynthesizer.h"
#include "platform/linux/PosixProcessRunner.h"
#include "tests/editor/SpeechFixture.h"
#include "tests/support/TempFolder.h"

namespace qivra::editor {
namespace {

// Samples in the WAV file espeak-ng's own program writes for the text.
std::size_t cliSamples(const std::string& text, int rate, const std::filesystem::path& file) {
    platform::PosixProcessRunner().run(
        {{"espeak-ng", "-v", "en-us", "-s", std::to_string(rate), "-w", file.string(), text},
         platform::seconds(30)});
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0;
}

struct EspeakFixture {
    platform::EspeakSynthesizer espeak;
    testing::SpeechFixture f;
    std::unique_ptr<SpeechManager> make() {
        auto manager = std::make_unique<SpeechManager>(
            SpeechManager::Dependencies{f.defaults, f.loop, espeak, f.output, f.permissions,
                                        f.accessibility, f.helper, nullptr, nullptr, nullptr});
        f.loop.runUntilIdle();
        return manager;
    }
};

TEST(EspeakSpeech, SpeaksAsLongAsTheCommandLineProgram) {
    qivra::testing::TempFolder folder;
    EspeakFixture e;
    const auto manager = e.make();
    EXPECT_FALSE(manager->availableVoices->empty());
    EXPECT_EQ(testing::SpeechFixture::speakToEnd(e.f.loop, *manager, "Hello world", 180),
              (std::vector<std::string>{"Speaking...", "Ready"}));
    ASSERT_TRUE(e.f.output.lastFormat());
    EXPECT_EQ(e.f.output.lastFormat()->sampleRate, 22050);
    const double expected = double(cliSamples("Hello world", 180, folder.path() / "hello.wav"));
    ASSERT_GT(expected, 0);
    EXPECT_NEAR(double(e.f.output.played().size()), expected, expected * 0.1);
}

// After a quiet span the library is ended; the next utterance starts it
// again and sounds the same.
TEST(EspeakSpeech, SpeaksTheSameAfterItsDataWasFreed) {
    EspeakFixture e;
    const auto manager = e.make();
    EXPECT_EQ(testing::SpeechFixture::speakToEnd(e.f.loop, *manager, "Hello world", 180).back(),
              "Ready");
    const auto first = e.f.output.played().size();
    ASSERT_GT(first, 0u);
    e.f.loop.advanceBy(platform::seconds(SpeechManager::modelQuietSeconds + 1));
    EXPECT_EQ(testing::SpeechFixture::speakToEnd(e.f.loop, *manager, "Hello world", 180).back(),
              "Ready");
    EXPECT_NEAR(double(e.f.output.played().size() - first), double(first), first * 0.01);
    EXPECT_FALSE(manager->availableVoices->empty());
}

TEST(EspeakSpeech, RateIsHeldTo80Through400) {
    qivra::testing::TempFolder folder;
    const std::string text = "The quick brown fox jumps over the lazy dog";
    for (const auto& [asked, spoken] : {std::pair{1000, 400}, std::pair{0, 80}}) {
        EspeakFixture e;
        const auto manager = e.make();
        EXPECT_EQ(testing::SpeechFixture::speakToEnd(e.f.loop, *manager, text, asked).back(),
                  "Ready");
        const double expected = double(cliSamples(text, spoken, folder.path() / "rate.wav"));
        EXPECT_NEAR(double(e.f.output.played().size()), expected, expected * 0.1) << asked;
    }
}

TEST(EspeakSpeech, StopMidSynthesisFinishesOnceInterrupted) {
    EspeakFixture e;
    const auto manager = e.make();
    std::vector<std::string> statuses;
    manager->statusMessage.stream().subscribe([&](const std::string& s) { statuses.push_back(s); });
    manager->speak("This sentence is long enough to be cut off well before its end arrives.",
                   "Samantha", 180, false);
    ASSERT_TRUE(e.f.loop.runUntil([&] { return *manager->isSpeaking; }, platform::seconds(10)));
    e.f.loop.advanceBy(platform::seconds(0.5));
    manager->stopSpeaking();
    e.f.loop.advanceBy(platform::seconds(10));
    EXPECT_EQ(statuses, (std::vector<std::string>{"Speaking...", "Speech interrupted."}));
    EXPECT_FALSE(*manager->isSpeaking);
    EXPECT_LT(e.f.output.played().size(), std::size_t(22050 * 2));
}

}  // namespace
}  // namespace qivra::editor
