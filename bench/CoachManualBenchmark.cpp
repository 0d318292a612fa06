// The coach's manual with ten 80,000-character reference manuals appended,
// measured against reading the same ten files in the same run (the least
// any answer that re-reads them costs). Goal: within 1.5x.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/Timing.h"
#include "coach-agent/QivraCoachContextProvider.h"
#include "platform/files/AtomicFile.h"
#include "platform/settings/UserDefaults.h"
#include "platform/sim/SimApplicationCatalog.h"
#include "platform/sim/SimulatedKeyboardLayout.h"
#include "platform/sim/VirtualTimeLoop.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

void BM_ManualTextWithTenReferenceManuals(benchmark::State& state) {
    testing::TempFolder root;
    platform::VirtualTimeLoop clock;
    platform::NotificationCenter notifications;
    platform::InMemoryUserDefaults defaults;
    platform::SimApplicationCatalog catalog({});
    CoachManualLibrary manuals(root / "manuals", notifications, clock, catalog);
    ManualCache cache(root / "coach", defaults, clock);
    for (int i = 0; i < 10; ++i) {
        const auto file = root / ("manual" + std::to_string(i) + ".md");
        std::string text;
        while (text.size() < 80'000)
            text += "Step " + std::to_string(text.size()) + ": click OK. ";
        text.resize(80'000);
        platform::writeFileAtomically(file, text);
        manuals.addManual(file);
    }
    QivraCoachContextProvider::Hooks hooks;
    hooks.engineProvider = [] { return std::shared_ptr<QVEngine>(); };
    hooks.appPathResolver = [](const std::string&) { return std::optional<ResolvedApplication>(); };
    hooks.storeLoader = [] { return DataStore{}; };
    QivraCoachContextProvider provider(
        std::move(hooks), {manuals,
                           cache,
                           {},
                           KeyCodeMap(std::make_shared<platform::SimulatedKeyboardLayout>()),
                           {},
                           nullptr,
                           nullptr});
    benchmark::DoNotOptimize(provider.manualText());  // the product manual is loaded once

    double manual = 0;
    double baseline = 0;
    for (auto _ : state) {
        baseline += bench::secondsOf([&] {
            for (const auto& package : manuals.packages())
                benchmark::DoNotOptimize(
                    platform::readWholeFile(manuals.libraryDirectory() / package.storedFileName));
        });
        manual += bench::secondsOf([&] { benchmark::DoNotOptimize(provider.manualText()); });
    }
    state.counters["manualVsReading"] = manual / baseline;
}
BENCHMARK(BM_ManualTextWithTenReferenceManuals)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qivra
