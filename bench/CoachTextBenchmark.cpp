// Choosing a manual excerpt for a question and tidying a long reply,
// measured against ICU lower-casing plus a grapheme count of the same text
// in the same run (the least any Unicode-aware pass over it costs).

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/Timing.h"
#include "coach/core/CoachBundledManual.h"
#include "coach/core/CoachMessageFormatting.h"
#include "coach/core/CoachPromptBudget.h"
#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"

namespace tovira {
namespace {

// The shipped manual repeated to `characters` bytes (it is nearly all ASCII).
std::string manualOf(std::size_t characters) {
    const std::string manual = *CoachBundledManual::text({});
    std::string out;
    while (out.size() < characters)
        out += manual + "\n\n";
    out.resize(characters);
    return out;
}

std::string replyOf(std::size_t characters) {
    const std::string reply =
        "Do this:Step 1:Open the app Step 2: Click Save\n###\n1. First 2. Second Done!Click OK "
        "**Bold** and `code`.\n\n\n\n";
    std::string out;
    while (out.size() < characters)
        out += reply;
    out.resize(characters);
    return out;
}

double baselineSeconds(const std::string& text) {
    return qivra::bench::secondsOf([&] {
        benchmark::DoNotOptimize(qivra::platform::lowercased(text));
        benchmark::DoNotOptimize(qivra::platform::graphemeCount(text));
    });
}

void BM_RelevantManualExcerpt(benchmark::State& state) {
    const std::string manual = manualOf(static_cast<std::size_t>(state.range(0)));
    const auto limit = static_cast<std::size_t>(state.range(1));
    double excerpt = 0;
    double baseline = 0;
    for (auto _ : state) {
        baseline += baselineSeconds(manual);
        excerpt += qivra::bench::secondsOf([&] {
            benchmark::DoNotOptimize(
                CoachPromptBudget::relevantManualExcerpt(manual, "How do I set up speech?", limit));
        });
    }
    state.counters["excerptVsBaseline"] = excerpt / baseline;
}
BENCHMARK(BM_RelevantManualExcerpt)
    ->Args({100000, 1500})
    ->Args({500000, 1500})
    ->Args({100000, 24000})
    ->Args({500000, 24000})
    ->Unit(benchmark::kMillisecond);

void BM_NormalizeReply(benchmark::State& state) {
    const std::string reply = replyOf(50000);
    double normalize = 0;
    double baseline = 0;
    for (auto _ : state) {
        baseline += baselineSeconds(reply);
        normalize += qivra::bench::secondsOf(
            [&] { benchmark::DoNotOptimize(CoachMessageFormatting::normalize(reply)); });
    }
    state.counters["normalizeVsBaseline"] = normalize / baseline;
}
BENCHMARK(BM_NormalizeReply)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovira
