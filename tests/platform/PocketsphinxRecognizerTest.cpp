#include "platform/linux/PocketsphinxRecognizer.h"

#include "platform/linux/OnDemandPocketsphinxRecognizer.h"
#include "platform/linux/PocketsphinxKeyphrases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "tests/support/SpeechRecording.h"
#include "tests/support/TestTree.h"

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

const std::filesystem::path audio = testing::inSourceTree(QIVRA_SPEECH_AUDIO_DIR);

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

// The recognizer loaded on first use answers whether it can recognize from
// the model files, makes pocketsphinx with the first recognition, and ends
// a recognition with the reason when it cannot be made.
TEST(PocketsphinxRecognizer, OnDemandMakesItWithTheFirstRecognition) {
    int made = 0;
    bool loads = false;
    OnDemandPocketsphinxRecognizer recognizer([&]() -> std::unique_ptr<SpeechRecognizer> {
        ++made;
        if (!loads) throw std::runtime_error("cannot load qivra-pro-pocketsphinx.so");
        return std::make_unique<PocketsphinxRecognizer>();
    });
    EXPECT_TRUE(recognizer.isAvailable("en-US"));
    EXPECT_FALSE(recognizer.isAvailable("fr-FR"));
    EXPECT_EQ(recognizer.unavailableReason("fr-FR"),
              "Only US English (en-US) can be recognized on this computer.");
    recognizer.releaseIdleModels();
    EXPECT_EQ(made, 0);

    Heard failed;
    auto ended =
        recognizer.start("en-US", [&](const RecognitionEvent& event) { failed.add(event); });
    ASSERT_TRUE(failed.waitFor([](const auto& events) {
        return events.size() == 1 && events[0].error == "cannot load qivra-pro-pocketsphinx.so";
    }));
    feed(*ended, testing::wavFloats(audio / "hello-world.wav"));
    ended->finish();
    EXPECT_TRUE(failed.texts().empty());

    loads = true;
    Heard heard;
    auto task = recognizer.start("en-US", [&](const RecognitionEvent& event) { heard.add(event); });
    feed(*task, testing::wavFloats(audio / "hello-world.wav"));
    task->finish();
    ASSERT_TRUE(
        heard.waitFor([](const auto& events) { return !events.empty() && events.back().isFinal; }));
    EXPECT_EQ(heard.texts().back(), "hello world");
    EXPECT_EQ(made, 2);

    OnDemandPocketsphinxRecognizer elsewhere(
        []() -> std::unique_ptr<SpeechRecognizer> { throw std::logic_error("not made"); },
        "/nonexistent/model");
    EXPECT_EQ(elsewhere.unavailableReason("en-US"),
              "The on-device speech model is not installed (Debian package pocketsphinx-en-us).");
}

// The decoders freed between sessions load again for the next one, which
// hears the same.
TEST(PocketsphinxRecognizer, HearsTheSameAfterItsDecodersWereFreed) {
    PocketsphinxRecognizer recognizer;
    ASSERT_TRUE(recognizer.isAvailable("en-US")) << recognizer.unavailableReason("en-US");
    const auto samples = testing::wavFloats(audio / "hello-world.wav");
    std::vector<std::string> finals;
    for (int session = 0; session < 2; ++session) {
        Heard heard;
        {
            auto task =
                recognizer.start("en-US", [&](const RecognitionEvent& event) { heard.add(event); });
            feed(*task, samples);
            task->finish();
            ASSERT_TRUE(heard.waitFor(
                [](const auto& events) { return !events.empty() && events.back().isFinal; }));
        }
        finals.push_back(heard.texts().back());
        recognizer.releaseIdleModels();
    }
    EXPECT_EQ(finals, (std::vector<std::string>{"hello world", "hello world"}));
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

// Spotting "hey computer" (with the spoken variants the wake listener asks
// for) in one recording between pauses of faint noise: what it reported.
std::vector<std::string> spottedIn(const std::vector<float>& speech) {
    PocketsphinxRecognizer recognizer;
    Heard heard;
    auto task = recognizer.startWithHints(
        "en-US",
        {{"computer", "hey computer", "heycomputer", "ok computer", "okay computer"}, true},
        [&](const RecognitionEvent& event) { heard.add(event); });
    std::vector<float> pause(16000);
    for (std::size_t i = 0; i < pause.size(); ++i)
        pause[i] = i % 2 ? 0.0002f : -0.0002f;
    feed(*task, pause);
    feed(*task, speech);
    feed(*task, pause);
    task->finish();
    EXPECT_TRUE(
        heard.waitFor([](const auto& events) { return !events.empty() && events.back().isFinal; }));
    std::vector<std::string> spotted;
    for (const auto& text : heard.texts())
        if (!text.empty()) spotted.push_back(text);
    return spotted;
}

// White noise at a tenth of full scale, the same each run.
std::vector<float> noise(std::size_t samples) {
    std::vector<float> out(samples);
    std::uint32_t state = 12345;
    for (auto& sample : out) {
        state = state * 1664525u + 1013904223u;
        sample = (float(state >> 8) / float(1u << 24) - 0.5f) * 0.2f;
    }
    return out;
}

TEST(PocketsphinxRecognizer, SpottingReportsTheWakePhraseAndNothingElse) {
    using ::testing::ElementsAre;
    using ::testing::IsEmpty;
    EXPECT_THAT(spottedIn(testing::wavFloats(audio / "hey-computer.wav")),
                ElementsAre("hey computer"));
    // Other speech, even a greeting of the same shape, silence and noise.
    for (const char* other : {"hello-world.wav", "good-morning-everyone.wav", "hey-there.wav"})
        EXPECT_THAT(spottedIn(testing::wavFloats(audio / other)), IsEmpty()) << other;
    EXPECT_THAT(spottedIn(std::vector<float>(32000, 0.0f)), IsEmpty()) << "silence";
    EXPECT_THAT(spottedIn(noise(32000)), IsEmpty()) << "noise";
}

TEST(PocketsphinxKeyphrases, TheGrammarHoldsThePhrasesOfKnownWordsOnly) {
    const auto knows = [](const std::string& word) {
        return word == "hey" || word == "computer" || word == "ok";
    };
    // Unknown words, upper case, grammar syntax and nine words leave a
    // phrase out; spaces only separate words.
    EXPECT_EQ(keyphraseGrammar({"hey computer", "heycomputer", "Hey Computer", "ok  computer ",
                                "hey; public <all> = computer", "hey | computer",
                                "hey hey hey hey hey hey hey hey hey"},
                               knows),
              "#JSGF V1.0; grammar keyphrases; public <phrase> = hey computer | ok computer;");
    EXPECT_EQ(keyphraseGrammar({"heycomputer", ""}, knows), std::nullopt);
    EXPECT_EQ(
        keyphraseGrammar(std::vector<std::string>(40, "hey"), knows),
        "#JSGF V1.0; grammar keyphrases; public <phrase> = " +
            [] {
                std::string alternatives = "hey";
                for (int i = 1; i < 32; ++i)
                    alternatives += " | hey";
                return alternatives;
            }() +
            ";")
        << "at most 32 phrases";
}

TEST(PocketsphinxRecognizer, SpottingPhrasesTheDictionaryCannotSayHearsTheirWords) {
    // No grammar can hold an unknown word: each phrase's words are reported
    // for the caller to match.
    PocketsphinxRecognizer recognizer;
    Heard heard;
    auto task = recognizer.startWithHints("en-US", {{"hello zzyzxq"}, true},
                                          [&](const RecognitionEvent& event) { heard.add(event); });
    feed(*task, testing::wavFloats(audio / "hello-world.wav"));
    feed(*task, std::vector<float>(16000, 0.0f));
    ASSERT_TRUE(heard.waitFor([](const auto& events) {
        return std::any_of(events.begin(), events.end(), [](const RecognitionEvent& event) {
            return event.text == "hello world";
        });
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
