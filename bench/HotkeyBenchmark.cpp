// The engine's hotkey handling per key event, for stores of 100, 1,000 and
// 5,000 hotkey launchers with 50 contexts: a key no launcher takes, the key
// of a single-stroke launcher (which fires it), and the first stroke of a
// sequence. Each event is timed alone; the median and the 99th percentile
// are set against an empty handler timed the same way in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "models/keys/ModifierFlags.h"
#include "platform/files/AtomicFile.h"
#include "platform/sim/SimulatedSecretStore.h"
#include "tests/engine/SimulatedEngineSeams.h"
#include "tests/support/TempFolder.h"

namespace qivra {
namespace {

namespace Mod = ModifierFlag;

enum class Event { unmatched, singleStroke, sequencePrefix };

constexpr std::int64_t unmatchedKey = 5;      // shares its key code with many hotkeys
constexpr std::int64_t singleStrokeKey = 96;  // F5, alone: fires at the press
constexpr std::int64_t sequenceKey = 97;      // F6, then F7

// Hotkeys on 48 key codes with every combination of the four modifiers,
// each with a shortcut limited to one of the 50 contexts; a tenth are
// two-stroke sequences. In the middle of the store, F5 runs a shortcut and
// F6 starts a sequence.
DataStore storeWith(int launchers) {
    DataStore store;
    for (std::uint32_t i = 1; i <= 50; ++i)
        store.contexts.push_back(
            {EntityID(i),
             "Context " + std::to_string(i),
             ContextType::appActivated,
             "/usr/share/applications/app" + std::to_string(i) + ".desktop",
             {{true, ContextRuleType::excludeKeyCombo,
               AnyCodableMap{{"ruleexcludekeycode",
                              static_cast<std::int64_t>(Mod::command | Mod::option | i)}}}},
             std::nullopt});
    const std::uint64_t modifiers[] = {Mod::command, Mod::shift, Mod::control, Mod::option};
    for (int i = 0; i < launchers; ++i) {
        const EntityID id(static_cast<std::uint32_t>(i + 1));
        HotkeyTrigger trigger{.keycode = i % 48, .modifiers = 0};
        for (int bit = 0; bit < 4; ++bit)
            if (((i / 48) % 15 + 1) & (1 << bit)) trigger.modifiers |= modifiers[bit];
        if (i % 10 == 9) trigger.sequenceStrokes = {{(i + 1) % 48, Mod::command}};
        std::vector<ContextReference> contexts{{EntityID(i % 50 + 1)}};
        if (i == launchers / 2) {
            trigger = {.keycode = singleStrokeKey};
            contexts.clear();
        } else if (i == launchers / 2 + 1) {
            trigger = {.keycode = sequenceKey};
            trigger.sequenceStrokes = {{sequenceKey + 1, 0}};
            contexts.clear();
        }
        store.launchers.push_back({id, trigger, std::nullopt});
        Shortcut shortcut;
        shortcut.id = id;
        shortcut.name = "Shortcut " + std::to_string(i + 1);
        shortcut.launchers = {{id}};
        shortcut.contexts = contexts;
        store.shortcuts.push_back(std::move(shortcut));
    }
    return store;
}

struct Session {
    explicit Session(int launchers) {
        const auto folder = root.path() / "data" / "qivra-pro" / "store";
        std::filesystem::create_directories(folder);
        platform::writeFileAtomically(folder / "DataStore.json",
                                      storeWith(launchers).encodeDocument());
        engine = QVEngine::create(seams.dependencies(keyring, seams.detector));
        seams.loop.runUntilIdle();
    }
    ~Session() {
        engine->stop();
        seams.loop.runUntil([this] { return engine->executor().liveRuns() == 0; },
                            std::chrono::minutes(1));
    }

    testing::TempFolder root;
    testing::SimulatedEngineSeams seams{root.path()};
    platform::SimulatedSecretStore keyring;
    std::shared_ptr<QVEngine> engine;
};

double nanoseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::nano>(duration).count();
}

double percentile(std::vector<double> samples, double fraction) {
    const auto at = samples.begin() + static_cast<std::ptrdiff_t>(fraction * (samples.size() - 1));
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

void handleHotkey(benchmark::State& state) {
    Session session(static_cast<int>(state.range(0)));
    const auto event = static_cast<Event>(state.range(1));
    QVEngine& engine = *session.engine;
    const std::int64_t key = event == Event::unmatched      ? unmatchedKey
                             : event == Event::singleStroke ? singleStrokeKey
                                                            : sequenceKey;
    // What the hotkey manager would call if the engine did nothing.
    const HotkeyManager::Handler empty = [](std::int64_t, std::uint64_t, bool) { return false; };
    std::vector<double> handled, baseline;
    bool consumed = false;

    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        consumed = engine.handleHotkey(key, 0, false);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(empty(key, 0, false));
        const auto emptyEnd = std::chrono::steady_clock::now();
        handled.push_back(nanoseconds(end - start));
        baseline.push_back(nanoseconds(emptyEnd - end));
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Untimed: release the key, end the sequence, let the runs finish.
        engine.handleHotkey(key, 0, true);
        session.seams.loop.advanceBy(platform::seconds(1));  // past any sequence time-out
        if (event == Event::singleStroke) session.seams.loop.runUntilIdle();
    }
    if (consumed != (event != Event::unmatched)) state.SkipWithError("unexpected match result");
    state.counters["median_ns"] = percentile(handled, 0.5);
    state.counters["p99_ns"] = percentile(handled, 0.99);
    state.counters["empty_median_ns"] = percentile(baseline, 0.5);
    state.counters["empty_p99_ns"] = percentile(baseline, 0.99);
    state.counters["median_ratio"] = percentile(handled, 0.5) / percentile(baseline, 0.5);
}

BENCHMARK(handleHotkey)
    ->ArgNames({"launchers", "event"})
    ->ArgsProduct({{100, 1000, 5000},
                   {static_cast<int>(Event::unmatched), static_cast<int>(Event::sequencePrefix)}})
    ->Iterations(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
// Each firing hands a run to the executor, which the loop lets end between
// events: fewer of them.
BENCHMARK(handleHotkey)
    ->ArgNames({"launchers", "event"})
    ->ArgsProduct({{100, 1000, 5000}, {static_cast<int>(Event::singleStroke)}})
    ->Iterations(500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qivra
