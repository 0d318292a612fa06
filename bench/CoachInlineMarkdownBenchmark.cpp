// Turning a 20,000-character reply into the chat's rich and plain text,
// measured against CoachMessageFormatting::normalize of the same reply in
// the same run (the tidying every reply goes through anyway). Goal: within 2x.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/Timing.h"
#include "coach/core/CoachMessageFormatting.h"
#include "coach/views/CoachInlineMarkdown.h"

namespace tovira {
namespace {

std::string replyOf(std::size_t characters) {
    const std::string piece =
        "Open **Settings** and run `make install` *now*; see [the "
        "guide](https://example.org/guide) "
        "or <b>this</b> & that_name. Then press Ctrl+Return.\n  Keep *going* with __care__.\n";
    std::string out;
    while (out.size() < characters)
        out += piece;
    out.resize(characters);
    return out;
}

void BM_CoachInlineMarkdown(benchmark::State& state) {
    const std::string reply = replyOf(static_cast<std::size_t>(state.range(0)));
    double converted = 0;
    double normalized = 0;
    for (auto _ : state) {
        normalized += qivra::bench::secondsOf(
            [&] { benchmark::DoNotOptimize(CoachMessageFormatting::normalize(reply)); });
        converted += qivra::bench::secondsOf(
            [&] { benchmark::DoNotOptimize(CoachInlineMarkdown::convert(reply)); });
    }
    state.counters["convertVsNormalize"] = converted / normalized;
}
BENCHMARK(BM_CoachInlineMarkdown)->Arg(20'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tovira
