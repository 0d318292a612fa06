// Push-to-talk's key detection over recorded event streams (typing with
// the hotkey now and then; modifier changes with double taps of Control),
// against an empty handler over the same streams in the same run. The
// detection answers the X11 grab, so it must stay near the empty handler
// and allocate nothing: the "allocations" counter counts every operator
// new during the timed loop.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "editor/speech/PushToTalkDetector.h"
#include "editor/speech/SpeechTypes.h"

namespace {

std::atomic<std::size_t> allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace qivra::editor {
namespace {

using Type = platform::KeyEvent::Type;

struct Timed {
    platform::KeyEvent event;
    double at;
};

// Four thousand keys of typing; every fiftieth stroke is the hotkey.
std::vector<Timed> typingStream(const HotkeyPreset& preset) {
    std::vector<Timed> stream;
    double at = 1000;
    for (int i = 0; i < 4000; ++i, at += 0.09) {
        const bool hotkey = i % 50 == 49;
        const std::int64_t key = hotkey ? preset.keyCode : i % 45;
        const std::uint64_t flags = hotkey ? preset.modifiers : (i % 7 == 0 ? 0x20000 : 0);
        stream.push_back({{Type::keyDown, key, flags, 0, false}, at});
        if (i % 13 == 0) stream.push_back({{Type::keyDown, key, flags, 0, true}, at + 0.03});
        stream.push_back({{Type::keyUp, key, flags, 0, false}, at + 0.05});
    }
    return stream;
}

// Modifier changes: Shift and Command chords, single and double Control taps.
std::vector<Timed> modifierStream() {
    std::vector<Timed> stream;
    double at = 1000;
    for (int i = 0; i < 4000; ++i, at += 0.25) {
        switch (i % 4) {
            case 0:
                stream.push_back({{Type::flagsChanged, 56, 0x20000, 0, false}, at});
                break;
            case 1:
                stream.push_back({{Type::flagsChanged, 55, 0x100000, 0, false}, at});
                break;
            default:
                stream.push_back({{Type::flagsChanged, 59, 0x40000, 0, false}, at});
                break;
        }
        stream.push_back({{Type::flagsChanged, 59, 0, 0, false}, at + 0.1});
    }
    return stream;
}

// Called like the detection, never inlined: the baseline is the call itself.
[[gnu::noinline]] bool emptyHandler(PushToTalkTapState& state, const platform::KeyEvent& event,
                                    double now, bool) {
    benchmark::DoNotOptimize(&state);
    benchmark::DoNotOptimize(event.flags);
    benchmark::DoNotOptimize(now);
    return false;
}

template <auto Handler>
void run(benchmark::State& bench, const char* presetID, const std::vector<Timed>& stream) {
    const HotkeyPreset& preset = HotkeyPreset::withID(presetID);
    PushToTalkTapState state;
    state.keyCode = preset.keyCode;
    state.requiredModifiers = preset.modifiers;
    state.doubleControl = preset.id == "ctrl-ctrl";
    int presses = 0;
    state.onPress = [&presses] { ++presses; };
    state.onRelease = [] {};
    const std::size_t before = allocations;
    for (auto _ : bench)
        for (const Timed& timed : stream)
            benchmark::DoNotOptimize(Handler(state, timed.event, timed.at, false));
    bench.counters["allocations"] = double(allocations - before);
    bench.counters["events"] =
        benchmark::Counter(double(stream.size()), benchmark::Counter::kIsIterationInvariantRate);
    benchmark::DoNotOptimize(presses);
}

const std::vector<Timed> typing = typingStream(HotkeyPreset::withID("ctrl-opt-space"));
const std::vector<Timed> modifiers = modifierStream();

void TypingEmptyHandler(benchmark::State& state) {
    run<emptyHandler>(state, "ctrl-opt-space", typing);
}
void TypingDetection(benchmark::State& state) {
    run<handlePushToTalkEvent>(state, "ctrl-opt-space", typing);
}
void ModifiersEmptyHandler(benchmark::State& state) {
    run<emptyHandler>(state, "ctrl-ctrl", modifiers);
}
void ModifiersDetection(benchmark::State& state) {
    run<handlePushToTalkEvent>(state, "ctrl-ctrl", modifiers);
}

BENCHMARK(TypingEmptyHandler);
BENCHMARK(TypingDetection);
BENCHMARK(ModifiersEmptyHandler);
BENCHMARK(ModifiersDetection);

}  // namespace
}  // namespace qivra::editor
