#include "platform/linux/PocketsphinxRecognizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "tests/support/SpeechRecording.h"

namespace qivra::platform {
namespace {

// What a task reported, waited for from the test's thread.
class Heard {
public:
    void add(const RecognitionEvent& event) {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
        changed_.notify_all();
    }
    bool waitFor(const std::function<bool(const std::vector<RecognitionEvent>&)>& done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return done(events_); });
    }
    std::vector<std::string> texts() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& event : events_)
            if (event.text) out.push_back(*event.text);
        return out;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<RecognitionEvent> events_;
};

const std::filesystem::path audio = QIVRA_SPEECH_AUDIO_DIR;

void feed(RecognitionTask& task, const std::vector<float>& samples) {
    for (std::size_t at = 0; at < samples.size(); at += 4096)
        task.append(
            std::span(samples).subspan(at, std::min<std::size_t>(4096, samples.size() - at)),
            {16000, 1});
}

TEST(PocketsphinxRecognizer, StreamsPartialsThenTheFinalText) {
    PocketsphinxRecognizer recognizer;
    ASSERT_TRUE(recognizer.isAvailable("en-US")) << recognizer.unavailableReason("en-US");
    EXPECT_FALSE(recognizer.supports("fr-FR"));
    Heard heard;
    auto task = recognizer.start("en-US", [&](const RecognitionEvent& event) { heard.add(event); });
    feed(*task, testing::wavFloats(audio / "hello-world.wav"));
    task->finish();
    ASSERT_TRUE(
        heard.waitFor([](const auto& events) { return !events.empty() && events.back().isFinal; }));
    EXPECT_EQ(heard.texts().back(), "hello world");
    EXPECT_GT(heard.texts().size(), 1u) << "partial results came first";
}

TEST(PocketsphinxRecognizer, SpottingHearsEachPhraseAfterAPause) {
    PocketsphinxRecognizer recognizer;
    Heard heard;
    auto task = recognizer.startWithHints("en-US", {{"hello world"}, true},
                                          [&](const RecognitionEvent& event) { heard.add(event); });
    const std::vector<float> pause(16000, 0.0f);
    const auto phrase = testing::wavFloats(audio / "hello-world.wav");
    for (int i = 0; i < 2; ++i) {
        feed(*task, phrase);
        feed(*task, pause);
    }
    // Each phrase is reported after its pause, and none of them is final.
    ASSERT_TRUE(heard.waitFor([](const auto& events) {
        return std::count_if(events.begin(), events.end(), [](const RecognitionEvent& event) {
                   return event.text == "hello world";
               }) >= 2;
    })) << ::testing::PrintToString(heard.texts());
    task->cancel();
}

TEST(PocketsphinxRecognizer, CancellingReportsNothingMore) {
    PocketsphinxRecognizer recognizer;
    Heard heard;
    auto task = recognizer.start("en-US", [&](const RecognitionEvent& event) { heard.add(event); });
    task->cancel();
    feed(*task, testing::wavFloats(audio / "hello-world.wav"));
    task->finish();
    task.reset();  // waits for its thread
    EXPECT_TRUE(heard.texts().empty());
}

}  // namespace
}  // namespace qivra::platform
